#pragma once

#include "taxcalc/assessment/caseinput.h"
#include "taxcalc/law/tariff.h"
#include "taxcalc/money/cents.h"

#include <QString>
#include <QVector>
#include <functional>

// The result of one assessment with every intermediate figure. figures()
// lists them all by a stable name ("person0.wageIncome", "refund" ...) with
// their meaning, so that a variable catalogue can map its names onto them.

namespace TaxCalc {

struct PersonResult
{
    // § 19 wages.
    Cents grossWage = 0;
    Cents extraordinaryWage = 0;     // § 34: pay for several years, severance pay
    Cents commutingAllowance = 0;
    Cents workExpenses = 0;          // actual: commuting and other
    Cents employeeLumpSum = 0;       // available, capped at the wage
    Cents workExpensesDeducted = 0;
    Cents wageIncome = 0;
    // § 19 Abs. 2 civil-servant pensions.
    Cents civilPension = 0;
    Cents civilPensionAllowance = 0;
    Cents civilPensionSupplement = 0;
    Cents civilPensionExpenses = 0;
    Cents civilPensionExpensesDeducted = 0;
    Cents civilPensionIncome = 0;
    Cents employmentIncome = 0;
    // Profits and rental.
    Cents agricultureIncome = 0;
    Cents businessIncome = 0;
    Cents selfEmployedIncome = 0;
    Cents rentalIncome = 0;
    Cents rentalLargerSide = 0;      // per object the larger of receipts and expenses, summed
    // § 20 (capital income; the allowance is § 20 Abs. 9).
    Cents capitalIncomeConsidered = 0; // before the Sparer-Pauschbetrag
    Cents saverAllowance = 0;
    Cents capitalIncome = 0;         // in the sum of income (§ 32d Abs. 6)
    Cents capitalIncomeFlat = 0;     // at the special rate (§ 32d Abs. 1)
    Cents capitalFlatTax = 0;
    // § 22, § 23.
    Cents statutoryPension = 0;
    Cents pensionAdjustment = 0;     // Rentenanpassungsbetrag
    Cents pensionTaxFreePart = 0;
    Cents pensionTaxablePart = 0;
    Cents pensionIncomeExpensesDeducted = 0;
    Cents pensionIncome = 0;
    Cents maintenanceReceived = 0;   // § 22 Nr. 1a
    Cents maintenanceIncome = 0;     // its income, after its part of the lump sum
    Cents servicesNet = 0;
    Cents servicesTaxable = 0;
    Cents privateSalesNet = 0;
    Cents privateSalesTaxable = 0;
    Cents otherIncome = 0;           // § 22 in all, with § 23
    Cents sumOfIncome = 0;
    Cents ageReliefBase = 0;         // § 24a Satz 1, 2: wage and the other income it counts
    Cents ageRelief = 0;             // § 24a
    Cents ageReliefOnWages = 0;      // the part the share of the wage alone gives
    Cents progressionIncome = 0;     // § 32b, after the unused employee lump sum
    Cents extraordinaryIncome = 0;   // § 34 Abs. 1, within the income above
    // § 10 Abs. 4: the person's cap, under the reason that gave it (one of
    // the three is set): wage or pension (Satz 2, whatever the answer on
    // the cover), cover without own contributions (Satz 2), or the whole
    // cover paid alone (Satz 1).
    Cents insuranceCapWageOrPension = 0;
    Cents insuranceCapCoveredByOthers = 0;
    Cents insuranceCapSelfPaid = 0;
};

struct ChildResult
{
    Cents allowance = 0;             // § 32 Abs. 6 share of this assessment
    Cents childBenefit = 0;          // benefit share compared with it
    Cents taxRelief = 0;             // tax saved by the allowance
    bool allowanceGranted = false;   // the allowance gives more than the benefit
};

struct AssessmentResult
{
    bool valid = false;              // false: no law table for the year
    int year = 0;
    AssessmentKind kind = AssessmentKind::Single;
    int person = -1;                 // the spouse of an individual assessment
    TariffKind tariff = TariffKind::Basic;
    int personCount = 0;
    PersonResult persons[2];         // in order of the assessment's persons
    int personIndex[2] = {0, 1};     // which input person each entry is
    // The inputs the computation held at ±kMaxInputCents: the result is not
    // exact while one is listed.
    QVector<CappedAmount> capped;

