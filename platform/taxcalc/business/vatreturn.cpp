#include "taxcalc/business/vatreturn.h"

namespace TaxCalc {

namespace {

constexpr Rate kStandardRate{19, 100};  // § 12 Abs. 1 UStG
constexpr Rate kReducedRate{7, 100};    // § 12 Abs. 2 UStG

} // namespace

VatResult computeVat(const VatInput& input)
{
    VatResult result;
    const Cents standardBase = clampAmount(euros(qBound(-kMaxInputCents / 100, input.turnoverStandardEuros, kMaxInputCents / 100)));
    const Cents reducedBase = clampAmount(euros(qBound(-kMaxInputCents / 100, input.turnoverReducedEuros, kMaxInputCents / 100)));
    result.taxStandard = applyRate(standardBase, kStandardRate, Rounding::Floor);
    result.taxReduced = applyRate(reducedBase, kReducedRate, Rounding::Floor);
    result.outputTax = result.taxStandard + result.taxReduced;
    result.remaining = result.outputTax - clampAmount(input.inputTax);
    result.balance = result.remaining - clampAmount(input.advancePayments);
    return result;
}

} // namespace TaxCalc
