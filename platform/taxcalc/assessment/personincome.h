#pragma once

#include "taxcalc/assessment/assessmentresult.h"
#include "taxcalc/assessment/caseinput.h"
#include "taxcalc/law/lawparameters.h"

namespace TaxCalc {

// The income of one person by kind (§§ 13 to 23), the sum of income, the
// age relief of § 24a and the progression income of § 32b.
PersonResult computePersonIncome(const LawParameters& law, const PersonInput& person, const PersonDeltas& delta);

// Whether § 24a applies in the year, and the calendar year after the 64th
// birthday that selects the share and the maximum.
bool ageReliefApplies(const QDate& birthDate, int year, int* firstYear);

} // namespace TaxCalc
