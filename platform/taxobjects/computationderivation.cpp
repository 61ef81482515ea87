#include "taxobjects/computationderivation.h"

#include "taxobjects/steuervariable.h"
#include "taxobjects/steuervariablenkatalog.h"
#include "taxobjects/tsteuer.h"

#include <QHash>

namespace {

// The titles of the catalogue's first-level groups.
const QHash<QString, QString>& stepTitles()
{
    static const QHash<QString, QString> titles = {
        {QStringLiteral("NichtselbstaendigeArbeit"), QStringLiteral("Einkünfte aus nichtselbständiger Arbeit")},
        {QStringLiteral("LandUndForstwirtschaft"), QStringLiteral("Einkünfte aus Land- und Forstwirtschaft")},
        {QStringLiteral("Gewerbebetrieb"), QStringLiteral("Einkünfte aus Gewerbebetrieb")},
        {QStringLiteral("SelbstaendigeArbeit"), QStringLiteral("Einkünfte aus selbständiger Arbeit")},
        {QStringLiteral("VermietungUndVerpachtung"), QStringLiteral("Einkünfte aus Vermietung und Verpachtung")},
        {QStringLiteral("SonstigeEinkuenfte"), QStringLiteral("Sonstige Einkünfte")},
        {QStringLiteral("Person"), QStringLiteral("Einkünfte je Person")},
        {QStringLiteral("SummeDerEinkuenfte"), QStringLiteral("Summe und Gesamtbetrag der Einkünfte")},
        {QStringLiteral("Sonderausgaben"), QStringLiteral("Sonderausgaben und Vorsorgeaufwendungen")},
        {QStringLiteral("AussergewoehnlicheBelastungen"), QStringLiteral("Außergewöhnliche Belastungen")},
        {QStringLiteral("Einkommen"), QStringLiteral("Einkommen und zu versteuerndes Einkommen")},
        {QStringLiteral("Progressionsvorbehalt"), QStringLiteral("Einkommensteuer nach dem Tarif")},
        {QStringLiteral("TariflicheEinkommensteuer"), QStringLiteral("Einkommensteuer nach dem Tarif")},
        {QStringLiteral("Steuerermaessigungen"), QStringLiteral("Steuerermäßigungen")},
        {QStringLiteral("FestzusetzendeEinkommensteuer"), QStringLiteral("Festsetzung, Zuschlagsteuern und Anrechnung")},
    };
    return titles;
}

bool isTotal(const QString& name)
{
    static const QStringList totals = {
        QStringLiteral("SummeDerEinkuenfte"), QStringLiteral("GesamtbetragDerEinkuenfte"), QStringLiteral("Einkommen"),
        QStringLiteral("ZuVersteuerndesEinkommen"), QStringLiteral("TariflicheEinkommensteuer"),
        QStringLiteral("FestzusetzendeEinkommensteuer"), QStringLiteral("ZahlungErstattungAbschlusszahlung"),
    };
    return totals.contains(name) || name.endsWith(QLatin1String("].Einkuenfte"));
}

} // namespace

namespace ComputationDerivation {

QList<Line> lines(const TSteuer& computation)
{
    QList<Line> result;
    TSteuer& readable = const_cast<TSteuer&>(computation);
    for (const SteuerVariablenDef& def : SteuerVariablenKatalog::instance().rows()) {
        if (def.typ != SteuerVariable::Betrag || def.isDelta() || def.isWage())
            continue;
        const SteuerVariable* variable = readable.getVar(def.name);
        if (!variable || variable->isEmptyValue() || variable->toEuro().cents() == 0)
            continue;
        Line line;
        const QString group = def.name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('['), 0, 0);
        line.step = stepTitles().value(group);
        line.name = def.name;
        line.text = def.meaning.left(1).toUpper() + def.meaning.mid(1);
        line.person = def.person;
        line.amount = variable->toEuro();
        line.total = isTotal(def.name);
        result.append(line);
    }
    return result;
}

} // namespace ComputationDerivation
