#include "steuer/KvoSteuerSchieberKategorien/steuerschieberkategorie.h"

#include "base/log/vnlog.h"
#include "taxobjects/tsteuer.h"

namespace {

const vnTaxSliderCategoryRow rows[] = {
    {"NichtselbstaendigeArbeit[0].Bruttoarbeitslohn", 0, "Bruttoarbeitslohn", 0, "Lohnsteuerkarte[0].delta_Bruttolohn", 0},
    {"NichtselbstaendigeArbeit[0].SummeWerbungskosten", 0, "Werbungskosten", 0,
     "NichtselbstaendigeArbeit[0].Werbungskosten.delta_Werbungskosten", 1},
    {"NichtselbstaendigeArbeit[0].Werbungskosten.WerbungskostenVersorgungsbezuege", 0,
     "Werbungskosten zu den Versorgungsbezüge", 0,
     "NichtselbstaendigeArbeit[0].Werbungskosten.delta_WerbungskostenVersorgungsbezuege", 2},
    {"LandUndForstwirtschaft[0].Einkuenfte", 0, "Land- und Forstwirtschaft", 0, "LandUndForstwirtschaft[0].delta_Ausgaben", 31},
    {"Gewerbebetrieb[0].Einkuenfte", 0, "Gewerbebetrieb", 0, "Gewerbebetrieb[0].delta_Ausgaben", 30},
    {"SelbstaendigeArbeit[0].Einkuenfte", 0, "Selbständige Arbeit", 0, "SelbstaendigeArbeit[0].delta_Ausgaben", 32},
    {"VermietungUndVerpachtung[0].Einkuenfte", 0, "Vermietung- und Verpachtung", 0,
     "VermietungUndVerpachtung[0].delta_AusgabenBebauteGrundstuecke", 33},
    {"SonstigeEinkuenfte[0].Veraeusserungsgeschaefte.ZuBesteuern", 0, "Private Veräußerungsgeschäfte", 0,
     "SonstigeEinkuenfte[0].Veraeusserungsgeschaefte.delta_ZuBesteuern", 4},
    {"SonstigeEinkuenfte[0].Leistungen.ZuBesteuern", 0, "Leistungen", 0, "SonstigeEinkuenfte[0].Leistungen.delta_ZuBesteuern", 3},
    {"NichtselbstaendigeArbeit[1].Bruttoarbeitslohn", 1, "Bruttoarbeitslohn", 0, "Lohnsteuerkarte[1].delta_Bruttolohn", 0},
    {"NichtselbstaendigeArbeit[1].SummeWerbungskosten", 1, "Werbungskosten", 0,
     "NichtselbstaendigeArbeit[1].Werbungskosten.delta_Werbungskosten", 1},
    {"NichtselbstaendigeArbeit[1].Werbungskosten.WerbungskostenVersorgungsbezuege", 1,
     "Werbungskosten zu den Versorgungsbezüge", 0,
     "NichtselbstaendigeArbeit[1].Werbungskosten.delta_WerbungskostenVersorgungsbezuege", 2},
    {"LandUndForstwirtschaft[1].Einkuenfte", 1, "Land- und Forstwirtschaft", 0, "LandUndForstwirtschaft[1].delta_Ausgaben", 31},
    {"Gewerbebetrieb[1].Einkuenfte", 1, "Gewerbebetrieb", 0, "Gewerbebetrieb[1].delta_Ausgaben", 30},
    {"SelbstaendigeArbeit[1].Einkuenfte", 1, "Selbständige Arbeit", 0, "SelbstaendigeArbeit[1].delta_Ausgaben", 32},
    {"VermietungUndVerpachtung[1].Einkuenfte", 1, "Vermietung- und Verpachtung", 0,
     "VermietungUndVerpachtung[1].delta_AusgabenBebauteGrundstuecke", 33},
    {"SonstigeEinkuenfte[1].Veraeusserungsgeschaefte.ZuBesteuern", 1, "Private Veräußerungsgeschäfte", 0,
     "SonstigeEinkuenfte[1].Veraeusserungsgeschaefte.delta_ZuBesteuern", 4},
    {"SonstigeEinkuenfte[1].Leistungen.ZuBesteuern", 1, "Leistungen", 0, "SonstigeEinkuenfte[1].Leistungen.delta_ZuBesteuern", 3},
    {"Sonderausgaben.Aktuell.BeguenstigteAltersvorsorgeaufwendungen", 2, "Altersvorsorgeaufwendungen", 0,
     "Sonderausgaben.delta_BeguenstigteAltersvorsorgeaufwendungen", 11},
    {"Sonderausgaben.Aktuell.UebrigeVersicherungsbeitraege", 2, "Übrige Vorsorgeaufwendungen", 0,
     "Sonderausgaben.delta_UebrigeVersicherungsbeitraege", 12},
    {"Sonderausgaben.Aktuell.KinderbetreuungskostenPar10Nr5_Aufwand", 2, "Kinderbetreuungskosten", 0,
     "Sonderausgaben.Aktuell.delta_KinderbetreuungskostenPar10Nr5_Aufwand", 41},
    {"Sonderausgaben.Aktuell.Spenden.Steuerbeguenstigt", 2, "Spenden für steuerbegünstigte Zwecke", 0,
     "Sonderausgaben.Aktuell.Spenden.delta_Steuerbeguenstigt", 9},
    {"Sonderausgaben.Aktuell.Spenden.Partei", 2, "Parteispenden", 0, "Sonderausgaben.Aktuell.Spenden.delta_Partei", 7},
    {"AussergewoehnlicheBelastungen.Aktuell.ZwischensummeMitZumutbarerEigenbelastung", 2,
     "Außergewöhnliche Belastungen mit zumutbarer Belastung", 0,
     "AussergewoehnlicheBelastungen.Aktuell.delta_mitZumutbareEigenbelastung", 13},
    {"Par35a.AufwendungenMiniJobsSumme", 2, "Minijobs", 0, "Par35a.delta_AufwendungenMinijobsAufwand", 52},
    {"Par35a.AufwendungenPflegeUndDienstleisterSumme", 2, "Haushaltsnahe Dienstleistungen", 0,
     "Par35a.delta_AufwendungenDienstleisterAufwand", 50},
    {"Par35a.AufwendungenHandwerkerSumme", 2, "Handwerksleistungen", 0, "Par35a.delta_AufwendungenHandwerkerAufwand", 51},
    {"ZahlungErstattungAbschlusszahlung", 2, "Erstattung(+)/Nachzahlung(-)", 2, "", 0},
    {"", 2, "", 0, "", 0},
};

} // namespace

const vnTaxSliderCategoryRow* taxSliderCategoryTable()
{
    return rows;
}

namespace KVO {

SteuerSchieberKategorie::SteuerSchieberKategorie(const vnTaxSliderCategoryRow& row)
    : variable(QString::fromUtf8(row.variable)),
      owner(row.owner),
      caption(QString::fromUtf8(row.caption)),
      kind(row.kind),
      deltaPath(QString::fromUtf8(row.deltaPath)),
      deltaId(row.deltaId)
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
    for (const vnTaxSliderCategoryRow* row = taxSliderCategoryTable(); row->variable[0]; ++row) {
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
