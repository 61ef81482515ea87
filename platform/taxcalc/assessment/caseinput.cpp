#include "taxcalc/assessment/caseinput.h"

#include "taxcalc/namedmember.h"

#include "base/log/vnlog.h"

namespace TaxCalc {

namespace {

const NamedMember<PersonInput, Cents> kPersonAmounts[] = {
    {"grossWage", &PersonInput::grossWage},
    {"extraordinaryWage", &PersonInput::extraordinaryWage},
    {"civilServantWage", &PersonInput::civilServantWage},
    {"progressionForeignIncome", &PersonInput::progressionForeignIncome},
    {"extraordinaryProfit", &PersonInput::extraordinaryProfit},
    {"tradeTaxBaseAmount", &PersonInput::tradeTaxBaseAmount},
    {"tradeTaxPaid", &PersonInput::tradeTaxPaid},
    {"capitalIncomeWithheld", &PersonInput::capitalIncomeWithheld},
    {"capitalAllowanceUsed", &PersonInput::capitalAllowanceUsed},
    {"capitalIncomeNotWithheld", &PersonInput::capitalIncomeNotWithheld},
    {"capitalForeignTax", &PersonInput::capitalForeignTax},
    {"capitalTaxWithheld", &PersonInput::capitalTaxWithheld},
    {"capitalSolidarityWithheld", &PersonInput::capitalSolidarityWithheld},
    {"capitalChurchTaxWithheld", &PersonInput::capitalChurchTaxWithheld},
    {"statutoryPensionAdjustment", &PersonInput::statutoryPensionAdjustment},
    {"maintenanceReceived", &PersonInput::maintenanceReceived},
    {"healthInsuranceNoSickPay", &PersonInput::healthInsuranceNoSickPay},
    {"ownTrainingCosts", &PersonInput::ownTrainingCosts},
    {"maintenancePaid", &PersonInput::maintenancePaid},
    {"maintenanceRecipientInsurance", &PersonInput::maintenanceRecipientInsurance},
    {"pensionPaymentsMade", &PersonInput::pensionPaymentsMade},
    {"civilPension", &PersonInput::civilPension},
    {"civilPensionBase", &PersonInput::civilPensionBase},
    {"otherWorkExpenses", &PersonInput::otherWorkExpenses},
    {"civilPensionExpenses", &PersonInput::civilPensionExpenses},
    {"progressionIncome", &PersonInput::progressionIncome},
    {"agricultureProfit", &PersonInput::agricultureProfit},
    {"businessProfit", &PersonInput::businessProfit},
    {"selfEmployedProfit", &PersonInput::selfEmployedProfit},
    {"statutoryPension", &PersonInput::statutoryPension},
    {"pensionTaxFreeAmount", &PersonInput::pensionTaxFreeAmount},
    {"otherPensionsTaxable", &PersonInput::otherPensionsTaxable},
    {"pensionIncomeExpenses", &PersonInput::pensionIncomeExpenses},
    {"servicesIncome", &PersonInput::servicesIncome},
    {"privateSalesGain", &PersonInput::privateSalesGain},
    {"lossCarryForward", &PersonInput::lossCarryForward},
    {"pensionContribEmployee", &PersonInput::pensionContribEmployee},
    {"pensionContribEmployer", &PersonInput::pensionContribEmployer},
    {"pensionContribOther", &PersonInput::pensionContribOther},
    {"ruerupContrib", &PersonInput::ruerupContrib},
    {"healthInsurance", &PersonInput::healthInsurance},
    {"careInsurance", &PersonInput::careInsurance},
    {"privateHealthBasic", &PersonInput::privateHealthBasic},
    {"healthRefunds", &PersonInput::healthRefunds},
    {"unemploymentInsurance", &PersonInput::unemploymentInsurance},
    {"otherInsurance", &PersonInput::otherInsurance},
    {"churchTaxPaidOther", &PersonInput::churchTaxPaidOther},
    {"churchTaxRefunded", &PersonInput::churchTaxRefunded},
    {"donations", &PersonInput::donations},
    {"partyDonations", &PersonInput::partyDonations},
    {"voterAssociationDonations", &PersonInput::voterAssociationDonations},
    {"withheldWageTax", &PersonInput::withheldWageTax},
    {"withheldSolidarity", &PersonInput::withheldSolidarity},
    {"withheldChurchTax", &PersonInput::withheldChurchTax},
    {"prepaidIncomeTax", &PersonInput::prepaidIncomeTax},
    {"prepaidSolidarity", &PersonInput::prepaidSolidarity},
    {"prepaidChurchTax", &PersonInput::prepaidChurchTax},
};

const NamedMember<PersonDeltas, Cents> kDeltaAmounts[] = {
    {"grossWage", &PersonDeltas::grossWage},
    {"workExpenses", &PersonDeltas::workExpenses},
    {"civilPensionExpenses", &PersonDeltas::civilPensionExpenses},
    {"agricultureExpenses", &PersonDeltas::agricultureExpenses},
    {"businessExpenses", &PersonDeltas::businessExpenses},
    {"selfEmployedExpenses", &PersonDeltas::selfEmployedExpenses},
    {"rentalExpenses", &PersonDeltas::rentalExpenses},
    {"privateSales", &PersonDeltas::privateSales},
    {"services", &PersonDeltas::services},
};

void clampAmountField(Cents& value, const QString& name, QVector<CappedAmount>* capped)
{
    const Cents clamped = clampAmount(value);
    if (clamped != value) {
        vn_logWarning(QStringLiteral("Betrag ausserhalb des Rechenbereichs begrenzt: %1").arg(name));
        if (capped)
            capped->append({name, value});
        value = clamped;
    }
}

void clampCount(int& value, int low, int high, const QString& name)
{
    const int clamped = qBound(low, value, high);
    if (clamped != value) {
        vn_logWarning(QStringLiteral("Angabe ausserhalb des Bereichs %1 bis %2 begrenzt: %3").arg(low).arg(high).arg(name));
        value = clamped;
    }
}

void normalizePerson(PersonInput& p, const QString& prefix, QVector<CappedAmount>* capped)
{
    for (const auto& field : kPersonAmounts)
        clampAmountField(p.*(field.member), prefix + QLatin1String(field.name), capped);
    clampAmountField(p.commute.publicTransportCosts, prefix + QStringLiteral("commute.publicTransportCosts"), capped);
    clampCount(p.commute.kilometres, 0, 10000, prefix + QStringLiteral("commute.kilometres"));
    clampCount(p.commute.days, 0, 366, prefix + QStringLiteral("commute.days"));
    clampCount(p.civilPensionMonths, 0, 12, prefix + QStringLiteral("civilPensionMonths"));
    clampCount(p.disabilityDegree, 0, 100, prefix + QStringLiteral("disabilityDegree"));
    clampCount(p.nursingCases, 0, 100, prefix + QStringLiteral("nursingCases"));
    clampCount(p.nursingSharedWith, 0, 100, prefix + QStringLiteral("nursingSharedWith"));
    for (int i = 0; i < p.rentalObjects.size(); ++i) {
        const QString object = prefix + QStringLiteral("rentalObjects[%1].").arg(i);
        clampAmountField(p.rentalObjects[i].receipts, object + QStringLiteral("receipts"), capped);
        clampAmountField(p.rentalObjects[i].expenses, object + QStringLiteral("expenses"), capped);
    }
}

} // namespace

quint16 ChildInput::monthRange(int first, int last)
{
    first = qMax(first, 1);
    last = qMin(last, 12);
    return last < first ? 0 : quint16(((1u << (last - first + 1)) - 1) << (first - 1));
}

int ChildInput::monthCount(quint16 mask)
{
    int count = 0;
    for (int month = 0; month < 12; ++month)
        count += (mask >> month) & 1;
    return count;
}

QDate ageCompletedOn(const QDate& birth, int years)
{
    // From the day before: born on 29 February or 1 March, the years end on
    // the last day of February.
    return birth.addDays(-1).addYears(years);
}

CaseInput normalizedInput(const CaseInput& input, QVector<CappedAmount>* capped)
{
    CaseInput in = input;
    for (int p = 0; p < 2; ++p)
        normalizePerson(in.persons[p], QStringLiteral("person%1.").arg(p), capped);
    for (int c = 0; c < in.children.size(); ++c) {
        ChildInput& child = in.children[c];
        const QString prefix = QStringLiteral("children[%1].").arg(c);
        clampAmountField(child.childcareCosts, prefix + QStringLiteral("childcareCosts"), capped);
        clampAmountField(child.schoolFees, prefix + QStringLiteral("schoolFees"), capped);
        int mask = child.monthMask;
        clampCount(mask, 0, ChildInput::kWholeYear, prefix + QStringLiteral("monthMask"));
        child.monthMask = quint16(mask);
        clampCount(child.singleParentMonths, 0, 12, prefix + QStringLiteral("singleParentMonths"));
        clampCount(child.educationMonths, 0, 12, prefix + QStringLiteral("educationMonths"));
        clampCount(child.disabilityDegree, 0, 100, prefix + QStringLiteral("disabilityDegree"));
    }
    for (int s = 0; s < in.supported.size(); ++s) {
        SupportedPersonInput& person = in.supported[s];
        const QString prefix = QStringLiteral("supported[%1].").arg(s);
        clampAmountField(person.costs, prefix + QStringLiteral("costs"), capped);
        clampAmountField(person.basicInsurance, prefix + QStringLiteral("basicInsurance"), capped);
        clampAmountField(person.ownIncome, prefix + QStringLiteral("ownIncome"), capped);
        clampCount(person.months, 0, 12, prefix + QStringLiteral("months"));
    }
    clampAmountField(in.burdensWithOwnShare, QStringLiteral("burdensWithOwnShare"), capped);
    clampAmountField(in.minijobCosts, QStringLiteral("minijobCosts"), capped);
    clampAmountField(in.householdServiceCosts, QStringLiteral("householdServiceCosts"), capped);
    clampAmountField(in.craftsmenCosts, QStringLiteral("craftsmenCosts"), capped);
    return in;
}

WhatIf normalizedWhatIf(const WhatIf& whatIf, QVector<CappedAmount>* capped)
{
    WhatIf w = whatIf;
    for (int p = 0; p < 2; ++p)
        for (const auto& field : kDeltaAmounts)
            clampAmountField(w.person[p].*(field.member), QStringLiteral("delta.person%1.%2").arg(p).arg(QLatin1String(field.name)), capped);
    Cents* household[] = {&w.pensionContributions, &w.otherInsurance, &w.childcare, &w.donations, &w.partyDonations,
                          &w.burdensWithOwnShare, &w.minijobs, &w.householdServices, &w.craftsmen};
    for (Cents* amount : household)
        clampAmountField(*amount, QStringLiteral("delta.household"), capped);
    return w;
}

} // namespace TaxCalc
