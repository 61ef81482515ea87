#include "taxcalc/assessment/assessmentresult.h"

#include "taxcalc/namedmember.h"

namespace TaxCalc {

namespace {

const NamedMember<PersonResult, Cents> kPersonFigures[] = {
    {"grossWage", &PersonResult::grossWage, "Bruttoarbeitslohn ohne Versorgungsbezuege"},
    {"extraordinaryWage", &PersonResult::extraordinaryWage,
     "ermaessigt besteuerter Arbeitslohn fuer mehrere Jahre und Entschaedigungen, § 34 EStG"},
    {"commutingAllowance", &PersonResult::commutingAllowance, "Entfernungspauschale, § 9 Abs. 1 Satz 3 Nr. 4 EStG"},
    {"workExpenses", &PersonResult::workExpenses, "tatsaechliche Werbungskosten zum Arbeitslohn"},
    {"employeeLumpSum", &PersonResult::employeeLumpSum, "Arbeitnehmer-Pauschbetrag, § 9a Satz 1 Nr. 1a EStG"},
    {"workExpensesDeducted", &PersonResult::workExpensesDeducted, "abgezogene Werbungskosten zum Arbeitslohn"},
    {"wageIncome", &PersonResult::wageIncome, "Einkuenfte aus dem Arbeitslohn"},
    {"civilPension", &PersonResult::civilPension, "Versorgungsbezuege, § 19 Abs. 2 EStG"},
    {"civilPensionAllowance", &PersonResult::civilPensionAllowance, "Versorgungsfreibetrag"},
    {"civilPensionSupplement", &PersonResult::civilPensionSupplement, "Zuschlag zum Versorgungsfreibetrag"},
    {"civilPensionExpenses", &PersonResult::civilPensionExpenses, "tatsaechliche Werbungskosten zu Versorgungsbezuegen"},
    {"civilPensionExpensesDeducted", &PersonResult::civilPensionExpensesDeducted,
     "abgezogene Werbungskosten zu Versorgungsbezuegen, § 9a Satz 1 Nr. 1b EStG"},
    {"civilPensionIncome", &PersonResult::civilPensionIncome, "Einkuenfte aus Versorgungsbezuegen"},
    {"employmentIncome", &PersonResult::employmentIncome, "Einkuenfte aus nichtselbstaendiger Arbeit, § 19 EStG"},
    {"agricultureIncome", &PersonResult::agricultureIncome, "Einkuenfte aus Land- und Forstwirtschaft, § 13 EStG"},
    {"businessIncome", &PersonResult::businessIncome, "Einkuenfte aus Gewerbebetrieb, § 15 EStG"},
    {"selfEmployedIncome", &PersonResult::selfEmployedIncome, "Einkuenfte aus selbstaendiger Arbeit, § 18 EStG"},
    {"rentalIncome", &PersonResult::rentalIncome, "Einkuenfte aus Vermietung und Verpachtung, § 21 EStG"},
    {"rentalLargerSide", &PersonResult::rentalLargerSide, "je Objekt der hoehere Betrag von Einnahmen und Werbungskosten"},
    {"capitalIncomeConsidered", &PersonResult::capitalIncomeConsidered, "Kapitalertraege der Veranlagung, § 20 EStG"},
    {"saverAllowance", &PersonResult::saverAllowance, "Sparer-Pauschbetrag, § 20 Abs. 9 EStG"},
    {"capitalIncome", &PersonResult::capitalIncome, "Einkuenfte aus Kapitalvermoegen nach Tarif, § 32d Abs. 6 EStG"},
    {"capitalIncomeFlat", &PersonResult::capitalIncomeFlat, "Kapitalertraege zum gesonderten Tarif, § 32d Abs. 1 EStG"},
    {"capitalFlatTax", &PersonResult::capitalFlatTax, "Einkommensteuer nach § 32d Abs. 1, 3, 4 EStG"},
    {"statutoryPension", &PersonResult::statutoryPension, "Leibrenten, § 22 Nr. 1 Satz 3 a aa EStG"},
    {"pensionAdjustment", &PersonResult::pensionAdjustment, "Rentenanpassungsbetrag, voll steuerpflichtig"},
    {"pensionTaxFreePart", &PersonResult::pensionTaxFreePart, "steuerfreier Teil der Rente"},
    {"pensionTaxablePart", &PersonResult::pensionTaxablePart, "steuerpflichtige Teile der Renten"},
    {"pensionIncomeExpensesDeducted", &PersonResult::pensionIncomeExpensesDeducted,
     "Werbungskosten zu Renten, § 9a Satz 1 Nr. 3 EStG"},
    {"pensionIncome", &PersonResult::pensionIncome, "Einkuenfte aus Renten"},
    {"maintenanceReceived", &PersonResult::maintenanceReceived, "Unterhalts- und Versorgungsleistungen, § 22 Nr. 1a EStG"},
    {"maintenanceIncome", &PersonResult::maintenanceIncome, "Einkuenfte nach § 22 Nr. 1a EStG"},
    {"servicesNet", &PersonResult::servicesNet, "Einkuenfte aus Leistungen vor der Freigrenze"},
    {"servicesTaxable", &PersonResult::servicesTaxable, "steuerpflichtige Leistungen, § 22 Nr. 3 EStG"},
    {"privateSalesNet", &PersonResult::privateSalesNet, "Veraeusserungsgeschaefte vor der Freigrenze"},
    {"privateSalesTaxable", &PersonResult::privateSalesTaxable, "steuerpflichtige Veraeusserungsgeschaefte, § 23 EStG"},
    {"otherIncome", &PersonResult::otherIncome, "sonstige Einkuenfte, § 22 EStG"},
    {"sumOfIncome", &PersonResult::sumOfIncome, "Summe der Einkuenfte der Person"},
    {"ageReliefBase", &PersonResult::ageReliefBase, "Bemessungsgrundlage des Altersentlastungsbetrags, § 24a Satz 1, 2 EStG"},
    {"ageRelief", &PersonResult::ageRelief, "Altersentlastungsbetrag, § 24a EStG"},
    {"ageReliefOnWages", &PersonResult::ageReliefOnWages, "Altersentlastungsbetrag aus dem Arbeitslohn allein"},
    {"progressionIncome", &PersonResult::progressionIncome, "Progressionseinkuenfte, § 32b EStG"},
    {"extraordinaryIncome", &PersonResult::extraordinaryIncome, "ausserordentliche Einkuenfte, § 34 Abs. 1 EStG"},
    {"insuranceCapWageOrPension", &PersonResult::insuranceCapWageOrPension,
     "Hoechstbetrag, § 10 Abs. 4 Satz 2 EStG: Arbeitslohn oder Rente"},
    {"insuranceCapCoveredByOthers", &PersonResult::insuranceCapCoveredByOthers,
     "Hoechstbetrag, § 10 Abs. 4 Satz 2 EStG: beitragsfrei familienversichert oder von Dritten getragen"},
    {"insuranceCapSelfPaid", &PersonResult::insuranceCapSelfPaid,
     "Hoechstbetrag, § 10 Abs. 4 Satz 1 EStG: Krankenversicherung ganz selbst getragen"},
};

const NamedMember<AssessmentResult, Cents> kResultFigures[] = {
    {"sumOfIncome", &AssessmentResult::sumOfIncome, "Summe der Einkuenfte"},
    {"agricultureAllowance", &AssessmentResult::agricultureAllowance, "Freibetrag, § 13 Abs. 3 EStG"},
    {"ageRelief", &AssessmentResult::ageRelief, "Altersentlastungsbetrag, § 24a EStG"},
    {"singleParentRelief", &AssessmentResult::singleParentRelief, "Entlastungsbetrag fuer Alleinerziehende, § 24b EStG"},
    {"refundSurplus", &AssessmentResult::refundSurplus, "Erstattungsueberhang, § 10 Abs. 4b Satz 3 EStG"},
    {"totalIncome", &AssessmentResult::totalIncome, "Gesamtbetrag der Einkuenfte"},
    {"lossCarryForwardUsed", &AssessmentResult::lossCarryForwardUsed, "Verlustabzug, § 10d Abs. 2 EStG"},
    {"pensionContributions", &AssessmentResult::pensionContributions, "Altersvorsorgeaufwendungen, § 10 Abs. 1 Nr. 2 EStG"},
    {"pensionCap", &AssessmentResult::pensionCap, "Hoechstbetrag, § 10 Abs. 3 EStG"},
    {"pensionCapReduction", &AssessmentResult::pensionCapReduction, "Kuerzung des Hoechstbetrags, § 10 Abs. 3 Satz 3 EStG"},
    {"pensionConsidered", &AssessmentResult::pensionConsidered, "anzusetzender Anteil, § 10 Abs. 3 Satz 4 EStG"},
    {"pensionEmployerShare", &AssessmentResult::pensionEmployerShare, "steuerfreier Arbeitgeberanteil"},
    {"pensionDeductible", &AssessmentResult::pensionDeductible, "abziehbare Altersvorsorgeaufwendungen"},
    {"basicInsurance", &AssessmentResult::basicInsurance, "Basiskranken- und Pflegeversicherung, § 10 Abs. 1 Nr. 3 EStG"},
    {"otherInsurance", &AssessmentResult::otherInsurance, "sonstige Vorsorgeaufwendungen, § 10 Abs. 1 Nr. 3a EStG"},
    {"insuranceCap", &AssessmentResult::insuranceCap, "Hoechstbetrag, § 10 Abs. 4 EStG"},
    {"insuranceDeductible", &AssessmentResult::insuranceDeductible, "abziehbare Versicherungsbeitraege"},
    {"provisionNewLaw", &AssessmentResult::provisionNewLaw, "Vorsorgeaufwendungen nach geltendem Recht"},
    {"advanceDeduction", &AssessmentResult::advanceDeduction, "Vorwegabzug, § 10 Abs. 4a EStG"},
    {"advanceDeductionReduction", &AssessmentResult::advanceDeductionReduction, "Kuerzung des Vorwegabzugs"},
    {"advanceDeductionRemaining", &AssessmentResult::advanceDeductionRemaining, "verbleibender Vorwegabzug"},
    {"advanceDeductionUsed", &AssessmentResult::advanceDeductionUsed, "ausgeschoepfter Vorwegabzug"},
    {"provisionOldLaw", &AssessmentResult::provisionOldLaw, "Vorsorgeaufwendungen nach dem Recht 2004"},
    {"provisionOldLawWithRuerup", &AssessmentResult::provisionOldLawWithRuerup,
     "Recht 2004 mit Basisrentenbeitraegen, § 10 Abs. 4a Satz 2 EStG"},
    {"ruerupIncrease", &AssessmentResult::ruerupIncrease, "Erhoehungsbetrag, § 10 Abs. 4a Satz 3 EStG"},
    {"provisionDeducted", &AssessmentResult::provisionDeducted, "abziehbare Vorsorgeaufwendungen"},
    {"churchTaxPaid", &AssessmentResult::churchTaxPaid, "gezahlte Kirchensteuer, § 10 Abs. 1 Nr. 4 EStG"},
    {"childcareCosts", &AssessmentResult::childcareCosts, "Kinderbetreuungskosten"},
    {"childcareDeductible", &AssessmentResult::childcareDeductible, "abziehbar, § 10 Abs. 1 Nr. 5 EStG"},
    {"childcareCap", &AssessmentResult::childcareCap, "Hoechstbetraege je Kind, § 10 Abs. 1 Nr. 5 EStG"},
    {"schoolFees", &AssessmentResult::schoolFees, "Schulgeld"},
    {"schoolFeesDeductible", &AssessmentResult::schoolFeesDeductible, "abziehbar, § 10 Abs. 1 Nr. 9 EStG"},
    {"donations", &AssessmentResult::donations, "Zuwendungen fuer steuerbeguenstigte Zwecke"},
    {"donationsCap", &AssessmentResult::donationsCap, "Hoechstbetrag, § 10b Abs. 1 EStG"},
    {"donationsDeductible", &AssessmentResult::donationsDeductible, "abziehbare Zuwendungen"},
    {"partyDonations", &AssessmentResult::partyDonations, "Zuwendungen an politische Parteien"},
    {"partyDonationsDeductible", &AssessmentResult::partyDonationsDeductible, "abziehbar, § 10b Abs. 2 EStG"},
    {"ownTrainingDeductible", &AssessmentResult::ownTrainingDeductible, "eigene Berufsausbildung, § 10 Abs. 1 Nr. 7 EStG"},
    {"maintenanceDeductible", &AssessmentResult::maintenanceDeductible, "Unterhalt, § 10 Abs. 1a Nr. 1 EStG"},
    {"pensionPaymentsDeductible", &AssessmentResult::pensionPaymentsDeductible,
     "Versorgungsleistungen, § 10 Abs. 1a Nr. 2 EStG"},
    {"otherSpecialExpenses", &AssessmentResult::otherSpecialExpenses, "uebrige Sonderausgaben"},
    {"specialExpensesLumpSum", &AssessmentResult::specialExpensesLumpSum, "Sonderausgaben-Pauschbetrag, § 10c EStG"},
    {"specialExpenses", &AssessmentResult::specialExpenses, "Sonderausgaben"},
    {"burdensWithOwnShare", &AssessmentResult::burdensWithOwnShare, "Aufwendungen, § 33 EStG"},
    {"reasonableBurden", &AssessmentResult::reasonableBurden, "zumutbare Belastung, § 33 Abs. 3 EStG"},
    {"burdensDeductible", &AssessmentResult::burdensDeductible, "abziehbar nach § 33 EStG"},
    {"supportDeductible", &AssessmentResult::supportDeductible, "Unterhalt, § 33a Abs. 1 EStG"},
    {"educationAllowance", &AssessmentResult::educationAllowance, "Ausbildungsfreibetrag, § 33a Abs. 2 EStG"},
    {"disabilityLumpSums", &AssessmentResult::disabilityLumpSums, "Behinderten-Pauschbetraege, § 33b EStG"},
    {"nursingLumpSums", &AssessmentResult::nursingLumpSums, "Pflege-Pauschbetraege, § 33b Abs. 6 EStG"},
    {"survivorsLumpSums", &AssessmentResult::survivorsLumpSums, "Hinterbliebenen-Pauschbetraege, § 33b Abs. 4 EStG"},
    {"extraordinaryBurdens", &AssessmentResult::extraordinaryBurdens, "aussergewoehnliche Belastungen"},
    {"income", &AssessmentResult::income, "Einkommen"},
    {"hardshipCompensation", &AssessmentResult::hardshipCompensation, "Haerteausgleich, § 46 Abs. 3 und 5 EStG"},
    {"childAllowances", &AssessmentResult::childAllowances, "abgezogene Freibetraege fuer Kinder, § 32 Abs. 6 EStG"},
    {"childAllowancesAll", &AssessmentResult::childAllowancesAll, "Freibetraege fuer Kinder fuer die Zuschlagsteuern"},
    {"childBenefitAdded", &AssessmentResult::childBenefitAdded, "hinzugerechnetes Kindergeld, § 31 Satz 4 EStG"},
    {"taxableIncome", &AssessmentResult::taxableIncome, "zu versteuerndes Einkommen"},
    {"taxableIncomeForSurcharges", &AssessmentResult::taxableIncomeForSurcharges,
     "zu versteuerndes Einkommen fuer die Zuschlagsteuern, § 51a Abs. 2 EStG"},
    {"progressionIncome", &AssessmentResult::progressionIncome, "Progressionseinkuenfte, § 32b EStG"},
    {"extraordinaryIncome", &AssessmentResult::extraordinaryIncome, "ausserordentliche Einkuenfte, § 34 Abs. 1 EStG"},
    {"extraordinaryTax", &AssessmentResult::extraordinaryTax, "Einkommensteuer auf die ausserordentlichen Einkuenfte"},
    {"tariffTax", &AssessmentResult::tariffTax, "tarifliche Einkommensteuer"},
    {"capitalIncomeConsidered", &AssessmentResult::capitalIncomeConsidered, "Kapitalertraege der Veranlagung"},
    {"saverAllowance", &AssessmentResult::saverAllowance, "Sparer-Pauschbetrag, § 20 Abs. 9 EStG"},
    {"capitalIncome", &AssessmentResult::capitalIncome, "Einkuenfte aus Kapitalvermoegen nach Tarif, § 32d Abs. 6 EStG"},
    {"capitalIncomeFlat", &AssessmentResult::capitalIncomeFlat, "Kapitalertraege zum gesonderten Tarif, § 32d Abs. 1 EStG"},
    {"capitalFlatTax", &AssessmentResult::capitalFlatTax, "Einkommensteuer nach § 32d Abs. 1, 3, 4 EStG"},
    {"capitalForeignTaxCredited", &AssessmentResult::capitalForeignTaxCredited,
     "angerechnete auslaendische Steuer, § 32d Abs. 5, 6 EStG"},
    {"capitalTaxCredited", &AssessmentResult::capitalTaxCredited, "angerechnete Kapitalertragsteuer, § 36 Abs. 2 Nr. 2 EStG"},
    {"tradeTaxBaseAmount", &AssessmentResult::tradeTaxBaseAmount, "Gewerbesteuer-Messbetrag"},
    {"tradeTaxPaid", &AssessmentResult::tradeTaxPaid, "tatsaechlich zu zahlende Gewerbesteuer"},
    {"tradeTaxCreditMaximum", &AssessmentResult::tradeTaxCreditMaximum,
     "Ermaessigungshoechstbetrag, § 35 Abs. 1 Satz 2 EStG"},
    {"reductionTradeTax", &AssessmentResult::reductionTradeTax, "Ermaessigung bei gewerblichen Einkuenften, § 35 EStG"},
    {"reductionParty", &AssessmentResult::reductionParty, "Ermaessigung, § 34g Nr. 1 EStG"},
    {"reductionVoterAssociations", &AssessmentResult::reductionVoterAssociations, "Ermaessigung, § 34g Nr. 2 EStG"},
    {"minijobCosts", &AssessmentResult::minijobCosts, "Aufwendungen, § 35a Abs. 1 EStG"},
    {"householdServiceCosts", &AssessmentResult::householdServiceCosts, "Aufwendungen, § 35a Abs. 2 EStG"},
    {"craftsmenCosts", &AssessmentResult::craftsmenCosts, "Arbeitskosten, § 35a Abs. 3 EStG"},
    {"reductionMinijobs", &AssessmentResult::reductionMinijobs, "Ermaessigung, § 35a Abs. 1 EStG"},
    {"reductionHouseholdServices", &AssessmentResult::reductionHouseholdServices, "Ermaessigung, § 35a Abs. 2 EStG"},
    {"reductionCraftsmen", &AssessmentResult::reductionCraftsmen, "Ermaessigung, § 35a Abs. 3 EStG"},
    {"reductions", &AssessmentResult::reductions, "Steuerermaessigungen"},
    {"incomeTax", &AssessmentResult::incomeTax, "festzusetzende Einkommensteuer"},
    {"taxForSurcharges", &AssessmentResult::taxForSurcharges, "Einkommensteuer nach Tarif fuer die Zuschlagsteuern"},
    {"solidarityBase", &AssessmentResult::solidarityBase, "Bemessungsgrundlage des Solidaritaetszuschlags"},
    {"solidarity", &AssessmentResult::solidarity, "Solidaritaetszuschlag"},
    {"taxForChurchTax", &AssessmentResult::taxForChurchTax, "Einkommensteuer nach Tarif fuer die Kirchensteuer, § 51a Abs. 2 Satz 3 EStG"},
    {"churchTaxBase", &AssessmentResult::churchTaxBase, "Bemessungsgrundlage der Kirchensteuer"},
    {"churchTaxCapReduction", &AssessmentResult::churchTaxCapReduction, "Kappung der Kirchensteuer"},
    {"specialChurchLevy", &AssessmentResult::specialChurchLevy, "besonderes Kirchgeld in glaubensverschiedener Ehe"},
    {"churchTax", &AssessmentResult::churchTax, "Kirchensteuer"},
    {"paidIncomeTax", &AssessmentResult::paidIncomeTax, "einbehaltene Lohnsteuer, angerechnete Kapitalertragsteuer und Vorauszahlungen"},
    {"paidSolidarity", &AssessmentResult::paidSolidarity, "einbehaltener (vom Lohn und Kapitalertrag) und vorausgezahlter Solidaritaetszuschlag"},
    {"paidChurchTax", &AssessmentResult::paidChurchTax, "einbehaltene (vom Lohn und Kapitalertrag) und vorausgezahlte Kirchensteuer"},
    {"refundIncomeTax", &AssessmentResult::refundIncomeTax, "Erstattung (+) / Nachzahlung (-) Einkommensteuer"},
    {"refundSolidarity", &AssessmentResult::refundSolidarity, "Erstattung (+) / Nachzahlung (-) Solidaritaetszuschlag"},
    {"refundChurchTax", &AssessmentResult::refundChurchTax, "Erstattung (+) / Nachzahlung (-) Kirchensteuer"},
    {"refund", &AssessmentResult::refund, "Erstattung (+) / Nachzahlung (-) insgesamt"},
};

} // namespace

bool AssessmentResult::nothingToShow() const
{
    return !valid
           || (sumOfIncome == 0 && incomeTax == 0 && solidarity == 0 && churchTax == 0 && paidIncomeTax == 0
               && paidSolidarity == 0 && paidChurchTax == 0);
}

QVector<Figure> figures(const AssessmentResult& result)
{
    QVector<Figure> list;
    for (int i = 0; i < result.personCount; ++i) {
        const QString prefix = QStringLiteral("person%1.").arg(result.personIndex[i]);
        for (const auto& f : kPersonFigures)
            list.append({prefix + QLatin1String(f.name), result.persons[i].*(f.member), f.meaning});
    }
    for (const auto& f : kResultFigures)
        list.append({QLatin1String(f.name), result.*(f.member), f.meaning});
    for (int p = 0; p < 2; ++p)
        list.append({QStringLiteral("person%1.churchTax").arg(p), result.churchTaxPerson[p], "Kirchensteuer der Person"});
    return list;
}

namespace {

// The member of a field table by its name; null when the table has none.
template <class Struct, size_t N>
Cents Struct::*memberNamed(const NamedMember<Struct, Cents> (&table)[N], const QStringRef& name)
{
    for (const auto& f : table) {
        if (name == QLatin1String(f.name))
            return f.member;
    }
    return nullptr;
}

} // namespace

FigureRef FigureRef::named(const QString& name)
{
    FigureRef ref;
    const QLatin1String personPrefix("person");
    const int dot = name.indexOf(QLatin1Char('.'));
    if (name.startsWith(personPrefix) && dot == personPrefix.size() + 1) {
        const int person = name.at(dot - 1).digitValue();
        const QStringRef field = name.midRef(dot + 1);
        if (person != 0 && person != 1)
            return ref;
        ref.m_person = person;
        // figures() lists the church tax of both persons last: that name means it.
        if (field == QLatin1String("churchTax"))
            ref.m_kind = Kind::PersonChurchTax;
        else if ((ref.m_personMember = memberNamed(kPersonFigures, field)))
            ref.m_kind = Kind::Person;
        return ref;
    }
    if ((ref.m_resultMember = memberNamed(kResultFigures, name.midRef(0))))
        ref.m_kind = Kind::Result;
    return ref;
}

Cents FigureRef::in(const AssessmentResult& result) const
{
    switch (m_kind) {
    case Kind::Person:
        for (int i = 0; i < result.personCount; ++i) {
            if (result.personIndex[i] == m_person)
                return result.persons[i].*m_personMember;
        }
        return 0;
    case Kind::PersonChurchTax: return result.churchTaxPerson[m_person];
    case Kind::Result: return result.*m_resultMember;
    case Kind::None: break;
    }
    return 0;
}

} // namespace TaxCalc
