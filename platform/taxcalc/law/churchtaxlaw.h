#pragma once

#include "taxcalc/law/federalstate.h"
#include "taxcalc/money/cents.h"

// What the states' church-tax laws and the churches' resolutions add to the
// church tax of § 51a EStG: the capping (Kappung) at a share of the taxable
// income and the besonderes Kirchgeld of a spouse whose partner belongs to
// no church. Our table, the same in 2017 and 2018.

namespace TaxCalc {

struct ChurchTaxStateLaw
{
    // Kappung: the church tax at most this share of the taxable income
    // (§ 51a Abs. 2 EStG); 0/1 where the state has none.
    Rate capRate;
    // true: the tax office caps by itself; false: only on application.
    bool capAutomatic = false;
    // The protestant and catholic churches levy the besonderes Kirchgeld.
    bool specialLevy = false;
};

const ChurchTaxStateLaw& churchTaxStateLaw(FederalState state);

// The besonderes Kirchgeld by the scale on the spouses' joint taxable income
// (§ 51a Abs. 2 EStG): 0 below 30,000 euros, 96 to 3,600 euros above.
Cents specialChurchLevy(Cents jointTaxableIncome);

} // namespace TaxCalc