    Cents sumOfIncome = 0;
    Cents agricultureAllowance = 0;  // § 13 Abs. 3
    Cents ageRelief = 0;
    Cents singleParentRelief = 0;    // § 24b
    Cents totalIncome = 0;           // Gesamtbetrag der Einkuenfte
    Cents refundSurplus = 0;         // § 10 Abs. 4b Satz 3, added to the total income
    Cents lossCarryForwardUsed = 0;  // § 10d Abs. 2

    // § 10 Abs. 1 Nr. 2 with Abs. 3.
    Cents pensionContributions = 0;  // employee, employer, other, basic pension contracts
    Cents pensionCap = 0;            // after the reduction of Abs. 3 Satz 3
    Cents pensionCapReduction = 0;
    Cents pensionConsidered = 0;     // the capped amount times the year's share
    Cents pensionEmployerShare = 0;
    Cents pensionDeductible = 0;
    // § 10 Abs. 1 Nr. 3, 3a with Abs. 4.
    Cents basicInsurance = 0;
    Cents otherInsurance = 0;
    Cents insuranceCap = 0;
    Cents insuranceDeductible = 0;
    Cents provisionNewLaw = 0;
    // § 10 Abs. 4a comparison with the law of 2004.
    Cents advanceDeduction = 0;
    Cents advanceDeductionReduction = 0;
    Cents advanceDeductionRemaining = 0;
    Cents advanceDeductionUsed = 0;
    Cents provisionOldLaw = 0;
    Cents provisionOldLawWithRuerup = 0;
    Cents ruerupIncrease = 0;        // Erhoehungsbetrag, § 10 Abs. 4a Satz 3
    bool oldLawApplied = false;
    Cents provisionDeducted = 0;
    // Other special expenses.
    Cents churchTaxPaid = 0;
    Cents childcareCosts = 0;
    Cents childcareDeductible = 0;
    Cents childcareCap = 0;            // sum of the per-child maximums
    Cents schoolFees = 0;
    Cents schoolFeesDeductible = 0;
    Cents donations = 0;
    Cents donationsCap = 0;
    Cents donationsDeductible = 0;
    Cents partyDonations = 0;
    Cents partyDonationsDeductible = 0; // § 10b Abs. 2, beyond § 34g
    Cents ownTrainingDeductible = 0;   // § 10 Abs. 1 Nr. 7
    Cents maintenanceDeductible = 0;   // § 10 Abs. 1a Nr. 1 (Realsplitting)
    Cents pensionPaymentsDeductible = 0; // § 10 Abs. 1a Nr. 2
    Cents otherSpecialExpenses = 0;    // church tax, childcare, school, donations, Nr. 7, Abs. 1a
    Cents specialExpensesLumpSum = 0;  // § 10c
    Cents specialExpenses = 0;

    // Extraordinary burdens.
    Cents burdensWithOwnShare = 0;
    Cents reasonableBurden = 0;        // § 33 Abs. 3, in bands; 0 without burdens bearing one
    Cents burdensDeductible = 0;
    Cents supportDeductible = 0;       // § 33a Abs. 1
    Cents educationAllowance = 0;      // § 33a Abs. 2
    Cents disabilityLumpSums = 0;      // § 33b Abs. 1 to 3, 5
    Cents nursingLumpSums = 0;         // § 33b Abs. 6
    Cents survivorsLumpSums = 0;       // § 33b Abs. 4
    Cents extraordinaryBurdens = 0;

