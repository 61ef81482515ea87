#include "steuer/tools/overviews.h"

#include "core/data/datentyp.h"
#include "steuer/tools/toolcase.h"

#include "core/case/steuer.h"
#include "elster/notices/bescheidvariablen.h"
#include "elster/notices/losst.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace Overviews {

namespace {

using TaxCalc::AssessmentResult;
using TaxCalc::Cents;
using TaxCalc::PersonInput;
using TaxCalc::PersonResult;

const QString kCapital = QStringLiteral("Kap_[M]\\Kap0001_");
const QString kReplacement = QStringLiteral("Lea_[M]\\Lea0001_");
const QString kDisability = QStringLiteral("Aa_[M]\\Aa0002_");
const QString kBurdens = QStringLiteral("Agb_[M]\\Agb0001_");
const QString kSpecial = QStringLiteral("Sa_[M]\\Sa0001_");
const QString kHousehold = QStringLiteral("Hh_[M]\\Hh0001_");
const QString kChildren = QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{%1}");

Cents fromEuros(double euros)
{
    return Cents(std::llround(euros * 100.0));
}

// The rows of an overview, added in the order shown.
class Rows
{
public:
    explicit Rows(const ToolCase& source) : m_source(source) {}

    Rows& section(const QString& label)
    {
        Row row;
        row.kind = Row::Section;
        row.label = label;
        m_rows.append(row);
        return *this;
    }
    // A figure the computation keeps per person.
    Rows& person(const QString& label, Cents PersonResult::*figure, bool result = false)
    {
        const AssessmentResult& main = m_source.main();
        Cents values[2] = {0, 0};
        for (int i = 0; i < main.personCount; ++i)
            values[main.personIndex[i]] = main.persons[i].*figure;
        return perPerson(label, values, result);
    }
    // An input of the computation kept per person.
    Rows& personInput(const QString& label, Cents PersonInput::*figure, bool result = false)
    {
        const Cents values[2] = {m_source.input().persons[0].*figure, m_source.input().persons[1].*figure};
        return perPerson(label, values, result);
    }
    // A value of a record of the case kept per person (an amount, or a
    // whole number).
    Rows& personField(const QString& label, const QString& record, const QString& name,
                      Row::Format format = Row::Money)
    {
        const auto value = [&](int person) {
            const double stored = m_source.caseValue(record, name, person);
            return format == Row::Money ? fromEuros(stored) : Cents(std::llround(stored));
        };
        const Cents values[2] = {value(0), value(1)};
        perPerson(label, values, false);
        m_rows.last().format = format;
        return *this;
    }
    // Figures per person that the overview works out itself.
    Rows& personAmounts(const QString& label, Cents taxpayer, Cents spouse, bool result = false)
    {
        const Cents values[2] = {taxpayer, spouse};
        return perPerson(label, values, result);
    }
    Rows& total(const QString& label, Cents AssessmentResult::*figure, bool result = false)
    {
        return amount(label, m_source.main().*figure, result);
    }
    Rows& field(const QString& label, const QString& record, const QString& name)
    {
        return amount(label, fromEuros(m_source.caseValue(record, name)));
    }
    Rows& amount(const QString& label, Cents value, bool result = false, Row::Format format = Row::Money)
    {
        Row row;
        row.label = label;
        row.amount = value;
        row.result = result;
        row.format = format;
        m_rows.append(row);
        return *this;
    }
    // Per child: its allowances, the child benefit they are compared with
    // and what the allowances would save.
    Rows& children()
    {
        const AssessmentResult& main = m_source.main();
        for (int i = 0; i < main.children.size(); ++i) {
            const int entry = m_source.read.childEntries.value(i, i + 1);
            QString name = m_source.caseText(kChildren.arg(entry), QStringLiteral("ki1_Vorname"));
            if (name.isEmpty())
                name = QStringLiteral("%1. Kind").arg(i + 1);
            const TaxCalc::ChildResult& child = main.children.at(i);
            section(child.allowanceGranted ? QStringLiteral("%1: die Freibeträge sind günstiger").arg(name)
                                           : QStringLiteral("%1: das Kindergeld ist günstiger").arg(name));
            amount(QStringLiteral("Freibeträge für Kinder"), child.allowance);
            amount(QStringLiteral("Kindergeld (verglichener Anteil)"), child.childBenefit);
            amount(QStringLiteral("Steuervorteil der Freibeträge"), child.taxRelief);
        }
        return *this;
    }
    QVector<Row> rows() const { return m_rows; }

private:
    Rows& perPerson(const QString& label, const Cents values[2], bool result)
    {
        Row row;
        row.kind = Row::PerPerson;
        row.label = label;
        row.person[0] = values[0];
        row.person[1] = m_source.couple() ? values[1] : 0;
        row.amount = row.person[0] + row.person[1];
        row.result = result;
        m_rows.append(row);
        return *this;
    }

