#pragma once

#include "taxcalc/money/cents.h"

#include <QVector>

// The figures of the income-tax law of one assessment year, each with the
// provision it comes from. One table per year (2017, and 2018 for the
// next-year computation); lawFor() gives null for any other year.

namespace TaxCalc {

struct LawAmount
{
    Cents value = 0;
    const char* source = "";
};

struct LawRate
{
    Rate value;
    const char* source = "";
};

struct LawParameters
{
    int year = 0;

    // Tariff, § 32a Abs. 1: zone ends in whole euros, factors in cents.
    LawAmount basicAllowance;       // Grundfreibetrag: zone 1 ends here
    LawAmount zone2End;
    LawAmount zone2Factor;          // (factor * y + base) * y
    LawAmount zone2Base;
    LawAmount zone3End;
    LawAmount zone3Factor;          // (factor * z + base) * z + constant
    LawAmount zone3Base;
    LawAmount zone3Constant;
    LawAmount zone4End;
    LawRate zone4Rate;              // rate * x - deduction
    LawAmount zone4Deduction;
    LawRate zone5Rate;
    LawAmount zone5Deduction;

    // Income.
    LawAmount employeeLumpSum;
    LawAmount civilPensionLumpSum;
    LawAmount otherIncomeLumpSum;
    LawAmount commutingPerKm;
    LawAmount commutingCap;
    LawAmount servicesExemptionLimit;
    LawAmount privateSalesExemptionLimit;
    LawAmount agricultureAllowance;
    LawAmount agricultureIncomeLimit;
    LawAmount singleParentRelief;
    LawAmount singleParentReliefFurtherChild;
    LawAmount hardshipLimit;
    LawAmount hardshipUpperLimit;
    LawAmount lossCarryForwardUnlimited;
    LawRate lossCarryForwardExcessShare;
    LawAmount saverAllowance;       // per person; a couple's is shared
    LawRate flatTaxRate;            // capital income outside the tariff

    // Special expenses.
    LawAmount pensionCap;
    LawRate pensionShare;
    LawRate pensionInsuranceRate;   // for the cap reduction of § 10 Abs. 3 Satz 3
    LawAmount pensionContributionCeiling;
    LawAmount insuranceCapSelfPaid;
    LawAmount insuranceCapOthers;
    LawRate sickPayReduction;
    LawAmount oldLawBasicMaximum;
    LawAmount oldLawAdvanceDeduction;
    LawRate oldLawAdvanceReduction;
    LawRate oldLawHalfShare;
    LawRate childcareShare;
    LawAmount childcareCapPerChild;
    LawRate schoolFeesShare;
    LawAmount schoolFeesCapPerChild;
    LawRate donationsShareOfIncome;
    LawAmount partyDonationsCap;
    LawAmount specialExpensesLumpSum;
    LawAmount ownTrainingCap;
    LawAmount maintenanceCap;       // Realsplitting, before the recipient's insurance

    // Extraordinary burdens.
    LawAmount reasonableBurdenBand1End;
    LawAmount reasonableBurdenBand2End;
    LawAmount supportMaximum;
    LawAmount supportOwnIncomeAllowance;
    LawAmount educationAllowance;
    LawAmount nursingLumpSum;
    LawAmount survivorsLumpSum;

    // Children.
    LawAmount childAllowance;
    LawAmount careEducationAllowance;
    LawAmount childBenefitFirst;
    LawAmount childBenefitSecond;
    LawAmount childBenefitThird;
    LawAmount childBenefitFurther;

    // Tax reductions and special rates.
    LawRate extraordinaryShare;     // the fifth of § 34 Abs. 1
    LawRate tradeTaxCreditFactor;   // times the trade-tax base amount
    LawRate partyDonationRate;
    LawAmount partyDonationReductionCap;
    LawRate householdRate;
    LawAmount minijobCap;
    LawAmount householdServicesCap;
    LawAmount craftsmenCap;

    // Surcharges.
    LawRate solidarityRate;
    LawAmount solidarityExemptionLimit;
    LawRate solidarityTransitionRate;
    LawRate churchRateReduced;      // Baden-Wuerttemberg, Bayern
    LawRate churchRateStandard;
};

// One row of a parameter table, for documentation and checks.
struct LawParameterRow
{
    const char* name;
    QString value;
    const char* source;
};

const LawParameters* lawFor(int year);
QVector<LawParameterRow> parameterRows(const LawParameters& law);

// Tables the law fixes by the year a benefit starts (the same text in 2017
// and 2018). A start year before 2005 counts as 2005, after 2040 as 2040.
struct CohortRow
{
    Rate share;       // percentage as a rate
    Cents maximum;    // 0 where the table has none
    Cents supplement; // 0 where the table has none
};
// § 19 Abs. 2 Satz 3: Versorgungsfreibetrag (share, maximum, supplement).
CohortRow civilPensionAllowanceRow(int startYear);
// § 22 Nr. 1 Satz 3 Buchstabe a Doppelbuchstabe aa: taxable share of a pension.
Rate statutoryPensionTaxableShare(int startYear);
// § 24a Satz 5: Altersentlastungsbetrag (share, maximum) by the year after
// the 64th birthday.
CohortRow ageReliefRow(int firstYear);
// § 33 Abs. 3: reasonable own burden in percent of each band of the total
// income (three bands), by family status.
struct ReasonableBurdenRates
{
    int percent[3];
};
ReasonableBurdenRates reasonableBurdenRates(int children, bool splittingTariff);
// § 33 Abs. 3 in bands (Federal Fiscal Court VI R 75/14 of 19 January
// 2017): each percentage applies to its band of the total income only.
Cents reasonableBurden(const LawParameters& law, Cents totalIncome, int children, bool splittingTariff);
// § 33b Abs. 3: lump sum for a degree of disability (0 below 25).
Cents disabilityLumpSum(int degree, bool blindOrHelpless);

} // namespace TaxCalc
