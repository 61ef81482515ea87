#include "taxcalc/assessment/capitalincome.h"

namespace TaxCalc {

bool takesWithheldCapitalIncome(const PersonInput& person, bool all)
{
    return all || person.capitalWithholdingReview;
}

void capitalShares(const LawParameters& law, const PersonInput* const persons[], int count, bool joint, bool allWithheld,
                   CapitalShare shares[])
{
    Cents available[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        const PersonInput& p = *persons[i];
        const bool withheld = takesWithheldCapitalIncome(p, allWithheld);
        shares[i] = CapitalShare();
        shares[i].considered = qMax<Cents>(0, p.capitalIncomeNotWithheld) + (withheld ? qMax<Cents>(0, p.capitalIncomeWithheld) : 0);
        available[i] = law.saverAllowance.value - (withheld ? 0 : qMax<Cents>(0, p.capitalAllowanceUsed));
    }
    if (joint && count == 2) {
        // A bank may have used more than one half of the spouses' allowance.
        for (int i = 0; i < 2; ++i)
            if (available[i] < 0)
                available[1 - i] += available[i];
    }
    Cents left[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        available[i] = qMax<Cents>(0, available[i]);
        shares[i].allowance = qMin(shares[i].considered, available[i]);
        left[i] = available[i] - shares[i].allowance;
    }
    if (joint && count == 2) {
        for (int i = 0; i < 2; ++i) {
            CapitalShare& other = shares[1 - i];
            other.allowance += qMin(left[i], other.considered - other.allowance);
        }
    }
    for (int i = 0; i < count; ++i)
        shares[i].taxable = shares[i].considered - shares[i].allowance;
}

Cents flatCapitalTax(const LawParameters& law, Cents taxable, Cents foreignTax, Rate churchRate, Cents* foreignCredited)
{
    const Rate rate = law.flatTaxRate.value;
    const Cents credited = qBound<Cents>(0, foreignTax, applyRate(qMax<Cents>(0, taxable), rate, Rounding::Floor));
    if (foreignCredited)
        *foreignCredited = credited;
    if (taxable <= 0)
        return 0;
    // T = (e * r - q) / (1 + r * k), in whole fractions.
    const qint64 numerator = (taxable * rate.num - credited * rate.den) * churchRate.den;
    const qint64 denominator = rate.den * churchRate.den + rate.num * churchRate.num;
    return floorDivide(numerator, denominator);
}

} // namespace TaxCalc