    const ToolCase& m_source;
    QVector<Row> m_rows;
};

QVector<Row> income(const ToolCase& c)
{
    return Rows(c)
        .section(QStringLiteral("Einkünfte je Einkunftsart"))
        .person(QStringLiteral("Land- und Forstwirtschaft"), &PersonResult::agricultureIncome)
        .person(QStringLiteral("Gewerbebetrieb"), &PersonResult::businessIncome)
        .person(QStringLiteral("Selbständige Arbeit"), &PersonResult::selfEmployedIncome)
        .person(QStringLiteral("Nichtselbständige Arbeit"), &PersonResult::employmentIncome)
        .person(QStringLiteral("Vermietung und Verpachtung"), &PersonResult::rentalIncome)
        .person(QStringLiteral("Sonstige Einkünfte (Renten, Leistungen, Veräußerungen)"), &PersonResult::otherIncome)
        .person(QStringLiteral("Summe der Einkünfte"), &PersonResult::sumOfIncome, true)
        .section(QStringLiteral("Bis zum Gesamtbetrag der Einkünfte"))
        .total(QStringLiteral("Abzüglich Altersentlastungsbetrag"), &AssessmentResult::ageRelief)
        .total(QStringLiteral("Abzüglich Entlastungsbetrag für Alleinerziehende"), &AssessmentResult::singleParentRelief)
        .total(QStringLiteral("Abzüglich Freibetrag für Land- und Forstwirte"), &AssessmentResult::agricultureAllowance)
        .total(QStringLiteral("Gesamtbetrag der Einkünfte"), &AssessmentResult::totalIncome, true)
        .rows();
}

QVector<Row> workExpenses(const ToolCase& c)
{
    return Rows(c)
        .section(QStringLiteral("Arbeitslohn"))
        .person(QStringLiteral("Bruttoarbeitslohn (ohne Versorgungsbezüge)"), &PersonResult::grossWage)
        .person(QStringLiteral("Entfernungspauschale"), &PersonResult::commutingAllowance)
        .person(QStringLiteral("Werbungskosten insgesamt"), &PersonResult::workExpenses)
        .person(QStringLiteral("Arbeitnehmer-Pauschbetrag"), &PersonResult::employeeLumpSum)
        .person(QStringLiteral("Abgezogen: der höhere Betrag"), &PersonResult::workExpensesDeducted, true)
        .person(QStringLiteral("Einkünfte aus dem Arbeitslohn"), &PersonResult::wageIncome)
        .section(QStringLiteral("Versorgungsbezüge und Renten"))
        .person(QStringLiteral("Werbungskosten zu Versorgungsbezügen"), &PersonResult::civilPensionExpensesDeducted)
        .person(QStringLiteral("Werbungskosten zu Renten"), &PersonResult::pensionIncomeExpensesDeducted)
        .rows();
}

QVector<Row> specialExpenses(const ToolCase& c)
{
    return Rows(c)
        .total(QStringLiteral("Kirchensteuer (gezahlt abzüglich erstattet)"), &AssessmentResult::churchTaxPaid)
        .total(QStringLiteral("Kinderbetreuungskosten"), &AssessmentResult::childcareCosts)
        .total(QStringLiteral("Davon abziehbar"), &AssessmentResult::childcareDeductible)
        .total(QStringLiteral("Schulgeld"), &AssessmentResult::schoolFees)
        .total(QStringLiteral("Davon abziehbar"), &AssessmentResult::schoolFeesDeductible)
        .total(QStringLiteral("Spenden für steuerbegünstigte Zwecke"), &AssessmentResult::donations)
        .total(QStringLiteral("Davon abziehbar"), &AssessmentResult::donationsDeductible)
        .total(QStringLiteral("Spenden an Parteien über die Steuerermäßigung hinaus"),
               &AssessmentResult::partyDonationsDeductible)
        .total(QStringLiteral("Sonderausgaben-Pauschbetrag"), &AssessmentResult::specialExpensesLumpSum)
        .total(QStringLiteral("Abziehbare Vorsorgeaufwendungen"), &AssessmentResult::provisionDeducted)
        .total(QStringLiteral("Sonderausgaben insgesamt"), &AssessmentResult::specialExpenses, true)
        .rows();
}

QVector<Row> provision(const ToolCase& c)
{
    return Rows(c)
        .section(QStringLiteral("Altersvorsorge"))
        .total(QStringLiteral("Beiträge mit dem Arbeitgeberanteil"), &AssessmentResult::pensionContributions)
        .total(QStringLiteral("Höchstbetrag"), &AssessmentResult::pensionCap)
        .total(QStringLiteral("Kürzung des Höchstbetrags"), &AssessmentResult::pensionCapReduction)
        .total(QStringLiteral("Anzusetzen: 84 Prozent"), &AssessmentResult::pensionConsidered)
        .total(QStringLiteral("Abzüglich steuerfreier Arbeitgeberanteil"), &AssessmentResult::pensionEmployerShare)
        .total(QStringLiteral("Abziehbare Altersvorsorgeaufwendungen"), &AssessmentResult::pensionDeductible, true)
        .section(QStringLiteral("Sonstige Vorsorgeaufwendungen"))
        .total(QStringLiteral("Basis-Kranken- und Pflegeversicherung"), &AssessmentResult::basicInsurance)
        .total(QStringLiteral("Weitere Versicherungen"), &AssessmentResult::otherInsurance)
        .total(QStringLiteral("Höchstbetrag"), &AssessmentResult::insuranceCap)
        .total(QStringLiteral("Abziehbar"), &AssessmentResult::insuranceDeductible)
        .section(QStringLiteral("Vergleich mit dem Recht von 2004"))
        .total(QStringLiteral("Nach geltendem Recht"), &AssessmentResult::provisionNewLaw)
        .total(QStringLiteral("Nach dem Recht von 2004"), &AssessmentResult::provisionOldLaw)
        .total(QStringLiteral("Abziehbare Vorsorgeaufwendungen"), &AssessmentResult::provisionDeducted, true)
        .rows();
}

QVector<Row> burdens(const ToolCase& c)
{
    return Rows(c)
        .total(QStringLiteral("Aufwendungen nach Abzug der Erstattungen"), &AssessmentResult::burdensWithOwnShare)
        .total(QStringLiteral("Zumutbare Belastung"), &AssessmentResult::reasonableBurden)
        .total(QStringLiteral("Abziehbar nach § 33 EStG"), &AssessmentResult::burdensDeductible)
        .total(QStringLiteral("Unterhalt an bedürftige Personen"), &AssessmentResult::supportDeductible)
        .total(QStringLiteral("Ausbildungsfreibeträge"), &AssessmentResult::educationAllowance)
        .total(QStringLiteral("Pauschbeträge für Menschen mit Behinderung"), &AssessmentResult::disabilityLumpSums)
        .total(QStringLiteral("Pflege-Pauschbeträge"), &AssessmentResult::nursingLumpSums)
        .total(QStringLiteral("Hinterbliebenen-Pauschbeträge"), &AssessmentResult::survivorsLumpSums)
        .total(QStringLiteral("Außergewöhnliche Belastungen insgesamt"), &AssessmentResult::extraordinaryBurdens, true)
        .rows();
}

QVector<Row> children(const ToolCase& c)
{
    return Rows(c)
        .amount(QStringLiteral("Kinder"), c.main().childCount, false, Row::Number)
        .children()
        .section(QStringLiteral("Zusammen"))
        .total(QStringLiteral("Abgezogene Freibeträge für Kinder"), &AssessmentResult::childAllowances)
        .total(QStringLiteral("Hinzugerechnetes Kindergeld"), &AssessmentResult::childBenefitAdded, true)
        .rows();
}

QVector<Row> pensions(const ToolCase& c)
{
    return Rows(c)
        .section(QStringLiteral("Renten"))
        .person(QStringLiteral("Renten im Jahr"), &PersonResult::statutoryPension)
        .person(QStringLiteral("Steuerfreier Teil"), &PersonResult::pensionTaxFreePart)
        .person(QStringLiteral("Steuerpflichtiger Teil"), &PersonResult::pensionTaxablePart)
        .person(QStringLiteral("Werbungskosten"), &PersonResult::pensionIncomeExpensesDeducted)
        .person(QStringLiteral("Einkünfte aus Renten"), &PersonResult::pensionIncome, true)
        .section(QStringLiteral("Versorgungsbezüge (Pensionen)"))
        .person(QStringLiteral("Versorgungsbezüge"), &PersonResult::civilPension)
        .person(QStringLiteral("Versorgungsfreibetrag"), &PersonResult::civilPensionAllowance)
        .person(QStringLiteral("Zuschlag zum Versorgungsfreibetrag"), &PersonResult::civilPensionSupplement)
        .person(QStringLiteral("Einkünfte aus Versorgungsbezügen"), &PersonResult::civilPensionIncome, true)
        .rows();
}

QVector<Row> capital(const ToolCase& c)
{
    return Rows(c)
        .personField(QStringLiteral("Kapitalerträge mit Steuerabzug"), kCapital, QStringLiteral("kap1_Kapitalertraege"))
        .personField(QStringLiteral("Kapitalerträge ohne Steuerabzug"), kCapital, QStringLiteral("kap1_ErtraegeOhneAbzug"))
        .personField(QStringLiteral("Durch Freistellungsauftrag freigestellt"), kCapital,
                     QStringLiteral("kap1_SparerpauschbetragGenutzt"))
        .personField(QStringLiteral("Einbehaltene Kapitalertragsteuer"), kCapital, QStringLiteral("kap1_Kapitalertragsteuer"))
        .personField(QStringLiteral("Einbehaltener Solidaritätszuschlag"), kCapital,
                     QStringLiteral("kap1_Solidaritaetszuschlag"))
        .personField(QStringLiteral("Einbehaltene Kirchensteuer"), kCapital, QStringLiteral("kap1_Kirchensteuer"))
        .rows();
}

QVector<Row> rental(const ToolCase& c)
{
    Rows rows(c);
    for (int p = 0; p < (c.couple() ? 2 : 1); ++p) {
        const auto& objects = c.input().persons[p].rentalObjects;
        if (c.couple())
            rows.section(p == 0 ? QStringLiteral("Steuerpflichtiger") : QStringLiteral("Ehegatte"));
        for (int k = 0; k < objects.size(); ++k) {
            rows.amount(QStringLiteral("Objekt %1: Einnahmen").arg(k + 1), objects.at(k).receipts)
                .amount(QStringLiteral("Objekt %1: Werbungskosten").arg(k + 1), objects.at(k).expenses)
                .amount(QStringLiteral("Objekt %1: Einkünfte").arg(k + 1), objects.at(k).receipts - objects.at(k).expenses);
        }
    }
    return rows.section(QStringLiteral("Zusammen"))
        .person(QStringLiteral("Einkünfte aus Vermietung und Verpachtung"), &PersonResult::rentalIncome, true)
        .rows();
}

QVector<Row> profits(const ToolCase& c)
{
    return Rows(c)
        .person(QStringLiteral("Land- und Forstwirtschaft"), &PersonResult::agricultureIncome)
        .person(QStringLiteral("Gewerbebetrieb"), &PersonResult::businessIncome)
        .person(QStringLiteral("Selbständige Arbeit"), &PersonResult::selfEmployedIncome)
        .total(QStringLiteral("Freibetrag für Land- und Forstwirte"), &AssessmentResult::agricultureAllowance)
        .rows();
}

QVector<Row> deductions(const ToolCase& c)
{
    return Rows(c)
        .section(QStringLiteral("Vom Arbeitslohn einbehalten"))
        .personInput(QStringLiteral("Lohnsteuer"), &PersonInput::withheldWageTax)
        .personInput(QStringLiteral("Solidaritätszuschlag"), &PersonInput::withheldSolidarity)
        .personInput(QStringLiteral("Kirchensteuer"), &PersonInput::withheldChurchTax)
        .section(QStringLiteral("Vorauszahlungen"))
        .personInput(QStringLiteral("Einkommensteuer"), &PersonInput::prepaidIncomeTax)
        .personInput(QStringLiteral("Solidaritätszuschlag"), &PersonInput::prepaidSolidarity)
        .personInput(QStringLiteral("Kirchensteuer"), &PersonInput::prepaidChurchTax)
        .section(QStringLiteral("Angerechnet werden"))
        .total(QStringLiteral("Einkommensteuer"), &AssessmentResult::paidIncomeTax, true)
        .total(QStringLiteral("Solidaritätszuschlag"), &AssessmentResult::paidSolidarity, true)
        .total(QStringLiteral("Kirchensteuer"), &AssessmentResult::paidChurchTax, true)
        .rows();
}

QVector<Row> prepayments(const ToolCase& c)
{
    return Rows(c)
        .personInput(QStringLiteral("Einkommensteuer"), &PersonInput::prepaidIncomeTax)
        .personInput(QStringLiteral("Solidaritätszuschlag"), &PersonInput::prepaidSolidarity)
        .personInput(QStringLiteral("Kirchensteuer"), &PersonInput::prepaidChurchTax)
        .amount(QStringLiteral("Vorauszahlungen insgesamt"),
                c.input().persons[0].prepaidIncomeTax + c.input().persons[0].prepaidSolidarity
                    + c.input().persons[0].prepaidChurchTax + c.input().persons[1].prepaidIncomeTax
                    + c.input().persons[1].prepaidSolidarity + c.input().persons[1].prepaidChurchTax,
                true)
        .rows();
}

QVector<Row> replacementBenefits(const ToolCase& c)
{
    return Rows(c)
        .personField(QStringLiteral("Arbeitslosengeld, Insolvenzgeld"), kReplacement, QStringLiteral("lea1_Arbeitslosengeld"))
        .personField(QStringLiteral("Krankengeld, Mutterschaftsgeld, Verletztengeld"), kReplacement,
                     QStringLiteral("lea1_Krankengeld"))
        .personField(QStringLiteral("Elterngeld"), kReplacement, QStringLiteral("lea1_Elterngeld"))
        .personField(QStringLiteral("Weitere Leistungen"), kReplacement, QStringLiteral("lea1_Sonstige"))
        .person(QStringLiteral("Für den Progressionsvorbehalt"), &PersonResult::progressionIncome, true)
        .amount(QStringLiteral("Besonderer Steuersatz"), c.main().specialRateMillionths, false, Row::Millionths)
        .rows();
}

QVector<Row> disability(const ToolCase& c)
{
    return Rows(c)
        .personField(QStringLiteral("Grad der Behinderung"), kDisability, QStringLiteral("aa2_GradBehinderung"), Row::Number)
        .personField(QStringLiteral("Tatsächliche Kosten statt des Pauschbetrags"), kDisability,
                     QStringLiteral("aa2_TatsaechlicheKosten"))
        .personField(QStringLiteral("Kosten für Privatfahrten"), kDisability, QStringLiteral("aa2_Privatfahrten"))
        .total(QStringLiteral("Pauschbeträge für Menschen mit Behinderung"), &AssessmentResult::disabilityLumpSums, true)
        .rows();
}

QVector<Row> donations(const ToolCase& c)
{
    return Rows(c)
        .total(QStringLiteral("Spenden für steuerbegünstigte Zwecke"), &AssessmentResult::donations)
        .total(QStringLiteral("Höchstbetrag: 20 Prozent des Gesamtbetrags der Einkünfte"), &AssessmentResult::donationsCap)
        .total(QStringLiteral("Abziehbar als Sonderausgaben"), &AssessmentResult::donationsDeductible, true)
        .total(QStringLiteral("Spenden an politische Parteien"), &AssessmentResult::partyDonations)
        .total(QStringLiteral("Steuerermäßigung für Parteispenden"), &AssessmentResult::reductionParty, true)
        .total(QStringLiteral("Steuerermäßigung für Spenden an Wählervereinigungen"),
               &AssessmentResult::reductionVoterAssociations, true)
        .total(QStringLiteral("Parteispenden als Sonderausgaben"), &AssessmentResult::partyDonationsDeductible)
        .rows();
}

QVector<Row> churchTax(const ToolCase& c)
{
    Rows rows(c);
    rows.total(QStringLiteral("Gezahlte Kirchensteuer als Sonderausgabe"), &AssessmentResult::churchTaxPaid)
        .total(QStringLiteral("Bemessungsgrundlage"), &AssessmentResult::churchTaxBase);
    if (c.couple())
        rows.amount(QStringLiteral("Kirchensteuer des Steuerpflichtigen"), c.main().churchTaxPerson[0])
            .amount(QStringLiteral("Kirchensteuer des Ehegatten"), c.main().churchTaxPerson[1]);
    return rows.total(QStringLiteral("Festzusetzende Kirchensteuer"), &AssessmentResult::churchTax, true)
        .total(QStringLiteral("Einbehalten und vorausgezahlt"), &AssessmentResult::paidChurchTax)
        .total(QStringLiteral("Erstattung (+) oder Nachzahlung (−)"), &AssessmentResult::refundChurchTax, true)
        .rows();
}

QVector<Row> craftsmen(const ToolCase& c)
{
    return Rows(c)
        .total(QStringLiteral("Arbeitskosten der Handwerker"), &AssessmentResult::craftsmenCosts)
        .total(QStringLiteral("Steuerermäßigung (20 Prozent, höchstens 1.200 Euro)"), &AssessmentResult::reductionCraftsmen,
               true)
        .rows();
}

QVector<Row> illness(const ToolCase& c)
{
    return Rows(c)
        .field(QStringLiteral("Krankheitskosten"), kBurdens, QStringLiteral("agb1_Krankheitskosten"))
        .field(QStringLiteral("Kurkosten"), kBurdens, QStringLiteral("agb1_Kurkosten"))
        .field(QStringLiteral("Erstattungen (Versicherung, Beihilfe)"), kBurdens, QStringLiteral("agb1_Erstattungen"))
        .section(QStringLiteral("Alle Aufwendungen nach § 33 EStG zusammen"))
        .total(QStringLiteral("Aufwendungen nach Abzug der Erstattungen"), &AssessmentResult::burdensWithOwnShare)
        .total(QStringLiteral("Zumutbare Belastung"), &AssessmentResult::reasonableBurden)
        .total(QStringLiteral("Abziehbar"), &AssessmentResult::burdensDeductible, true)
        .rows();
}

QVector<Row> care(const ToolCase& c)
{
    return Rows(c)
        .field(QStringLiteral("Pflegekosten (außergewöhnliche Belastung)"), kBurdens, QStringLiteral("agb1_Pflegekosten"))
        .total(QStringLiteral("Pflege-Pauschbeträge"), &AssessmentResult::nursingLumpSums)
        .field(QStringLiteral("Pflege- und Betreuungsleistungen im Haushalt"), kHousehold,
               QStringLiteral("hh1_Pflegeleistungen"))
        .total(QStringLiteral("Haushaltsnahe Dienstleistungen und Pflege zusammen"), &AssessmentResult::householdServiceCosts)
        .total(QStringLiteral("Steuerermäßigung dafür"), &AssessmentResult::reductionHouseholdServices, true)
        .rows();
}

QVector<Row> education(const ToolCase& c)
{
    return Rows(c)
        .field(QStringLiteral("Kosten der eigenen ersten Berufsausbildung"), kSpecial, QStringLiteral("sa1_Berufsausbildung"))
        .total(QStringLiteral("Ausbildungsfreibeträge für Kinder"), &AssessmentResult::educationAllowance)
        .total(QStringLiteral("Schulgeld"), &AssessmentResult::schoolFees)
        .total(QStringLiteral("Davon abziehbar"), &AssessmentResult::schoolFeesDeductible, true)
        .rows();
}

QVector<Row> ruerup(const ToolCase& c)
{
    return Rows(c)
        .personInput(QStringLiteral("Beiträge zur Basisrente"), &PersonInput::ruerupContrib)
        .total(QStringLiteral("Altersvorsorgebeiträge zusammen"), &AssessmentResult::pensionContributions)
        .total(QStringLiteral("Abziehbare Altersvorsorgeaufwendungen"), &AssessmentResult::pensionDeductible, true)
        .total(QStringLiteral("Erhöhungsbetrag beim Vergleich mit 2004"), &AssessmentResult::ruerupIncrease)
        .rows();
}

// What a pension contract with state allowances (§§ 10a, 79 to 99 EStG)
// brings the persons of the case: the allowances, the own contribution that
// earns them in full, and the cap of the special-expense deduction.
QVector<Row> riester(const ToolCase& c)
{
    constexpr Cents kBasicAllowance = TaxCalc::euros(154);       // § 84 Satz 1 EStG
    constexpr Cents kChildAllowance = TaxCalc::euros(185);       // § 85 Abs. 1 Satz 1 EStG
    constexpr Cents kChildAllowanceFrom2008 = TaxCalc::euros(300); // § 85 Abs. 1 Satz 2 EStG
    constexpr Cents kCap = TaxCalc::euros(2100);                 // § 10a Abs. 1 Satz 1, § 86 Abs. 1 Satz 2 EStG
    constexpr Cents kBaseContribution = TaxCalc::euros(60);      // § 86 Abs. 1 Satz 4 EStG
    constexpr TaxCalc::Rate kMinimumShare{4, 100};               // § 86 Abs. 1 Satz 2 EStG

    // The child allowances go to the mother, i.e. to the taxpayer's column
    // (§ 85 Abs. 2 EStG: a couple may choose the father).
    Cents childAllowances = 0;
    int children = 0;
    for (int i = 0; i < c.main().children.size(); ++i) {
        const int entry = c.read.childEntries.value(i, i + 1);
        const QDate born = c.caseDate(kChildren.arg(entry), QStringLiteral("ki1_Geburtsdatum"));
        childAllowances += born.isValid() && born.year() >= 2008 ? kChildAllowanceFrom2008 : kChildAllowance;
        ++children;
    }
    Cents allowances[2] = {kBasicAllowance + childAllowances, c.couple() ? kBasicAllowance : 0};
    Cents minimum[2] = {0, 0};
    for (int person = 0; person < (c.couple() ? 2 : 1); ++person) {
        const PersonInput& in = c.input().persons[person];
        const Cents wage = in.grossWage + in.civilServantWage;
        const Cents fourPercent = std::min(kCap, TaxCalc::applyRate(wage, kMinimumShare, TaxCalc::Rounding::Ceil));
        minimum[person] = std::max(kBaseContribution, fourPercent - allowances[person]);
    }
    return Rows(c)
        .section(QStringLiteral("Zulagen im Jahr"))
        .personAmounts(QStringLiteral("Grundzulage"), kBasicAllowance, c.couple() ? kBasicAllowance : 0)
        .personAmounts(QStringLiteral("Kinderzulagen (%1 Kinder)").arg(children), childAllowances, 0)
        .personAmounts(QStringLiteral("Zulagen zusammen"), allowances[0], allowances[1], true)
        .section(QStringLiteral("Eigenbeitrag für die volle Zulage"))
        .personAmounts(QStringLiteral("Mindesteigenbeitrag (4 % des Arbeitslohns, abzüglich der Zulagen, "
                                      "mindestens 60 €)"),
                       minimum[0], minimum[1])
        .section(QStringLiteral("Sonderausgabenabzug"))
        .personAmounts(QStringLiteral("Höchstbetrag für Beiträge und Zulagen"), kCap, c.couple() ? kCap : 0)
        .rows();
}

// The labels of the notice variables (resources/bescheid/bescheidvariablen.tsv)
// by their names without the person.
QString noticeLabel(const QString& variable)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("Bruttoarbeitslohn"), QStringLiteral("Bruttoarbeitslohn")},
        {QStringLiteral("Werbungskosten"), QStringLiteral("Werbungskosten (nichtselbständige Arbeit)")},
        {QStringLiteral("EinkuenfteNichtselbstaendig"), QStringLiteral("Einkünfte aus nichtselbständiger Arbeit")},
        {QStringLiteral("EinkuenfteLandUndForst"), QStringLiteral("Einkünfte aus Land- und Forstwirtschaft")},
        {QStringLiteral("EinkuenfteGewerbebetrieb"), QStringLiteral("Einkünfte aus Gewerbebetrieb")},
        {QStringLiteral("EinkuenfteSelbstaendig"), QStringLiteral("Einkünfte aus selbständiger Arbeit")},
        {QStringLiteral("EinkuenfteVermietung"), QStringLiteral("Einkünfte aus Vermietung und Verpachtung")},
        {QStringLiteral("EinkuenfteSonstige"), QStringLiteral("Sonstige Einkünfte")},
        {QStringLiteral("SummeDerEinkuenfte"), QStringLiteral("Summe der Einkünfte")},
        {QStringLiteral("GesamtbetragDerEinkuenfte"), QStringLiteral("Gesamtbetrag der Einkünfte")},
        {QStringLiteral("Vorsorgeaufwendungen"), QStringLiteral("Vorsorgeaufwendungen")},
        {QStringLiteral("Sonderausgaben"), QStringLiteral("Sonderausgaben")},
        {QStringLiteral("AussergewoehnlicheBelastungen"), QStringLiteral("Außergewöhnliche Belastungen")},
        {QStringLiteral("Einkommen"), QStringLiteral("Einkommen")},
        {QStringLiteral("FreibetraegeFuerKinder"), QStringLiteral("Freibeträge für Kinder")},
        {QStringLiteral("ZuVersteuerndesEinkommen"), QStringLiteral("Zu versteuerndes Einkommen")},
        {QStringLiteral("TariflicheEinkommensteuer"), QStringLiteral("Tarifliche Einkommensteuer")},
        {QStringLiteral("Steuerermaessigungen"), QStringLiteral("Steuerermäßigungen")},
        {QStringLiteral("FestzusetzendeEinkommensteuer"), QStringLiteral("Festgesetzte Einkommensteuer")},
        {QStringLiteral("Solidaritaetszuschlag"), QStringLiteral("Festgesetzter Solidaritätszuschlag")},
        {QStringLiteral("Kirchensteuer"), QStringLiteral("Festgesetzte Kirchensteuer")},
        {QStringLiteral("AnrechnungEinkommensteuer"), QStringLiteral("Angerechnete Lohn- und Einkommensteuer")},
        {QStringLiteral("AnrechnungSolidaritaetszuschlag"), QStringLiteral("Angerechneter Solidaritätszuschlag")},
        {QStringLiteral("AnrechnungKirchensteuer"), QStringLiteral("Angerechnete Kirchensteuer")},
        {QStringLiteral("Erstattung"), QStringLiteral("Erstattung (+) oder Nachzahlung (−)")},
    };
    return labels.value(variable);
}

