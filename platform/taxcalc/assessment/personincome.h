#pragma once

#include "taxcalc/assessment/assessmentresult.h"
#include "taxcalc/assessment/caseinput.h"
#include "taxcalc/law/lawparameters.h"

namespace TaxCalc {

// The income of one person by kind (§§ 13 to 23, without capital income),
// the sum of income and the progression income of § 32b.
PersonResult computePersonIncome(const LawParameters& law, const PersonInput& person, const PersonDeltas& delta);

// The age relief of § 24a with its base, once the Günstigerprüfung of
// § 32d Abs. 6 has placed the capital income (`capitalIncome` at the tariff).
void computeAgeRelief(const LawParameters& law, const PersonInput& person, PersonResult& result);

// Whether § 24a applies in the year, and the calendar year after the 64th
// birthday that selects the share and the maximum.
bool ageReliefApplies(const QDate& birthDate, int year, int* firstYear);

} // namespace TaxCalc
