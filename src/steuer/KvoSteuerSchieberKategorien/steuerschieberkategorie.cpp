#include "steuer/KvoSteuerSchieberKategorien/steuerschieberkategorie.h"

#include "base/log/vnlog.h"
#include "taxobjects/tsteuer.h"

#include <vector>

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::vector<vnTaxSliderCategoryRow> buildTable()
{
    const std::vector<vnTaxSliderCategoryRow> personal = {
        {text("NichtselbstaendigeArbeit[0].Bruttoarbeitslohn"), 0, text("Bruttoarbeitslohn"), 0,
         text("Lohnsteuerkarte[0].delta_Bruttolohn"), 0},
        {text("NichtselbstaendigeArbeit[0].SummeWerbungskosten"), 0, text("Werbungskosten"), 0,
         text("NichtselbstaendigeArbeit[0].Werbungskosten.delta_Werbungskosten"), 1},
        {text("NichtselbstaendigeArbeit[0].Werbungskosten.WerbungskostenVersorgungsbezuege"), 0,
         text("Werbungskosten zu den Versorgungsbezüge"), 0,
         text("NichtselbstaendigeArbeit[0].Werbungskosten.delta_WerbungskostenVersorgungsbezuege"), 2},
        {text("LandUndForstwirtschaft[0].Einkuenfte"), 0, text("Land- und Forstwirtschaft"), 0,
         text("LandUndForstwirtschaft[0].delta_Ausgaben"), 31},
        {text("Gewerbebetrieb[0].Einkuenfte"), 0, text("Gewerbebetrieb"), 0, text("Gewerbebetrieb[0].delta_Ausgaben"), 30},
        {text("SelbstaendigeArbeit[0].Einkuenfte"), 0, text("Selbständige Arbeit"), 0,
         text("SelbstaendigeArbeit[0].delta_Ausgaben"), 32},
        {text("VermietungUndVerpachtung[0].Einkuenfte"), 0, text("Vermietung- und Verpachtung"), 0,
         text("VermietungUndVerpachtung[0].delta_AusgabenBebauteGrundstuecke"), 33},
        {text("SonstigeEinkuenfte[0].Veraeusserungsgeschaefte.ZuBesteuern"), 0, text("Private Veräußerungsgeschäfte"), 0,
         text("SonstigeEinkuenfte[0].Veraeusserungsgeschaefte.delta_ZuBesteuern"), 4},
        {text("SonstigeEinkuenfte[0].Leistungen.ZuBesteuern"), 0, text("Leistungen"), 0,
         text("SonstigeEinkuenfte[0].Leistungen.delta_ZuBesteuern"), 3},
    };
    std::vector<vnTaxSliderCategoryRow> rows = personal;
    for (vnTaxSliderCategoryRow spouse : personal) {
        spouse.variable.replace(QLatin1String("[0]"), QLatin1String("[1]"));
        spouse.deltaPath.replace(QLatin1String("[0]"), QLatin1String("[1]"));
        spouse.owner = 1;
        rows.push_back(spouse);
    }
    const std::vector<vnTaxSliderCategoryRow> joint = {
        {text("Sonderausgaben.Aktuell.BeguenstigteAltersvorsorgeaufwendungen"), 2, text("Altersvorsorgeaufwendungen"), 0,
         text("Sonderausgaben.delta_BeguenstigteAltersvorsorgeaufwendungen"), 11},
        {text("Sonderausgaben.Aktuell.UebrigeVersicherungsbeitraege"), 2, text("Übrige Vorsorgeaufwendungen"), 0,
         text("Sonderausgaben.delta_UebrigeVersicherungsbeitraege"), 12},
        {text("Sonderausgaben.Aktuell.KinderbetreuungskostenPar10Nr5_Aufwand"), 2, text("Kinderbetreuungskosten"), 0,
         text("Sonderausgaben.Aktuell.delta_KinderbetreuungskostenPar10Nr5_Aufwand"), 41},
        {text("Sonderausgaben.Aktuell.Spenden.Steuerbeguenstigt"), 2, text("Spenden für steuerbegünstigte Zwecke"), 0,
         text("Sonderausgaben.Aktuell.Spenden.delta_Steuerbeguenstigt"), 9},
        {text("Sonderausgaben.Aktuell.Spenden.Partei"), 2, text("Parteispenden"), 0,
         text("Sonderausgaben.Aktuell.Spenden.delta_Partei"), 7},
        {text("AussergewoehnlicheBelastungen.Aktuell.ZwischensummeMitZumutbarerEigenbelastung"), 2,
         text("Außergewöhnliche Belastungen mit zumutbarer Belastung"), 0,
         text("AussergewoehnlicheBelastungen.Aktuell.delta_mitZumutbareEigenbelastung"), 13},
        {text("Par35a.AufwendungenMiniJobsSumme"), 2, text("Minijobs"), 0, text("Par35a.delta_AufwendungenMinijobsAufwand"), 52},
        {text("Par35a.AufwendungenPflegeUndDienstleisterSumme"), 2, text("Haushaltsnahe Dienstleistungen"), 0,
         text("Par35a.delta_AufwendungenDienstleisterAufwand"), 50},
        {text("Par35a.AufwendungenHandwerkerSumme"), 2, text("Handwerksleistungen"), 0,
         text("Par35a.delta_AufwendungenHandwerkerAufwand"), 51},
        {text("ZahlungErstattungAbschlusszahlung"), 2, text("Erstattung(+)/Nachzahlung(-)"), 2, QString(), 0},
        {QString(), 2, QString(), 0, QString(), 0},
    };
    rows.insert(rows.end(), joint.begin(), joint.end());
    return rows;
}

} // namespace