// The amounts of one notice, in the order of the notice variables; a value
// kept per person shows the taxpayer's and the spouse's figure.
void noticeRows(Rows& rows, const ElsterBDS& notice)
{
    QStringList shown;
    for (const BescheidVariablenDef& variable : BescheidVariablenDef::all()) {
        if (variable.kind() != BescheidVariablenDef::Amount)
            continue;
        const QString name = variable.person < 0 ? variable.name : variable.name.section(QLatin1Char('_'), 0, -2);
        if (shown.contains(name) || noticeLabel(name).isEmpty())
            continue;
        shown.append(name);
        if (variable.person < 0) {
            const ElsterAPI::SteuerbescheidRecord record = notice.getRecord(variable.record);
            if (!record.isEmpty())
                rows.amount(noticeLabel(name), fromEuros(record.getValue().toDouble()),
                            name == QLatin1String("Erstattung"));
            continue;
        }
        Cents values[2] = {0, 0};
        bool any = false;
        for (const BescheidVariablenDef& each : BescheidVariablenDef::all()) {
            if (each.person < 0 || each.name.section(QLatin1Char('_'), 0, -2) != name)
                continue;
            const ElsterAPI::SteuerbescheidRecord record = notice.getRecord(each.record);
            any = any || !record.isEmpty();
            values[each.person] = fromEuros(record.getValue().toDouble());
        }
        if (any)
            rows.personAmounts(noticeLabel(name), values[0], values[1]);
    }
}

