#pragma once

#include "taxcalc/assessment/caseinput.h"
#include "taxcalc/law/lawparameters.h"

// Capital income in an assessment: what of each person's income it takes,
// the Sparer-Pauschbetrag (§ 20 Abs. 9 EStG) and the tax at the special
// rate (§ 32d Abs. 1, 5 EStG).

namespace TaxCalc {

struct CapitalShare
{
    Cents considered = 0;  // the income the assessment takes
    Cents allowance = 0;   // Sparer-Pauschbetrag deducted from it
    Cents taxable = 0;
};

// Income taxed at source enters the assessment only on the review of § 32d
// Abs. 4 or with the Günstigerprüfung (Abs. 6: `all`); the rest always (Abs. 3).
bool takesWithheldCapitalIncome(const PersonInput& person, bool all);

// § 20 Abs. 9: each person's allowance, less what the banks used of it
// where the income taxed at source stays outside; in a joint assessment
// (Satz 2, 3) the spouses' allowances are one, and what one cannot use
// goes to the other.
void capitalShares(const LawParameters& law, const PersonInput* const persons[], int count, bool joint, bool allWithheld,
                   CapitalShare shares[]);

// § 32d Abs. 1 Satz 1 to 3 and Abs. 5: 25 % of the taxable capital income,
// less the foreign tax (at most 25 % of that income), reduced by a quarter
// of its own church tax for a church member: (e - 4q) / (4 + k). Fractions
// of a cent dropped.
Cents flatCapitalTax(const LawParameters& law, Cents taxable, Cents foreignTax, Rate churchRate,
                     Cents* foreignCredited);

} // namespace TaxCalc