const vnTaxSliderCategoryRow* taxSliderCategoryTable()
{
    static const std::vector<vnTaxSliderCategoryRow> rows = buildTable();
    return rows.data();
}

namespace KVO {

SteuerSchieberKategorie::SteuerSchieberKategorie(const vnTaxSliderCategoryRow& row)
    : variable(row.variable), owner(row.owner), caption(row.caption), kind(row.kind), deltaPath(row.deltaPath), deltaId(row.deltaId)
{
}

void SteuerSchieberKategorie::reset()
{
    *this = SteuerSchieberKategorie();
}

bool SteuerSchieberKategorie::isPlainReduction() const
{
    return flags.isFlag(WorksOnReduction) && !(flags.getFlags() & (BelowThresholdNoEffect | AboveLimitNoEffect));
}

bool SteuerSchieberKategorie::readVariable(TSteuer* computation, double* value) const
{
    const SteuerVariable* found = computation->getVar(variable, QString(), false);
    if (!found) {
        kvo_logAssert(__FILE__, __LINE__,
                      QStringLiteral("var Steuervariable (%1) ist unbekannt!").arg(variable));
        return false;
    }
    *value = found->toDouble();
    return true;
}

void SteuerSchieberKategorie::readValues(TSteuer* computation, Mode mode)
{
    if (!computation)
        return;
    double value = 0;
    if (mode == BaseMode) {
        if (readVariable(computation, &value)) {
            baseValue = newValue = value;
            delta = 0;
        }
        flags = computation->get_delta_Schwellwert(deltaId, owner, threshold, limit);
    } else {
        if (!hasDeltaVariable() || isWithoutEffect()) {
            if (readVariable(computation, &value)) {
                newValue = value;
                delta = newValue - baseValue;
            }
        } else {
            newValue = baseValue + delta;
        }
        // Threshold and limit follow the computation; the flags stay those
        // of the case without change.
        computation->get_delta_Schwellwert(deltaId, owner, threshold, limit);
    }
    computeRange();
}

void SteuerSchieberKategorie::computeRange()
{
    const double v = baseValue;
    const bool reduction = flags.isFlag(WorksOnReduction);
    const bool bounded = flags.getFlags() & (BelowThresholdNoEffect | AboveLimitNoEffect);
    if (reduction && bounded)
        range = v;
    else if (v >= 0)
        range = v * 0.1 > 10000 ? v * 0.1 : (reduction && v <= 10000 ? v : 10000);
    else
        range = v * 0.1 < -10000 ? v * 0.1 : -10000;
    const double extent = qAbs(range);
    step = extent < 1000 ? 1 : extent < 100000 ? 10 : 100;
    if (range < 0)
        step = -qMax(step, 10.0);
}

// The first flag test that holds decides; its amount test may still give
// no hint.
QString SteuerSchieberKategorie::hintText() const
{
    const QString overLimit = QStringLiteral("Aktueller Betrag liegt über dem Schwellwert.\nEine Änderung hätte keine Auswirkungen.");
    if (flags.isFlag(BelowThresholdNoEffect | WorksOnReduction))
        return limit > range || range == 0
                   ? QStringLiteral("Schwellwert ist Null oder liegt über dem aktuellen Betrag.\nEine Änderung hätte keine Auswirkungen.")
                   : QString();
    if (flags.isFlag(AboveLimitNoEffect | WorksOnReduction))
        return limit > baseValue ? QStringLiteral("Aktueller Betrag liegt unter dem Schwellwert.\nEine Änderung hätte keine Auswirkungen.")
                                 : QString();
    if (flags.isFlag(BelowThresholdNoEffect | AboveLimitNoEffect))
        return baseValue > limit ? overLimit : QString();
    if (flags.isFlag(AboveLimitNoEffect))
        return baseValue >= limit ? overLimit : QString();
    return QString();
}

} // namespace KVO

void vnTaxCategoryMap::build(TSteuer* computation, KVO::SteuerSchieberKategorie::Mode mode)
{
    m_records.clear();
    for (const vnTaxSliderCategoryRow* row = taxSliderCategoryTable(); !row->variable.isEmpty(); ++row) {
        auto record = std::make_unique<KVO::SteuerSchieberKategorie>(*row);
        record->readValues(computation, mode);
        m_records[record->variable] = std::move(record);
    }
}

void vnTaxCategoryMap::refresh(TSteuer* computation, KVO::SteuerSchieberKategorie::Mode mode)
{
    for (auto& entry : m_records)
        entry.second->readValues(computation, mode);
}

KVO::SteuerSchieberKategorie* vnTaxCategoryMap::find(const QString& variable) const
{
    const auto found = m_records.find(variable);
    return found == m_records.end() ? nullptr : found->second.get();
}