// The assessment notices the case holds, of each person, the latest first.
QVector<Row> noticeData(const ToolCase& c)
{
    Rows rows(c);
    Steuer* steuer = GetSteuerPtr(c.slot);
    bool any = false;
    for (int index = 0; index < 2 && steuer; ++index) {
        const ElsterBDSListe_* list = steuer->Losst()->GetElsterBDSListe(index);
        for (int number = list ? list->count() - 1 : -1; number >= 0; --number) {
            const ElsterBDS* notice = list->getBescheid(number);
            if (!notice)
                continue;
            any = true;
            const QDate date = notice->getBescheiddatum();
            QString heading = date.isValid()
                                  ? QStringLiteral("Bescheid vom %1").arg(date.toString(QStringLiteral("dd.MM.yyyy")))
                                  : QStringLiteral("Bescheid ohne Datum");
            heading += index == 0 ? QStringLiteral(" (Steuerpflichtiger)") : QStringLiteral(" (Ehegatte)");
            if (number < list->count() - 1)
                heading += QStringLiteral(", durch einen späteren ersetzt");
            rows.section(heading);
            noticeRows(rows, *notice);
        }
    }
    if (!any)
        rows.section(QStringLiteral("Der Fall enthält noch keinen Steuerbescheid."));
    return rows.rows();
}

