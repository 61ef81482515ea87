#pragma once

#include "taxcalc/money/cents.h"

namespace TaxCalc {

// The trade-tax return of 2017 of a sole proprietor or a partnership (the
// allowance of § 11 Abs. 1 Satz 3 Nr. 1 GewStG applies to both).
struct TradeTaxInput
{
    Cents profit = 0;      // profit from the business (§ 7 GewStG); a loss is negative
    Cents additions = 0;   // additions (§ 8 GewStG), as entered
    Cents reductions = 0;  // reductions (§ 9 GewStG), as entered
    // The municipality's multiplier in percent (§ 16 Abs. 1 GewStG); at
    // least 200 (§ 16 Abs. 4 Satz 2 GewStG), else no tax is computed.
    int multiplierPercent = 0;
    Cents prepayments = 0; // prepayments of the year (§ 19 GewStG)
};

struct TradeTaxResult
{
    // Profit plus additions less reductions, rounded down to full 100
    // euros (§ 11 Abs. 1 Satz 3 GewStG).
    Cents earnings = 0;
    Cents allowance = 0;          // the part of the 24,500 euros used (§ 11 Abs. 1 Satz 3 Nr. 1 GewStG)
    Cents taxableEarnings = 0;    // earnings less the allowance, not below 0
    Cents baseAmount = 0;         // 3.5 % of it (§ 11 Abs. 2 GewStG)
    // Whether the multiplier is one the law allows; without it there is no
    // tax to show (tax and difference stay 0 and mean nothing).
    bool multiplierValid = false;
    // Base amount times the multiplier (§ 16 Abs. 1 GewStG), to the cent,
    // fractions of a cent dropped.
    Cents tax = 0;
    // Tax less prepayments: positive a final payment (§ 20 Abs. 2 GewStG),
    // negative a refund (§ 20 Abs. 3 GewStG).
    Cents difference = 0;
};

constexpr int kLowestMultiplierPercent = 200;  // § 16 Abs. 4 Satz 2 GewStG
constexpr Cents kTradeTaxAllowance = euros(24500);

TradeTaxResult computeTradeTax(const TradeTaxInput& input);

} // namespace TaxCalc