    Cents income = 0;                  // Einkommen
    Cents hardshipCompensation = 0;    // § 46 Abs. 3, 5
    int childCount = 0;
    QVector<ChildResult> children;
    Cents childAllowances = 0;         // deducted from the income
    Cents childAllowancesAll = 0;      // of all children, for the surcharges
    Cents childBenefitAdded = 0;       // § 31 Satz 4
    Cents taxableIncome = 0;           // zu versteuerndes Einkommen
    Cents taxableIncomeForSurcharges = 0;
    Cents progressionIncome = 0;
    qint64 specialRateMillionths = 0;  // § 32b, 0 without progression income
    Cents extraordinaryIncome = 0;     // § 34 Abs. 1
    Cents extraordinaryTax = 0;        // the part of the tariff tax on it
    Cents tariffTax = 0;
    // § 20, § 32d: the persons' capital income summed.
    bool capitalAtTariff = false;      // § 32d Abs. 6 gave the lower tax
    Cents capitalIncomeConsidered = 0;
    Cents saverAllowance = 0;
    Cents capitalIncome = 0;           // in the sum of income
    Cents capitalIncomeFlat = 0;
    Cents capitalFlatTax = 0;          // § 32d Abs. 1, 3, 4, after foreign tax
    Cents capitalForeignTaxCredited = 0;
    Cents capitalTaxCredited = 0;      // withheld tax on income the assessment takes
    // § 35.
    Cents tradeTaxBaseAmount = 0;
    Cents tradeTaxPaid = 0;
    Cents tradeTaxCreditMaximum = 0;   // Ermaessigungshoechstbetrag, Abs. 1 Satz 2
    Cents reductionTradeTax = 0;
    Cents reductionParty = 0;          // § 34g Nr. 1
    Cents reductionVoterAssociations = 0; // § 34g Nr. 2
    Cents reductionMinijobs = 0;       // § 35a Abs. 1
    Cents reductionHouseholdServices = 0; // § 35a Abs. 2
    Cents reductionCraftsmen = 0;      // § 35a Abs. 3
    Cents minijobCosts = 0;
    Cents householdServiceCosts = 0;
    Cents craftsmenCosts = 0;
    Cents reductions = 0;
    Cents incomeTax = 0;               // festzusetzende Einkommensteuer
    Cents taxForSurcharges = 0;        // § 51a Abs. 2, SolZG § 3 Abs. 2: the tariff part
    Cents solidarityBase = 0;          // with the § 32d tax
    Cents solidarity = 0;
    Cents taxForChurchTax = 0;         // § 51a Abs. 2 Satz 3: without § 35
    Cents churchTaxBase = 0;           // the church members' share, with their § 32d tax
    Cents churchTaxCapReduction = 0;   // Kappung
    Cents specialChurchLevy = 0;       // besonderes Kirchgeld, when above the church tax
    Cents churchTax = 0;
    Cents churchTaxPerson[2] = {0, 0};

    Cents paidIncomeTax = 0;           // withheld wage tax and prepayments
    Cents paidSolidarity = 0;
    Cents paidChurchTax = 0;
    Cents refundIncomeTax = 0;         // paid less assessed, refund positive
    Cents refundSolidarity = 0;
    Cents refundChurchTax = 0;
    Cents refund = 0;                  // the balance, refund positive

    // True when the case gives nothing to assess and nothing was paid: no
    // refund or back payment to show.
    bool nothingToShow() const;
};

// The assessments of one case: the joint (couples) or the single one, and for
// couples both individual assessments under § 26a.
struct CaseResult
{
    AssessmentResult main;
    bool couple = false;
    AssessmentResult individual[2];
    AssessmentKind filedKind = AssessmentKind::Single;
    // The sum of the two individual balances (couples only).
    Cents individualRefund() const { return individual[0].refund + individual[1].refund; }
    // The balance of the assessment the case files (refund positive).
    Cents filedRefund() const
    {
        return couple && filedKind == AssessmentKind::Individual ? individualRefund() : main.refund;
    }
};

struct Figure
{
    QString name;
    Cents value;
    const char* meaning;
};
// Every figure of a result, in a fixed order; person figures are named
// "person<i>.<field>" with i the input person (0 taxpayer, 1 spouse).
QVector<Figure> figures(const AssessmentResult& result);

// One figure of figures() by its name, found once and then read from any
// result without making the list: the value figures() gives that name, 0
// where the result has no such figure (a person it does not cover).
class FigureRef
{
public:
    // Invalid (reads 0) for a name figures() never gives.
    static FigureRef named(const QString& name);
    bool isValid() const { return m_kind != Kind::None; }
    Cents in(const AssessmentResult& result) const;

private:
    enum class Kind : char { None, Person, PersonChurchTax, Result };
    Kind m_kind = Kind::None;
    int m_person = 0;
    Cents PersonResult::*m_personMember = nullptr;
    Cents AssessmentResult::*m_resultMember = nullptr;
};

} // namespace TaxCalc
