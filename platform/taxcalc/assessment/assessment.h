#pragma once

#include "taxcalc/assessment/assessmentresult.h"
#include "taxcalc/assessment/caseinput.h"

// The income-tax assessment of a case under the law of its year: income,
// total income, special expenses, extraordinary burdens, children, taxable
// income, tariff, reductions, surcharges and the balance with what was
// withheld and prepaid.

namespace TaxCalc {

// One assessment. `person` chooses the spouse of an individual assessment
// and is ignored otherwise. The input is normalised first.
AssessmentResult computeAssessment(const CaseInput& input, AssessmentKind kind, int person = 0,
                                   const WhatIf& whatIf = WhatIf());

// All assessments of a case: a couple gets the joint and both individual
// assessments, anyone else the single one (basic tariff, or splitting in the
// year after the spouse's death). Married without the spouse's data is
// computed as single, with a log line.
CaseResult computeCase(const CaseInput& input, const WhatIf& whatIf = WhatIf());

} // namespace TaxCalc