QVector<Row> assessmentKinds(const ToolCase& c)
{
    Rows rows(c);
    const TaxCalc::CaseResult& r = c.result;
    if (!r.couple)
        return rows.section(QStringLiteral("Der Vergleich gilt für Ehegatten und Lebenspartner."))
            .total(QStringLiteral("Einkommensteuer"), &AssessmentResult::incomeTax)
            .total(QStringLiteral("Erstattung (+) oder Nachzahlung (−)"), &AssessmentResult::refund, true)
            .rows();
    return rows.section(QStringLiteral("Zusammenveranlagung"))
        .amount(QStringLiteral("Einkommensteuer"), r.main.incomeTax)
        .amount(QStringLiteral("Erstattung (+) oder Nachzahlung (−)"), r.main.refund, true)
        .section(QStringLiteral("Einzelveranlagung"))
        .amount(QStringLiteral("Einkommensteuer des Steuerpflichtigen"), r.individual[0].incomeTax)
        .amount(QStringLiteral("Einkommensteuer des Ehegatten"), r.individual[1].incomeTax)
        .amount(QStringLiteral("Erstattung (+) oder Nachzahlung (−) zusammen"), r.individualRefund(), true)
        .section(QStringLiteral("Vergleich"))
        .amount(QStringLiteral("Vorteil der Zusammenveranlagung"), r.main.refund - r.individualRefund(), true)
        .rows();
}

