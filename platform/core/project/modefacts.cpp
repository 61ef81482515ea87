#include "core/project/modefacts.h"

#include "core/global/globalinst.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int Keep = ModeFacts::KeepReductionKind;

// The order decides which case files a mask of several modes writes: the
// first row whose mode meets it. The titles of the videos are the product's
// as they stand, "Einkommsteuererklärung" too.
const ModeFacts kModes[] = {
    {PROGRAM_MODE::FAHRTENBUCH, "fabu", "fabu", "Fahrtenbuch", nullptr, "Fahrtenbuch", "Fahrtenbuch", 0, 2018, Keep,
     true, "110~Fahrtenbuch", "VIDEO_fahrt"},
    {PROGRAM_MODE::EUE, "eur", "eur", "EÜR", nullptr, "Gewinnermittlung", "Einnahmen-Überschuss-Rechnung", 0, 2018, Keep,
     true, "120~Einnahmen-Überschuss-Rechnung", "VIDEO_eur"},
    {PROGRAM_MODE::UST, "ust", "umsatz", "USt", "UST", "Umsatzsteuererklärung", "Umsatzsteuererklärung", 0, 2017, Keep,
     false, "122~Umsatzsteuererklärung", "VIDEO_ust"},
    {PROGRAM_MODE::UST_VA, "ustva", "ustva", "USt-VA", nullptr, "Umsatzsteuer-Voranmeldung und weitere Anmeldungen",
     "Umsatzsteuer-Voranmeldung und weitere Anmeldungen", 0, 2018, Keep, false,
     "121~Umsatzsteuer-Voranmeldung|210~Lohnsteuer-Anmeldung|211~Zusammenfassende Meldung", "VIDEO_anmeldung"},
    {PROGRAM_MODE::GEWST, "gst", "gewerbe", "GewSt", "GST", "Gewerbesteuererklärung", "Gewerbesteuererklärung", 0, 2017,
     Keep, false, "123~Gewerbesteuererklärung", "VIDEO_gst"},
    {PROGRAM_MODE::GEF_ONLY, "gef", "gef", "Feststellung", nullptr, "Feststellungserklärung", "Feststellungserklärung",
     0, 0, GESONDERTE_UND_EINHEITLICHE_FESTSTELLUNG, false, "125~Feststellungserklärung", "VIDEO_fest"},
    {PROGRAM_MODE::FREIBETRAG, "lst", "tolm", "LSt-Ermäßigung", nullptr, "Lohnsteuer-Ermäßigung %1",
     "Lohnsteuer-Ermäßigung %1", 2018, 2018, GROSSER_FREIBETRAG, false, "102~Lohnsteuer-Ermäßigung", "VIDEO_lst"},
    {PROGRAM_MODE::EST_VORSCHAU, "estv", "tolm", "ESt-Vorschau", nullptr, "Steuervorschau %1",
     "Einkommensteuer-Prognose %1", 2018, 2018, Keep, false, "111~Einkommensteuer-Vorerfassung und Prognose",
     "VIDEO_PROGNOSE"},
    {PROGRAM_MODE::STEUERPLANUNG, "plan", "tolm", "Steuerplanung", nullptr, nullptr, nullptr, 0, 0, Keep, false,
     "128~Rechner", ""},
    {PROGRAM_MODE::BRUTTO_NETTO, "bn", "brutto", "Brutto-Netto", nullptr, "Brutto-Netto Rechner", "Gehaltsrechner", 0,
     0, Keep, false, "104~Gehaltsrechner", "VIDEO_gehalt"},
    {PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG, "zuz", "zuzahl", "Zuzahlungsbefreiung", nullptr,
     "Zuzahlungsbefreiung Krankenkasse", "Zuzahlungsbefreiung Krankenkasse", 0, 2018, Keep, false,
     "126~Zuzahlungsbefreiung Krankenkasse", "VIDEO_zmz"},
    {PROGRAM_MODE::MINIJOB, "mini", "minijob", "Minijob", nullptr, "Minijobs im Privathaushalt",
     "Minijobs im Privathaushalt", 0, 2018, Keep, false, "127~Minijobs im Privathaushalt", "VIDEO_zmm"},
    {PROGRAM_MODE::MANDANTEN, "mand", "tolm", "Mandanten", nullptr, "Mandantenverwaltung", "Mandantenverwaltung", 0, 0,
     Keep, false, nullptr, nullptr},
    {PROGRAM_MODE::MANDVERW, "mv", "tolm", "Mandanten", nullptr, nullptr, nullptr, 0, 0, Keep, false, nullptr,
     nullptr},
    {PROGRAM_MODE::EST, "est", "tolm", "ESt", "EST", "Einkommensteuererklärung %1", "Einkommensteuererklärung %1", 2017,
     0, Keep, false, "101~Einkommsteuererklärung", "VIDEO_est"},
    {PROGRAM_MODE::EST_KORVENNA, "est", "tolm", "ESt", nullptr, "Steuer %1", "Steuer %1", 2018, 0, Keep, false,
     "101~Einkommsteuererklärung", ""},
};

const ModeFacts& incomeTaxReturn()
{
    return *ModeFactsTable::of(PROGRAM_MODE::EST);
}

} // namespace

namespace ModeFactsTable {

const ModeFacts* of(quint32 mode)
{
    const auto row = std::find_if(std::begin(kModes), std::end(kModes),
                                  [mode](const ModeFacts& candidate) { return candidate.mode == mode; });
    return row == std::end(kModes) ? nullptr : row;
}

const ModeFacts& caseFilesOf(quint32 mode)
{
    const auto row = std::find_if(std::begin(kModes), std::end(kModes),
                                  [mode](const ModeFacts& candidate) { return (candidate.mode & mode) != 0; });
    return row == std::end(kModes) ? incomeTaxReturn() : *row;
}

const ModeFacts* ofCloudTaxKind(const QString& taxKind)
{
    const auto row = std::find_if(std::begin(kModes), std::end(kModes), [&taxKind](const ModeFacts& candidate) {
        return candidate.cloudTaxKind && taxKind == QLatin1String(candidate.cloudTaxKind);
    });
    return row == std::end(kModes) ? nullptr : row;
}

const ModeFacts* begin()
{
    return std::begin(kModes);
}

const ModeFacts* end()
{
    return std::end(kModes);
}

} // namespace ModeFactsTable
