#include "taxcalc/business/tradetaxreturn.h"

namespace TaxCalc {

namespace {

constexpr Rate kBaseRate{35, 1000};  // § 11 Abs. 2 GewStG
constexpr Cents kRoundingStep = euros(100);

} // namespace

TradeTaxResult computeTradeTax(const TradeTaxInput& input)
{
    TradeTaxResult result;
    const Cents earnings = clampAmount(input.profit) + clampAmount(input.additions) - clampAmount(input.reductions);
    result.earnings = floorDivide(earnings, kRoundingStep) * kRoundingStep;
    result.allowance = qBound(Cents(0), result.earnings, kTradeTaxAllowance);
    result.taxableEarnings = qMax(Cents(0), result.earnings - result.allowance);
    result.baseAmount = applyRate(result.taxableEarnings, kBaseRate, Rounding::Floor);
    result.multiplierValid = input.multiplierPercent >= kLowestMultiplierPercent;
    if (!result.multiplierValid)
        return result;
    result.tax = mulDiv(result.baseAmount, input.multiplierPercent, 100, Rounding::Floor);
    result.difference = result.tax - clampAmount(input.prepayments);
    return result;
}

} // namespace TaxCalc