QVector<Row> reductions(const ToolCase& c)
{
    return Rows(c)
        .total(QStringLiteral("Spenden an politische Parteien"), &AssessmentResult::reductionParty)
        .total(QStringLiteral("Spenden an Wählervereinigungen"), &AssessmentResult::reductionVoterAssociations)
        .total(QStringLiteral("Minijob im Privathaushalt"), &AssessmentResult::reductionMinijobs)
        .total(QStringLiteral("Haushaltsnahe Dienstleistungen und Pflege"), &AssessmentResult::reductionHouseholdServices)
        .total(QStringLiteral("Handwerkerleistungen"), &AssessmentResult::reductionCraftsmen)
        .total(QStringLiteral("Steuerermäßigungen insgesamt"), &AssessmentResult::reductions, true)
        .rows();
}

QVector<Row> mostFavourable(const ToolCase& c)
{
    return Rows(c)
        .section(QStringLiteral("Vorsorgeaufwendungen"))
        .total(QStringLiteral("Nach geltendem Recht"), &AssessmentResult::provisionNewLaw)
        .total(QStringLiteral("Nach dem Recht von 2004"), &AssessmentResult::provisionOldLaw)
        .total(QStringLiteral("Nach dem Recht von 2004 mit Basisrente"), &AssessmentResult::provisionOldLawWithRuerup)
        .total(QStringLiteral("Abgezogen: der höchste Betrag"), &AssessmentResult::provisionDeducted, true)
        .section(QStringLiteral("Kindergeld oder Freibeträge"))
        .children()
        .rows();
}

