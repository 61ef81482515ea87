#include "taxcalc/assessment/categorybounds.h"

namespace TaxCalc {

namespace {

const PersonResult* personOf(const AssessmentResult& result, int owner)
{
    for (int i = 0; i < result.personCount; ++i)
        if (result.personIndex[i] == owner)
            return &result.persons[i];
    return nullptr;
}

CategoryBounds threshold(Cents amount)
{
    return CategoryBounds{CategoryBounds::BelowThresholdNoEffect, amount, 0};
}

CategoryBounds limit(Cents amount)
{
    return CategoryBounds{CategoryBounds::AboveLimitNoEffect, 0, amount};
}

// The costs at which 20 % reach a § 35a maximum, halved for an individual
// assessment as the maximum is.
Cents householdLimit(const AssessmentResult& result, const LawAmount& cap, const LawRate& rate)
{
    const Cents costs = mulDiv(cap.value, rate.value.den, rate.value.num, Rounding::Ceil);
    return result.kind == AssessmentKind::Individual ? mulDiv(costs, 1, 2, Rounding::Ceil) : costs;
}

} // namespace

CategoryBounds categoryBounds(const AssessmentResult& result, WhatIfCategory category, int owner)
{
    const CategoryBounds none{CategoryBounds::NoEffect, 0, 0};
    const LawParameters* law = lawFor(result.year);
    if (!result.valid || !law)
        return none;
    const qint64 couples = result.kind == AssessmentKind::Joint ? 2 : 1;
    const PersonResult* person = personOf(result, owner);
    switch (category) {
    case WhatIfCategory::GrossWage:
        return person ? CategoryBounds() : none;
    case WhatIfCategory::WorkExpenses:
        return person ? threshold(person->employeeLumpSum) : none;
    case WhatIfCategory::CivilPensionExpenses:
        return person ? threshold(qMin(law->civilPensionLumpSum.value,
                                       person->civilPension - person->civilPensionAllowance
                                           - person->civilPensionSupplement))
                      : none;
    case WhatIfCategory::Services:
        return person ? threshold(law->servicesExemptionLimit.value) : none;
    case WhatIfCategory::PrivateSales:
        return person ? threshold(law->privateSalesExemptionLimit.value) : none;
    case WhatIfCategory::AgricultureExpenses:
    case WhatIfCategory::BusinessExpenses:
    case WhatIfCategory::SelfEmployedExpenses:
    case WhatIfCategory::RentalExpenses:
        return person ? CategoryBounds{CategoryBounds::WorksOnReduction, 0, 0} : none;
    case WhatIfCategory::PartyDonations: {
        // § 34g up to twice its maximum reduction, then § 10b Abs. 2.
        const Cents forReduction = mulDiv(law->partyDonationReductionCap.value * couples,
                                          law->partyDonationRate.value.den, law->partyDonationRate.value.num,
                                          Rounding::Floor);
        return limit(forReduction + law->partyDonationsCap.value * couples);
    }
    case WhatIfCategory::Donations:
        return limit(result.donationsCap);
    case WhatIfCategory::PensionContributions:
        return limit(result.pensionCap);
    case WhatIfCategory::OtherInsurance:
        return limit(qMax<Cents>(0, result.insuranceCap - result.basicInsurance));
    case WhatIfCategory::BurdensWithOwnShare:
        // The own share the first euro of burdens would meet.
        return threshold(reasonableBurden(*law, result.totalIncome, result.childCount,
                                          result.tariff == TariffKind::Splitting));
    case WhatIfCategory::Childcare:
        if (result.childcareCap == 0)
            return none;
        return limit(mulDiv(result.childcareCap, law->childcareShare.value.den, law->childcareShare.value.num,
                            Rounding::Ceil));
    case WhatIfCategory::HouseholdServices:
        return limit(householdLimit(result, law->householdServicesCap, law->householdRate));
    case WhatIfCategory::Craftsmen:
        return limit(householdLimit(result, law->craftsmenCap, law->householdRate));
    case WhatIfCategory::Minijobs:
        return limit(householdLimit(result, law->minijobCap, law->householdRate));
    }
    return none;
}

bool addDelta(WhatIf& whatIf, WhatIfCategory category, int owner, Cents delta)
{
    PersonDeltas& p = whatIf.person[owner == 1 ? 1 : 0];
    Cents* target = nullptr;
    switch (category) {
    case WhatIfCategory::GrossWage: target = &p.grossWage; break;
    case WhatIfCategory::WorkExpenses: target = &p.workExpenses; break;
    case WhatIfCategory::CivilPensionExpenses: target = &p.civilPensionExpenses; break;
    case WhatIfCategory::Services: target = &p.services; break;
    case WhatIfCategory::PrivateSales: target = &p.privateSales; break;
    case WhatIfCategory::AgricultureExpenses: target = &p.agricultureExpenses; break;
    case WhatIfCategory::BusinessExpenses: target = &p.businessExpenses; break;
    case WhatIfCategory::SelfEmployedExpenses: target = &p.selfEmployedExpenses; break;
    case WhatIfCategory::RentalExpenses: target = &p.rentalExpenses; break;
    case WhatIfCategory::PartyDonations: target = &whatIf.partyDonations; break;
    case WhatIfCategory::Donations: target = &whatIf.donations; break;
    case WhatIfCategory::PensionContributions: target = &whatIf.pensionContributions; break;
    case WhatIfCategory::OtherInsurance: target = &whatIf.otherInsurance; break;
    case WhatIfCategory::BurdensWithOwnShare: target = &whatIf.burdensWithOwnShare; break;
    case WhatIfCategory::Childcare: target = &whatIf.childcare; break;
    case WhatIfCategory::HouseholdServices: target = &whatIf.householdServices; break;
    case WhatIfCategory::Craftsmen: target = &whatIf.craftsmen; break;
    case WhatIfCategory::Minijobs: target = &whatIf.minijobs; break;
    }
    if (!target)
        return false;
    *target = clampAmount(*target + delta);
    return true;
}

} // namespace TaxCalc
