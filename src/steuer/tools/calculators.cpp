#include "steuer/tools/calculators.h"

#include "interview/bundesland.h"
#include "steuer/tools/toolcase.h"
#include "taxobjects/caseinputreader.h"
#include "taxcalc/law/lawparameters.h"
#include "taxcalc/law/tariff.h"
#include "taxcalc/wagetax/vnlohnberechnung.h"

#include <QLocale>

#include <algorithm>

namespace Calculators {

namespace {

using TaxCalc::Cents;
using TaxCalc::Rounding;

const TaxCalc::LawParameters& law()
{
    return *TaxCalc::lawFor(2017);
}

// Figures the tax computation does not use, with their provisions.
constexpr Cents kHomeOfficeCap = TaxCalc::euros(1250);      // § 4 Abs. 5 Satz 1 Nr. 6b Satz 3 EStG
constexpr Cents kMealsOneDay = TaxCalc::euros(12);          // § 9 Abs. 4a Satz 3 Nr. 2 und 3 EStG
constexpr Cents kMealsFullDay = TaxCalc::euros(24);         // § 9 Abs. 4a Satz 3 Nr. 1 EStG
constexpr Cents kTravelPerKm = 30;                          // § 9 Abs. 1 Satz 3 Nr. 4a EStG, BRKG

Cents nonNegative(Cents amount)
{
    return std::max<Cents>(0, amount);
}

// A reduction of § 35a: the rate of the costs, at most the maximum.
Cents householdReduction(Cents costs, Cents cap)
{
    return std::min(TaxCalc::applyRate(nonNegative(costs), law().householdRate.value, Rounding::Ceil), cap);
}

// § 32a in whole euros, as cents.
Cents tariffCents(qint64 taxableEuros, bool splitting)
{
    return TaxCalc::euros(TaxCalc::tariffTax(law(), taxableEuros,
                                             splitting ? TaxCalc::TariffKind::Splitting : TaxCalc::TariffKind::Basic));
}

// The employee's social contributions of 2017, statutory insurance and the
// West ceilings (monthly): halves of the rates, but the additional health
// rate the employee bears alone (§ 249 Abs. 1 SGB V in 2017).
constexpr Cents kPensionCeiling = TaxCalc::euros(6350);        // RV and AV
constexpr Cents kHealthCeiling = TaxCalc::euros(4350);         // KV and PV
constexpr TaxCalc::Rate kPensionShare{935, 10000};             // 18,7 % / 2
constexpr TaxCalc::Rate kUnemploymentShare{15, 1000};          // 3,0 % / 2
constexpr TaxCalc::Rate kHealthShare{84, 1000};                // 14,6 % / 2 + 1,1 % average additional rate
constexpr TaxCalc::Rate kCareShare{1275, 100000};              // 2,55 % / 2
constexpr TaxCalc::Rate kCareShareChildless{1525, 100000};     // and 0,25 % (§ 55 Abs. 3 SGB XI)
constexpr TaxCalc::Rate kCareShareSaxony{1775, 100000};         // Sachsen: 0,5 % more (§ 58 Abs. 3 SGB XI)
constexpr TaxCalc::Rate kCareShareSaxonyChildless{2025, 100000};
constexpr int kChildAllowanceSteps = 13;                       // 0 to 6 in halves

// Each share rounded to the cent as payroll does: commercially.
Cents contribution(Cents wage, Cents ceiling, TaxCalc::Rate rate)
{
    return TaxCalc::applyRate(std::min(wage, ceiling), rate, Rounding::Commercial);
}

QStringList taxClasses()
{
    QStringList classes;
    for (const char* name : {"I", "II", "III", "IV", "V", "VI"})
        classes.append(QStringLiteral("Steuerklasse %1").arg(QLatin1String(name)));
    return classes;
}

// By the official numbers, 0 for none chosen.
QStringList federalStates()
{
    QStringList states{QStringLiteral("kein Bundesland gewählt")};
    for (int code = SCHLESWIGHOLSTEIN; code <= THUERINGEN; ++code)
        states.append(MapBundeslandTypeToBundeslandName(code, true));
    return states;
}

int federalStateCode(TaxCalc::FederalState state)
{
    for (int code = SCHLESWIGHOLSTEIN; code <= THUERINGEN; ++code)
        if (CaseInputReader::federalState(code) == state)
            return code;
    return 0;
}

QStringList childAllowances()
{
    QStringList allowances;
    for (int halves = 0; halves < kChildAllowanceSteps; ++halves)
        allowances.append(QLocale(QLocale::German).toString(halves / 2.0, 'f', halves % 2 ? 1 : 0));
    return allowances;
}

} // namespace

// One row per calculator, in the order of the menu: id, title,
// introduction, fields, start values, computation, remark.
const QVector<Calculator>& all()
{
    static const QVector<Calculator> calculators{
        {9232, QStringLiteral("Rechner: Kinderbetreuungskosten"),
         QStringLiteral("Zwei Drittel der Kosten für die Betreuung eines Kindes bis 14 Jahre sind Sonderausgaben, "
                        "höchstens 4.000 Euro je Kind. Rechnen Sie für jedes Kind einzeln."),
         {{Field::Amount, QStringLiteral("Betreuungskosten des Kindes im Jahr (ohne Verpflegung und Unterricht)")}},
         [](const ToolCase& source, int) {
             const auto& children = source.input().children;
             const auto first = std::find_if(children.begin(), children.end(),
                                             [](const TaxCalc::ChildInput& child) {
                                                 return child.childcareAllowed && child.childcareCosts > 0;
                                             });
             return QVector<qint64>{first != children.end() ? first->childcareCosts : 0};
         },
         [](const QVector<qint64>& v) {
             const Cents costs = nonNegative(v[0]);
             const Cents share = TaxCalc::applyRate(costs, law().childcareShare.value, Rounding::Ceil);
             return QVector<Line>{{QStringLiteral("Betreuungskosten"), costs},
                                  {QStringLiteral("Davon zwei Drittel"), share},
                                  {QStringLiteral("Höchstbetrag je Kind"), law().childcareCapPerChild.value},
                                  {QStringLiteral("Abziehbare Sonderausgaben"), std::min(share, law().childcareCapPerChild.value)}};
         },
         QStringLiteral("Bezahlt sein muss per Überweisung auf Grund einer Rechnung (§ 10 Abs. 1 Nr. 5 EStG).")},

        {9240, QStringLiteral("Rechner: Entfernungspauschale"),
         QStringLiteral("Für jeden Arbeitstag zählen 0,30 Euro je voller Kilometer der einfachen Entfernung zwischen "
                        "Wohnung und erster Tätigkeitsstätte, ohne eigenen Pkw höchstens 4.500 Euro im Jahr. Höhere "
                        "Kosten öffentlicher Verkehrsmittel treten an ihre Stelle."),
         {{Field::Count, QStringLiteral("Arbeitstage an der ersten Tätigkeitsstätte"), 366},
          {Field::Count, QStringLiteral("Einfache Entfernung in vollen Kilometern"), 2000},
          {Field::Flag, QStringLiteral("Mit eigenem oder überlassenem Pkw")},
          {Field::Amount, QStringLiteral("Kosten öffentlicher Verkehrsmittel im Jahr")}},
         [](const ToolCase& source, int person) {
             const TaxCalc::CommuteInput& commute = source.input().persons[person].commute;
             return QVector<qint64>{commute.days, commute.kilometres, commute.byOwnOrProvidedCar ? 1 : 0,
                                    commute.publicTransportCosts};
         },
         [](const QVector<qint64>& v) {
             const Cents distance = v[0] * v[1] * law().commutingPerKm.value;
             const Cents capped = v[2] ? distance : std::min(distance, law().commutingCap.value);
             const Cents publicTransport = nonNegative(v[3]);
             return QVector<Line>{{QStringLiteral("Arbeitstage × Kilometer × 0,30 €"), distance},
                                  {QStringLiteral("Entfernungspauschale (ohne eigenen Pkw höchstens 4.500 €)"), capped},
                                  {QStringLiteral("Kosten öffentlicher Verkehrsmittel"), publicTransport},
                                  {QStringLiteral("Abziehbar als Werbungskosten"), std::max(capped, publicTransport)}};
         },
         QStringLiteral("§ 9 Abs. 1 Satz 3 Nr. 4 und Abs. 2 EStG. Steuerfreie oder pauschal besteuerte Leistungen des "
                        "Arbeitgebers mindern den Betrag.")},

        {9296, QStringLiteral("Rechner: Arbeitszimmer"),
         QStringLiteral("Die Kosten des häuslichen Arbeitszimmers sind der Anteil seiner Fläche an den Kosten der "
                        "Wohnung. Ist es der Mittelpunkt Ihrer ganzen beruflichen Tätigkeit, zählen sie voll; fehlt "
                        "nur ein anderer Arbeitsplatz, bis 1.250 Euro; sonst gar nicht."),
         {{Field::Amount, QStringLiteral("Kosten der Wohnung im Jahr (Miete oder Abschreibung, Zinsen, Nebenkosten)")},
          {Field::Count, QStringLiteral("Wohnfläche in m² (mit dem Arbeitszimmer)"), 10000},
          {Field::Count, QStringLiteral("Fläche des Arbeitszimmers in m²"), 10000},
          {Field::Choice, QStringLiteral("Das Arbeitszimmer ist"), 0,
           {QStringLiteral("der Mittelpunkt der gesamten beruflichen Tätigkeit"),
            QStringLiteral("nicht der Mittelpunkt, aber es gibt keinen anderen Arbeitsplatz"),
            QStringLiteral("nicht nötig: es gibt einen anderen Arbeitsplatz")}}},
         [](const ToolCase&, int) { return QVector<qint64>{0, 0, 0, 0}; },
         [](const QVector<qint64>& v) {
             const qint64 room = std::min(v[2], v[1]);
             const Cents share = v[1] > 0 ? TaxCalc::mulDiv(nonNegative(v[0]), room, v[1], Rounding::Ceil) : 0;
             const Cents deductible = v[3] == 0 ? share : v[3] == 1 ? std::min(share, kHomeOfficeCap) : 0;
             return QVector<Line>{{QStringLiteral("Anteil des Arbeitszimmers an den Kosten"), share},
                                  {QStringLiteral("Abziehbar als Werbungskosten"), deductible}};
         },
         QStringLiteral("§ 9 Abs. 5 mit § 4 Abs. 5 Satz 1 Nr. 6b EStG. Der Raum muss nahezu ausschließlich beruflich "
                        "genutzt werden.")},

        {9304, QStringLiteral("Rechner: Reisekosten"),
         QStringLiteral("Bei beruflichen Auswärtstätigkeiten zählen Pauschalen für die Verpflegung (12 Euro für Tage "
                        "mit mehr als 8 Stunden Abwesenheit und für An- und Abreisetage, 24 Euro für volle Tage), "
                        "0,30 Euro je gefahrenem Kilometer mit dem eigenen Pkw und die Übernachtungskosten."),
         {{Field::Count, QStringLiteral("Eintägige Reisen mit mehr als 8 Stunden Abwesenheit"), 366},
          {Field::Count, QStringLiteral("An- und Abreisetage mehrtägiger Reisen"), 366},
          {Field::Count, QStringLiteral("Tage mit 24 Stunden Abwesenheit"), 366},
          {Field::Count, QStringLiteral("Mit dem eigenen Pkw gefahrene Kilometer"), 1000000},
          {Field::Amount, QStringLiteral("Übernachtungskosten (ohne Frühstück)")},
          {Field::Amount, QStringLiteral("Steuerfreie Erstattung des Arbeitgebers")}},
         [](const ToolCase&, int) { return QVector<qint64>{0, 0, 0, 0, 0, 0}; },
         [](const QVector<qint64>& v) {
             const Cents shortDays = (v[0] + v[1]) * kMealsOneDay;
             const Cents fullDays = v[2] * kMealsFullDay;
             const Cents driving = v[3] * kTravelPerKm;
             const Cents nights = nonNegative(v[4]);
             const Cents refund = nonNegative(v[5]);
             return QVector<Line>{{QStringLiteral("Verpflegung: Tage zu 12 €"), shortDays},
                                  {QStringLiteral("Verpflegung: Tage zu 24 €"), fullDays},
                                  {QStringLiteral("Fahrtkosten: 0,30 € je Kilometer"), driving},
                                  {QStringLiteral("Übernachtungskosten"), nights},
                                  {QStringLiteral("Abzüglich Erstattung des Arbeitgebers"), -refund},
                                  {QStringLiteral("Abziehbar als Werbungskosten"),
                                   nonNegative(shortDays + fullDays + driving + nights - refund)}};
         },
         QStringLiteral("§ 9 Abs. 1 Satz 3 Nr. 4a und 5a, Abs. 4a EStG. Ein gestelltes Essen kürzt die Pauschalen; das "
                        "rechnet der Rechner nicht.")},

        {9360, QStringLiteral("Rechner: Haushaltsnahe Aufwendungen"),
         QStringLiteral("20 Prozent der Arbeitskosten mindern die Einkommensteuer unmittelbar: für einen Minijob im "
                        "Haushalt höchstens 510 Euro, für haushaltsnahe Dienstleistungen und Pflege höchstens 4.000 "
                        "Euro, für Handwerkerleistungen höchstens 1.200 Euro."),
         {{Field::Amount, QStringLiteral("Minijob im Privathaushalt")},
          {Field::Amount, QStringLiteral("Haushaltsnahe Dienstleistungen und Pflege (Arbeitskosten)")},
          {Field::Amount, QStringLiteral("Handwerkerleistungen (Arbeits- und Fahrtkosten)")}},
         [](const ToolCase& source, int) {
             const TaxCalc::CaseInput& in = source.input();
             return QVector<qint64>{in.minijobCosts, in.householdServiceCosts, in.craftsmenCosts};
         },
         [](const QVector<qint64>& v) {
             const Cents minijob = householdReduction(v[0], law().minijobCap.value);
             const Cents services = householdReduction(v[1], law().householdServicesCap.value);
             const Cents craftsmen = householdReduction(v[2], law().craftsmenCap.value);
             return QVector<Line>{{QStringLiteral("Ermäßigung für den Minijob"), minijob},
                                  {QStringLiteral("Ermäßigung für Dienstleistungen und Pflege"), services},
                                  {QStringLiteral("Ermäßigung für Handwerkerleistungen"), craftsmen},
                                  {QStringLiteral("Steuerermäßigung insgesamt"), minijob + services + craftsmen}};
         },
         QStringLiteral("§ 35a EStG. Die Ermäßigung ist höchstens so hoch wie die Einkommensteuer; Material zählt "
                        "nicht, bezahlt sein muss unbar.")},

        {9552, QStringLiteral("Rechner: Unterhalt"),
         QStringLiteral("Unterhalt an eine bedürftige Person, der gegenüber Sie unterhaltspflichtig sind, ist bis 8.820 "
                        "Euro im Jahr abziehbar, zuzüglich der von Ihnen getragenen Basis-Kranken- und "
                        "Pflegeversicherung. Eigene Einkünfte und Bezüge der Person über 624 Euro mindern den "
                        "Höchstbetrag."),
         {{Field::Amount, QStringLiteral("Unterhaltsaufwendungen")},
          {Field::Amount, QStringLiteral("Von Ihnen getragene Basis-Kranken- und Pflegeversicherung der Person")},
          {Field::Amount, QStringLiteral("Eigene Einkünfte und Bezüge der Person im Unterstützungszeitraum")},
          {Field::Count, QStringLiteral("Monate der Unterstützung"), 12}},
         [](const ToolCase& source, int) {
             const auto& supported = source.input().supported;
             if (supported.isEmpty())
                 return QVector<qint64>{0, 0, 0, 12};
             const TaxCalc::SupportedPersonInput& s = supported.first();
             return QVector<qint64>{s.costs, s.basicInsurance, s.ownIncome, s.months};
         },
         [](const QVector<qint64>& v) {
             const qint64 months = std::clamp<qint64>(v[3], 0, 12);
             const Cents maximum = TaxCalc::mulDiv(law().supportMaximum.value, months, 12, Rounding::Ceil) + nonNegative(v[1]);
             const Cents allowance = TaxCalc::mulDiv(law().supportOwnIncomeAllowance.value, months, 12, Rounding::Ceil);
             const Cents counted = nonNegative(nonNegative(v[2]) - allowance);
             const Cents limit = nonNegative(maximum - counted);
             return QVector<Line>{{QStringLiteral("Höchstbetrag für die Monate der Unterstützung"), maximum},
                                  {QStringLiteral("Anrechnungsfreie eigene Einkünfte und Bezüge"), allowance},
                                  {QStringLiteral("Anzurechnende eigene Einkünfte und Bezüge"), counted},
                                  {QStringLiteral("Gekürzter Höchstbetrag"), limit},
                                  {QStringLiteral("Abziehbare Unterhaltsaufwendungen"), std::min(nonNegative(v[0]), limit)}};
         },
         QStringLiteral("§ 33a Abs. 1 und 3 EStG. Die Person darf nur ein geringes Vermögen haben (nach den "
                        "Einkommensteuer-Richtlinien höchstens 15.500 Euro).")},

        {9824, QStringLiteral("Rechner: Abfindung"),
         QStringLiteral("Eine Abfindung, die Sie zusammengeballt in einem Jahr erhalten, wird nach der Fünftelregelung "
                        "besteuert: die Steuer auf ein Fünftel der Abfindung, mit fünf vervielfacht. Das mildert den "
                        "Anstieg des Steuersatzes."),
         {{Field::SignedAmount, QStringLiteral("Zu versteuerndes Einkommen ohne die Abfindung")},
          {Field::Amount, QStringLiteral("Abfindung (Entschädigung)")},
          {Field::Flag, QStringLiteral("Zusammenveranlagung (Splittingtarif)")}},
         [](const ToolCase& source, int) {
             return QVector<qint64>{source.main().taxableIncome, 0,
                                    source.main().tariff == TaxCalc::TariffKind::Splitting ? 1 : 0};
         },
         [](const QVector<qint64>& v) {
             const qint64 rest = TaxCalc::floorEuros(v[0]);
             const qint64 severancePay = TaxCalc::floorEuros(nonNegative(v[1]));
             const bool splitting = v[2] != 0;
             const Cents without = tariffCents(rest, splitting);
             const Cents regular = tariffCents(rest + severancePay, splitting) - without;
             // § 34 Abs. 1 Satz 3: a negative rest with a positive whole takes a
             // fifth of the whole.
             const Cents fifths = rest < 0 && rest + severancePay > 0
                                      ? 5 * tariffCents((rest + severancePay) / 5, splitting)
                                      : 5 * (tariffCents(rest + severancePay / 5, splitting) - without);
             return QVector<Line>{{QStringLiteral("Einkommensteuer ohne die Abfindung"), without},
                                  {QStringLiteral("Einkommensteuer auf die Abfindung ohne Fünftelregelung"), regular},
                                  {QStringLiteral("Einkommensteuer auf die Abfindung mit Fünftelregelung"), fifths},
                                  {QStringLiteral("Ersparnis durch die Fünftelregelung"), regular - fifths}};
         },
         QStringLiteral("§ 34 Abs. 1 mit § 24 Nr. 1 EStG; ohne Solidaritätszuschlag und Kirchensteuer.")},

        {9440, QStringLiteral("Rechner: Brutto-Netto"),
         QStringLiteral("Was von einem Monatslohn nach Lohnsteuer, Solidaritätszuschlag, Kirchensteuer und den "
                        "Beiträgen zur Sozialversicherung bleibt, nach dem Programmablaufplan 2017 für die "
                        "maschinelle Lohnsteuerberechnung."),
         {{Field::Amount, QStringLiteral("Bruttoarbeitslohn im Monat")},
          {Field::Choice, QStringLiteral("Steuerklasse"), 0, taxClasses()},
          {Field::Choice, QStringLiteral("Kinderfreibeträge"), 0, childAllowances()},
          {Field::Flag, QStringLiteral("Kirchensteuerpflichtig")},
          {Field::Flag, QStringLiteral("Kinderlos und älter als 23 Jahre (Zuschlag zur Pflegeversicherung)")},
          {Field::Choice, QStringLiteral("Bundesland"), 0, federalStates()}},
         [](const ToolCase& source, int person) {
             const TaxCalc::PersonInput& in = source.input().persons[person];
             // Each child counts 0.5, of both spouses 1 (§ 38b Abs. 2 EStG).
             const int taxClass = source.read.taxClass[person];
             const qint64 children = std::min<qint64>(source.input().children.size() * (source.couple() ? 2 : 1),
                                                      kChildAllowanceSteps - 1);
             return QVector<qint64>{in.grossWage / 12, taxClass >= 1 && taxClass <= 6 ? taxClass - 1 : 0, children,
                                    in.churchMember ? 1 : 0, source.input().children.isEmpty() ? 1 : 0,
                                    federalStateCode(source.input().state)};
         },
         [](const QVector<qint64>& v) {
             const Cents gross = nonNegative(v[0]);
             vnLohnberechnung wageTax;
             wageTax.setJahr(2017);
             wageTax.setLohnzahlungszeitraum(2);
             wageTax.setBruttoCents(gross);
             wageTax.setSteuerklasse(int(v[1]) + 1);
             wageTax.setKinderfreibetraege(int(v[2]) * 5);
             wageTax.setKirchensteuerpflichtig(v[3] != 0);
             wageTax.setPVKinderErzogen(v[4] == 0);
             wageTax.setKVTyp(1);
             wageTax.setRVTyp(1);
             const TaxCalc::FederalState state = CaseInputReader::federalState(int(v[5]));
             wageTax.setBundesland(state);
             wageTax.rechnung();
             const Cents pension = contribution(gross, kPensionCeiling, kPensionShare);
             const Cents unemployment = contribution(gross, kPensionCeiling, kUnemploymentShare);
             const Cents health = contribution(gross, kHealthCeiling, kHealthShare);
             const bool saxony = state == TaxCalc::FederalState::Sachsen;
             const Cents care = contribution(gross, kHealthCeiling,
                                             v[4] != 0 ? (saxony ? kCareShareSaxonyChildless : kCareShareChildless)
                                                       : (saxony ? kCareShareSaxony : kCareShare));
             const TaxCalc::Rate churchRate = TaxCalc::churchTaxRate(law(), state);
             const Cents taxes = wageTax.lohnsteuerCents() + wageTax.soliCents() + wageTax.kirchensteuerCents();
             return QVector<Line>{{QStringLiteral("Lohnsteuer"), wageTax.lohnsteuerCents()},
                                  {QStringLiteral("Solidaritätszuschlag"), wageTax.soliCents()},
                                  {QStringLiteral("Kirchensteuer (%1 %)").arg(churchRate.num * 100 / churchRate.den),
                                   wageTax.kirchensteuerCents()},
                                  {QStringLiteral("Rentenversicherung (9,35 %)"), pension},
                                  {QStringLiteral("Arbeitslosenversicherung (1,5 %)"), unemployment},
                                  {QStringLiteral("Krankenversicherung (7,3 % und 1,1 % Zusatzbeitrag)"), health},
                                  {QStringLiteral("Pflegeversicherung"), care},
                                  {QStringLiteral("Nettolohn im Monat"),
                                   gross - taxes - pension - unemployment - health - care}};
         },
         QStringLiteral("Gesetzlich kranken-, pflege- und rentenversichert, Beitragsbemessungsgrenzen West, "
                        "durchschnittlicher Zusatzbeitrag 1,1 %; die Kirchensteuer nach dem Satz des Bundeslands "
                        "(Bayern und Baden-Württemberg 8 %, sonst 9 %), in Sachsen der höhere Anteil an der "
                        "Pflegeversicherung. Private Krankenversicherung, Minijobs, die Gleitzone bis 850 € und "
                        "Freibeträge der Lohnsteuermerkmale rechnet der Rechner nicht.")},
    };
    return calculators;
}

const Calculator* find(int id)
{
    for (const Calculator& calculator : all()) {
        if (calculator.id == id)
            return &calculator;
    }
    return nullptr;
}

QString dialogPath(int id)
{
    return QStringLiteral("WERKZEUG[M]\\R%1").arg(id);
}

} // namespace Calculators