QVector<Row> progression(const ToolCase& c)
{
    return Rows(c)
        .total(QStringLiteral("Einkünfte unter Progressionsvorbehalt"), &AssessmentResult::progressionIncome)
        .total(QStringLiteral("Zu versteuerndes Einkommen"), &AssessmentResult::taxableIncome)
        .amount(QStringLiteral("Besonderer Steuersatz"), c.main().specialRateMillionths, false, Row::Millionths)
        .total(QStringLiteral("Tarifliche Einkommensteuer"), &AssessmentResult::tariffTax, true)
        .rows();
}

QVector<Row> solidarity(const ToolCase& c)
{
    return Rows(c)
        .total(QStringLiteral("Zu versteuerndes Einkommen für die Zuschlagsteuern"),
               &AssessmentResult::taxableIncomeForSurcharges)
        .total(QStringLiteral("Bemessungsgrundlage"), &AssessmentResult::taxForSurcharges)
        .total(QStringLiteral("Solidaritätszuschlag"), &AssessmentResult::solidarity, true)
        .total(QStringLiteral("Einbehalten und vorausgezahlt"), &AssessmentResult::paidSolidarity)
        .total(QStringLiteral("Erstattung (+) oder Nachzahlung (−)"), &AssessmentResult::refundSolidarity, true)
        .rows();
}

QVector<Row> childAllowances(const ToolCase& c)
{
    return Rows(c)
        .children()
        .section(QStringLiteral("Zusammen"))
        .total(QStringLiteral("Freibeträge für Kinder (für die Zuschlagsteuern)"), &AssessmentResult::childAllowancesAll)
        .total(QStringLiteral("Vom Einkommen abgezogen"), &AssessmentResult::childAllowances, true)
        .total(QStringLiteral("Hinzugerechnetes Kindergeld"), &AssessmentResult::childBenefitAdded)
        .rows();
}

QVector<Row> summary(const ToolCase& c)
{
    return Rows(c)
        .total(QStringLiteral("Summe der Einkünfte"), &AssessmentResult::sumOfIncome)
        .total(QStringLiteral("Gesamtbetrag der Einkünfte"), &AssessmentResult::totalIncome)
        .total(QStringLiteral("Sonderausgaben"), &AssessmentResult::specialExpenses)
        .total(QStringLiteral("Außergewöhnliche Belastungen"), &AssessmentResult::extraordinaryBurdens)
        .total(QStringLiteral("Einkommen"), &AssessmentResult::income)
        .total(QStringLiteral("Freibeträge für Kinder"), &AssessmentResult::childAllowances)
        .total(QStringLiteral("Zu versteuerndes Einkommen"), &AssessmentResult::taxableIncome, true)
        .total(QStringLiteral("Tarifliche Einkommensteuer"), &AssessmentResult::tariffTax)
        .total(QStringLiteral("Steuerermäßigungen"), &AssessmentResult::reductions)
        .total(QStringLiteral("Festzusetzende Einkommensteuer"), &AssessmentResult::incomeTax, true)
        .total(QStringLiteral("Solidaritätszuschlag"), &AssessmentResult::solidarity)
        .total(QStringLiteral("Kirchensteuer"), &AssessmentResult::churchTax)
        .total(QStringLiteral("Erstattung (+) oder Nachzahlung (−)"), &AssessmentResult::refund, true)
        .rows();
}

Overview overview(int id, const char* title, const char* introduction,
                  QVector<Row> (*rows)(const ToolCase&))
{
    return {id, QString::fromUtf8(title), QString::fromUtf8(introduction), rows, QString()};
}

} // namespace

