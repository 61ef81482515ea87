#pragma once

#include "taxcalc/money/cents.h"

namespace TaxCalc {

// The annual VAT return of 2017 (§ 18 Abs. 3 UStG), as far as the program
// asks for it: taxable turnovers at the standard and the reduced rate, the
// deductible input tax and the advance payments of the year.
struct VatInput
{
    // Net turnovers (assessment bases) in whole euros, as the return asks
    // for them; a correction may be negative.
    qint64 turnoverStandardEuros = 0;
    qint64 turnoverReducedEuros = 0;
    Cents inputTax = 0;         // deductible input tax (§ 15 UStG)
    Cents advancePayments = 0;  // the advance payments due for the year (§ 18 Abs. 1 UStG)
};

struct VatResult
{
    Cents taxStandard = 0;  // 19 % of the standard-rate turnovers (§ 12 Abs. 1 UStG)
    Cents taxReduced = 0;   // 7 % of the reduced-rate turnovers (§ 12 Abs. 2 UStG)
    Cents outputTax = 0;    // both together
    Cents remaining = 0;    // output tax less input tax (§ 16 Abs. 2 UStG)
    // Remaining tax less the advance payments (§ 18 Abs. 4 UStG): positive
    // when a payment is due, negative for a refund.
    Cents balance = 0;
};

// Every amount is exact: the rates of whole euros give whole cents.
// Inputs are held within ±10^10 euros (clampAmount).
VatResult computeVat(const VatInput& input);

} // namespace TaxCalc
