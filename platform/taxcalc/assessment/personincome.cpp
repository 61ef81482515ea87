#include "taxcalc/assessment/personincome.h"

namespace TaxCalc {

namespace {

Cents nonNegative(Cents amount)
{
    return qMax<Cents>(0, amount);
}

void computeWages(const LawParameters& law, const PersonInput& in, const PersonDeltas& delta, PersonResult& r)
{
    r.grossWage = nonNegative(in.grossWage + delta.grossWage);
    r.extraordinaryWage = nonNegative(in.extraordinaryWage);
    // § 9 Abs. 1 Satz 3 Nr. 4: full kilometres times days; the cap does not
    // bind a journey by one's own or a provided car. § 9 Abs. 2 Satz 2:
    // higher costs of public transport are deducted instead.
    Cents distance = Cents(qMax(0, in.commute.kilometres)) * qMax(0, in.commute.days) * law.commutingPerKm.value;
    if (!in.commute.byOwnOrProvidedCar)
        distance = qMin(distance, law.commutingCap.value);
    r.commutingAllowance = qMax(distance, nonNegative(in.commute.publicTransportCosts));
    r.workExpenses = nonNegative(r.commutingAllowance + in.otherWorkExpenses + delta.workExpenses);
    const Cents receipts = r.grossWage + r.extraordinaryWage;
    r.employeeLumpSum = qMin(law.employeeLumpSum.value, receipts);
    r.workExpensesDeducted = qMax(r.workExpenses, r.employeeLumpSum);
    r.wageIncome = receipts - r.workExpensesDeducted;
    // § 34: the expenses come off the ordinary wage first; what it cannot
    // carry lowers the extraordinary part.
    r.extraordinaryIncome = qBound<Cents>(0, r.extraordinaryWage - nonNegative(r.workExpensesDeducted - r.grossWage),
                                          nonNegative(r.wageIncome));
}

void computeCivilPension(const LawParameters& law, const PersonInput& in, const PersonDeltas& delta, PersonResult& r)
{
    r.civilPension = nonNegative(in.civilPension);
    r.civilPensionExpenses = nonNegative(in.civilPensionExpenses + delta.civilPensionExpenses);
    const int months = qBound(0, in.civilPensionMonths, 12);
    if (r.civilPension > 0 && months > 0) {
        // § 19 Abs. 2 Satz 3: share of the yearly basis (Satz 4; without it
        // the pension paid, to a year), at most the maximum, plus the
        // supplement; Satz 12: both lose a twelfth for each month without pension.
        const int startYear = in.civilPensionStartYear > 0 ? in.civilPensionStartYear : law.year;
        const CohortRow row = civilPensionAllowanceRow(startYear);
        const Cents base = in.civilPensionBase > 0 ? in.civilPensionBase
                                                   : mulDiv(r.civilPension, 12, months, Rounding::Floor);
        const Cents yearly = qMin(applyRate(base, row.share, Rounding::Ceil), row.maximum);
        r.civilPensionAllowance = qMin(mulDiv(yearly, months, 12, Rounding::Ceil), r.civilPension);
        r.civilPensionSupplement = qMin(mulDiv(row.supplement, months, 12, Rounding::Ceil),
                                        r.civilPension - r.civilPensionAllowance);
    }
    // § 9a Satz 2: the lump sum at most the pension less the allowances.
    const Cents afterAllowances = r.civilPension - r.civilPensionAllowance - r.civilPensionSupplement;
    const Cents lumpSum = qMin(law.civilPensionLumpSum.value, afterAllowances);
    r.civilPensionExpensesDeducted = qMax(r.civilPensionExpenses, lumpSum);
    r.civilPensionIncome = afterAllowances - r.civilPensionExpensesDeducted;
}

void computeProfitsAndRental(const PersonInput& in, const PersonDeltas& delta, PersonResult& r)
{
    r.agricultureIncome = in.agricultureProfit - delta.agricultureExpenses;
    r.businessIncome = in.businessProfit - delta.businessExpenses;
    r.selfEmployedIncome = in.selfEmployedProfit - delta.selfEmployedExpenses;
    // § 34: within what the profits hold.
    r.extraordinaryIncome += qBound<Cents>(0, in.extraordinaryProfit,
                                           nonNegative(r.agricultureIncome + r.businessIncome + r.selfEmployedIncome));
    r.rentalIncome = -delta.rentalExpenses;
    for (const RentalObject& object : in.rentalObjects) {
        r.rentalIncome += object.receipts - object.expenses;
        r.rentalLargerSide += qMax(qAbs(object.receipts), qAbs(object.expenses));
    }
}

void computeOtherIncome(const LawParameters& law, const PersonInput& in, const PersonDeltas& delta, PersonResult& r)
{
    r.statutoryPension = nonNegative(in.statutoryPension);
    if (r.statutoryPension > 0) {
        // Satz 3 Buchstabe a Doppelbuchstabe aa Sätze 5 to 7: the tax-free
        // part is the pension less its taxable share, fixed on the amount of
        // the year after the start; the regular increases since then
        // (Rentenanpassungsbetrag) are taxable in full.
        r.pensionAdjustment = qBound<Cents>(0, in.statutoryPensionAdjustment, r.statutoryPension);
        const Cents fixedOn = r.statutoryPension - r.pensionAdjustment;
        const int startYear = in.statutoryPensionStartYear > 0 ? in.statutoryPensionStartYear : law.year;
        const Cents share = applyRate(fixedOn, statutoryPensionTaxableShare(startYear), Rounding::Floor);
        r.pensionTaxFreePart = in.pensionTaxFreeAmount > 0 ? qMin(in.pensionTaxFreeAmount, r.statutoryPension)
                                                           : fixedOn - share;
    }
    r.maintenanceReceived = nonNegative(in.maintenanceReceived);
    const Cents annuities = r.statutoryPension - r.pensionTaxFreePart + nonNegative(in.otherPensionsTaxable);
    r.pensionTaxablePart = annuities + r.maintenanceReceived;
    // § 9a Satz 1 Nr. 3 (Nr. 1, 1a and 5 of § 22 together) and Satz 2: the
    // lump sum at most the taxable part.
    const Cents expenses = nonNegative(in.pensionIncomeExpenses);
    const Cents lumpSum = qMin(law.otherIncomeLumpSum.value, r.pensionTaxablePart);
    r.pensionIncomeExpensesDeducted = qMax(expenses, lumpSum);
    r.pensionIncome = r.pensionTaxablePart - r.pensionIncomeExpensesDeducted;
    // The Nr. 1a income alone (§ 24a counts it, not the annuities): the
    // expenses entered are the annuities'; the lump sum comes off the
    // annuities first and only its rest off the maintenance.
    const Cents lumpSumOnMaintenance = lumpSum > expenses ? nonNegative(lumpSum - annuities) : 0;
    r.maintenanceIncome = r.maintenanceReceived - lumpSumOnMaintenance;

    // Exemption limits: below them nothing is taxed, from them everything;
    // losses of these kinds offset nothing else.
    r.servicesNet = in.servicesIncome + delta.services;
    r.servicesTaxable = r.servicesNet >= law.servicesExemptionLimit.value ? r.servicesNet : 0;
    r.privateSalesNet = in.privateSalesGain + delta.privateSales;
    r.privateSalesTaxable = r.privateSalesNet >= law.privateSalesExemptionLimit.value ? r.privateSalesNet : 0;
    r.otherIncome = r.pensionIncome + r.servicesTaxable + r.privateSalesTaxable;
}

void computeProgression(const LawParameters& law, const PersonInput& in, PersonResult& r)
{
    // § 32b Abs. 2 Satz 1 Nr. 1 Buchstabe b: benefits less the part of the
    // employee lump sum the wage did not use (none when actual expenses were
    // deducted).
    Cents progression = in.progressionIncome;
    if (progression > 0 && r.workExpenses <= r.employeeLumpSum) {
        const Cents unused = law.employeeLumpSum.value - r.employeeLumpSum;
        progression -= qMin(progression, unused);
    }
    // Nr. 3: foreign income a treaty exempts, as it is.
    r.progressionIncome = progression + in.progressionForeignIncome;
}

} // namespace

bool ageReliefApplies(const QDate& birthDate, int year, int* firstYear)
{
    if (!birthDate.isValid())
        return false;
    *firstYear = ageCompletedOn(birthDate, 64).year() + 1;
    return *firstYear <= year;
}

void computeAgeRelief(const LawParameters& law, const PersonInput& in, PersonResult& r)
{
    int firstYear = 0;
    if (!ageReliefApplies(in.birthDate, law.year, &firstYear))
        return;
    // § 24a Satz 1: the wage and the positive sum of the income that is not
    // wage; Satz 2 leaves out the civil-servant pensions (§ 19 Abs. 2) and
    // the life annuities of § 22 Nr. 1 Satz 3 Buchstabe a, nothing else of
    // the income here: capital income at the tariff and § 22 Nr. 1a count.
    const CohortRow row = ageReliefRow(firstYear);
    const Cents others = r.agricultureIncome + r.businessIncome + r.selfEmployedIncome + r.capitalIncome
                         + r.rentalIncome + r.maintenanceIncome + r.servicesTaxable + r.privateSalesTaxable;
    r.ageReliefBase = r.grossWage + r.extraordinaryWage + nonNegative(others);
    r.ageRelief = qMin(applyRate(r.ageReliefBase, row.share, Rounding::Ceil), row.maximum);
    r.ageReliefOnWages = qMin(r.ageRelief, applyRate(r.grossWage + r.extraordinaryWage, row.share, Rounding::Ceil));
}

PersonResult computePersonIncome(const LawParameters& law, const PersonInput& person, const PersonDeltas& delta)
{
    PersonResult r;
    computeWages(law, person, delta, r);
    computeCivilPension(law, person, delta, r);
    r.employmentIncome = r.wageIncome + r.civilPensionIncome;
    computeProfitsAndRental(person, delta, r);
    computeOtherIncome(law, person, delta, r);
    r.sumOfIncome = r.employmentIncome + r.agricultureIncome + r.businessIncome + r.selfEmployedIncome
                    + r.rentalIncome + r.otherIncome;
    computeProgression(law, person, r);
    return r;
}

} // namespace TaxCalc