const QVector<Overview>& all()
{
    static const QVector<Overview> overviews{
        [] {
            Overview notices = overview(9112, "Bescheiddaten", "Die Werte der Steuerbescheide, die der Fall enthält: "
                                        "vom Finanzamt abgerufen oder aus einer Datei eingelesen. Bescheide ersetzen "
                                        "einander: der neueste gilt.", noticeData);
            notices.remark = QStringLiteral("Die Werte stehen so im Bescheid; ob sie von Ihrer Erklärung abweichen, "
                                            "zeigt „Steuerbescheid prüfen“.");
            return notices;
        }(),
        overview(9264, "Übersicht: Einkünfte", "Die Einkünfte je Einkunftsart und der Weg zum Gesamtbetrag der Einkünfte. "
                 "Kapitalerträge mit Abgeltungsteuer gehören nicht dazu.", income),
        overview(9272, "Übersicht: Werbungskosten", "Die Werbungskosten zum Arbeitslohn gegen den Arbeitnehmer-Pauschbetrag "
                 "von 1.000 Euro: abgezogen wird der höhere Betrag.", workExpenses),
        overview(9288, "Übersicht: Sonderausgaben", "Was als Sonderausgabe vom Gesamtbetrag der Einkünfte abgeht.",
                 specialExpenses),
        overview(9344, "Übersicht: Vorsorgeaufwendungen", "Altersvorsorge und Versicherungen mit ihren Höchstbeträgen.",
                 provision),
        overview(9352, "Übersicht: Außergewöhnliche Belastungen", "Aufwendungen mit zumutbarer Belastung, Unterhalt, "
                 "Ausbildungsfreibeträge und Pauschbeträge.", burdens),
        overview(9368, "Übersicht: Kinder", "Für jedes Kind der Vergleich von Kindergeld und Freibeträgen.", children),
        overview(9376, "Übersicht: Renten", "Renten mit ihrem steuerfreien Teil und Pensionen mit dem "
                 "Versorgungsfreibetrag.", pensions),
        overview(9384, "Übersicht: Kapitalerträge", "Die erfassten Kapitalerträge und die einbehaltenen Steuern. Die "
                 "Abgeltungsteuer ist mit dem Steuerabzug erledigt; die Steuerberechnung des Programms bezieht diese "
                 "Erträge nicht ein.", capital),
        overview(9392, "Übersicht: Vermietung", "Einnahmen und Werbungskosten je vermietetem Objekt.", rental),
        overview(9400, "Übersicht: Gewinneinkünfte", "Gewinne aus Land- und Forstwirtschaft, Gewerbebetrieb und "
                 "selbständiger Arbeit.", profits),
        overview(9424, "Übersicht: Steuerabzüge", "Einbehaltene Steuern und Vorauszahlungen, die auf die "
                 "festzusetzenden Steuern angerechnet werden.", deductions),
        overview(9432, "Übersicht: Vorauszahlungen", "Die für 2017 geleisteten Vorauszahlungen (fällig am 10. März, "
                 "10. Juni, 10. September und 10. Dezember).", prepayments),
        overview(9456, "Übersicht: Lohnersatzleistungen", "Steuerfreie Leistungen, die den Steuersatz auf das übrige "
                 "Einkommen erhöhen (Progressionsvorbehalt).", replacementBenefits),
        overview(9464, "Übersicht: Behinderung", "Die Angaben zur Behinderung und die Pauschbeträge daraus.", disability),
        overview(9488, "Übersicht: Spenden", "Spenden als Sonderausgaben und die Steuerermäßigung für Parteispenden.",
                 donations),
        overview(9504, "Übersicht: Kirchensteuer", "Die gezahlte Kirchensteuer als Sonderausgabe und die festzusetzende "
                 "Kirchensteuer.", churchTax),
        overview(9512, "Übersicht: Handwerkerleistungen", "Die Steuerermäßigung für Handwerkerleistungen im Haushalt.",
                 craftsmen),
        overview(9520, "Übersicht: Krankheitskosten", "Krankheitskosten als außergewöhnliche Belastung nach Abzug der "
                 "zumutbaren Belastung.", illness),
        overview(9528, "Übersicht: Pflegekosten", "Pflegekosten als außergewöhnliche Belastung, Pflege-Pauschbeträge und "
                 "die Ermäßigung für Pflege im Haushalt.", care),
        overview(9560, "Übersicht: Ausbildung", "Ausbildungskosten, Ausbildungsfreibeträge und Schulgeld.", education),
        overview(9616, "Übersicht: Riester", "Zulagen, Mindesteigenbeitrag und Höchstbetrag eines Riester-Vertrags "
                 "nach den Angaben Ihres Falls. Der Mindesteigenbeitrag richtet sich nach dem beitragspflichtigen Arbeitslohn "
                 "des Vorjahres; die Übersicht setzt den Arbeitslohn dieses Falls an.", riester),
        overview(9624, "Übersicht: Rürup", "Beiträge zur Basisrente als Altersvorsorgeaufwendungen.", ruerup),
        overview(9728, "Übersicht: Veranlagungsarten", "Zusammenveranlagung und Einzelveranlagung von Ehegatten im "
                 "Vergleich.", assessmentKinds),
        overview(9744, "Übersicht: Steuerermäßigungen", "Was unmittelbar von der Einkommensteuer abgeht.", reductions),
        overview(9752, "Übersicht: Günstigerprüfung", "Wo das Finanzamt von Amts wegen die günstigere Rechnung wählt.",
                 mostFavourable),
        overview(9760, "Übersicht: Progressionsvorbehalt", "Der besondere Steuersatz aus den Lohnersatzleistungen.",
                 progression),
        overview(9768, "Übersicht: Solidaritätszuschlag", "5,5 Prozent der Einkommensteuer, berechnet mit den "
                 "Freibeträgen für Kinder.", solidarity),
        overview(9808, "Übersicht: Kinderfreibeträge", "Die Freibeträge für Kinder und das Kindergeld je Kind.",
                 childAllowances),
        overview(9832, "Übersicht: Zusammenfassung", "Der Weg von den Einkünften zur Erstattung oder Nachzahlung.",
                 summary),
    };
    return overviews;
}

const Overview* find(int id)
{
    for (const Overview& overview : all()) {
        if (overview.id == id)
            return &overview;
    }
    return nullptr;
}

QString dialogPath(int id)
{
    return QStringLiteral("WERKZEUG[M]\\U%1").arg(id);
}

} // namespace Overviews
