#pragma once

#include "taxcalc/assessment/assessmentresult.h"
#include "taxcalc/assessment/caseinput.h"

// What-if categories of a case (the tax slider's rows): the delta a category
// takes, and the threshold or limit beyond which a change of its amount has
// no effect in an assessment.

namespace TaxCalc {

// The codes the computation objects pass around.
enum class WhatIfCategory {
    GrossWage = 0,
    WorkExpenses = 1,
    CivilPensionExpenses = 2,
    Services = 3,
    PrivateSales = 4,
    PartyDonations = 7,
    Donations = 9,
    PensionContributions = 11,
    OtherInsurance = 12,
    BurdensWithOwnShare = 13,
    BusinessExpenses = 30,
    AgricultureExpenses = 31,
    SelfEmployedExpenses = 32,
    RentalExpenses = 33,
    Childcare = 41,
    HouseholdServices = 50,
    Craftsmen = 51,
    Minijobs = 52
};

struct CategoryBounds
{
    enum Flag : unsigned {
        BelowThresholdNoEffect = 1, // amounts up to `threshold` change nothing
        AboveLimitNoEffect = 2,     // amounts beyond `limit` change nothing
        WorksOnReduction = 4,       // the delta is an expense lowering the shown income
        NoEffect = 16               // the category cannot change this assessment
    };
    unsigned flags = 0;
    Cents threshold = 0;
    Cents limit = 0;
};

// Owner: 0 taxpayer, 1 spouse, 2 the household (joint rows).
CategoryBounds categoryBounds(const AssessmentResult& result, WhatIfCategory category, int owner);

// Adds a change to the delta of a category (an owner of 2 for household
// rows; person rows with owner 2 go to the taxpayer). Unknown codes are
// ignored and false returned.
bool addDelta(WhatIf& whatIf, WhatIfCategory category, int owner, Cents delta);

} // namespace TaxCalc
