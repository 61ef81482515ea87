#pragma once

#include "taxcalc/law/federalstate.h"
#include "taxcalc/money/cents.h"

#include <QDate>
#include <QVector>

// The inputs of one income-tax case, plain data. Missing data are zero, an
// empty list or false; the computation never fails on them. Amounts are
// cents, positive unless a field says it may be negative (profits, losses).
//
// Person 0 is the taxpayer, person 1 the spouse. Items that belong to the
// household (extraordinary burdens, § 35a, persons supported, children's
// costs) are entered once; an individual assessment under § 26a takes half of
// each, the apportionment the law gives on the spouses' joint application.

namespace TaxCalc {

enum class AssessmentKind {
    Single = 1,     // basic tariff, or splitting in the year after a spouse's death
    Joint = 2,      // § 26b
    Individual = 4  // § 26a, one spouse
};

struct CommuteInput
{
    int kilometres = 0;             // full kilometres of the one-way distance
    int days = 0;
    bool byOwnOrProvidedCar = false; // no 4,500 euro cap then
    Cents publicTransportCosts = 0; // deducted instead when higher
};

struct RentalObject
{
    Cents receipts = 0;
    Cents expenses = 0;
};

struct PersonInput
{
    bool present = false;           // the spouse's data exist
    QDate birthDate;                // for § 24a; invalid = not known
    bool churchMember = false;
    bool civilServant = false;      // pension entitlement without own contributions

    // § 19: wages and civil-servant pensions.
    Cents grossWage = 0;            // without civil-servant pensions
    Cents civilPension = 0;         // Versorgungsbezuege
    Cents civilPensionBase = 0;     // basis of the allowance; 0 = the pension
    int civilPensionStartYear = 0;
    int civilPensionMonths = 12;
    CommuteInput commute;
    Cents otherWorkExpenses = 0;
    Cents civilPensionExpenses = 0;
    Cents progressionIncome = 0;    // § 32b wage replacement benefits

    // §§ 13, 15, 18: profit (negative: loss); § 21: per object.
    Cents agricultureProfit = 0;
    Cents businessProfit = 0;
    Cents selfEmployedProfit = 0;
    QVector<RentalObject> rentalObjects;

    // § 22.
    Cents statutoryPension = 0;     // annual amount of a pension under Nr. 1 Satz 3 a aa
    int statutoryPensionStartYear = 0;
    Cents pensionTaxFreeAmount = 0; // fixed tax-free part; 0 = from the taxable share
    Cents otherPensionsTaxable = 0; // taxable parts of other life annuities
    Cents pensionIncomeExpenses = 0;
    Cents servicesIncome = 0;       // Nr. 3, net of expenses
    Cents privateSalesGain = 0;     // § 23, net (negative: loss)

    Cents lossCarryForward = 0;     // § 10d, from earlier years

    // § 10 Abs. 1 Nr. 2, 3, 3a.
    Cents pensionContribEmployee = 0;
    Cents pensionContribEmployer = 0; // tax-free employer share
    Cents pensionContribOther = 0;    // voluntary, professional schemes
    Cents ruerupContrib = 0;          // Nr. 2 Buchstabe b
    Cents healthInsurance = 0;        // statutory, own share
    bool sickPayEntitled = true;      // cuts the health contributions by 4 %
    Cents careInsurance = 0;
    Cents privateHealthBasic = 0;     // basic cover share of private premiums
    Cents healthRefunds = 0;
    Cents unemploymentInsurance = 0;
    Cents otherInsurance = 0;         // liability, accident, disability, life ...
    bool paysOwnHealthInsurance = false; // cap of 2,800 instead of 1,900

    // § 10 Abs. 1 Nr. 4, § 10b.
    Cents churchTaxPaidOther = 0;     // paid this year beyond withholding and prepayments
    Cents churchTaxRefunded = 0;
    Cents donations = 0;
    Cents partyDonations = 0;
    Cents voterAssociationDonations = 0;

    // § 33b.
    int disabilityDegree = 0;
    bool blindOrHelpless = false;
    bool survivorsLumpSum = false;
    int nursingCases = 0;             // persons cared for (§ 33b Abs. 6)

    bool singleParent = false;        // § 24b

    // Withheld and prepaid.
    Cents withheldWageTax = 0;
    Cents withheldSolidarity = 0;
    Cents withheldChurchTax = 0;
    Cents prepaidIncomeTax = 0;
    Cents prepaidSolidarity = 0;
    Cents prepaidChurchTax = 0;
};

enum class ChildParent {
    Both,      // a child of both spouses (or of the single taxpayer)
    Taxpayer,  // of person 0 only
    Spouse     // of person 1 only
};

struct ChildInput
{
    ChildParent parent = ChildParent::Both;
    int months = 12;             // months with child benefit and allowances
    int benefitOrdinal = 0;      // 1st, 2nd ... child for the benefit; 0 = by position
    bool fullAllowance = false;  // other parent dead or allowance transferred
    bool inHousehold = true;     // § 24b
    Cents childcareCosts = 0;
    Cents schoolFees = 0;
    bool awayForEducation = false; // § 33a Abs. 2
    int educationMonths = 12;
    int disabilityDegree = 0;    // § 33b Abs. 5
    bool blindOrHelpless = false;
};

// § 33a Abs. 1: a person in need whom the household supports.
struct SupportedPersonInput
{
    Cents costs = 0;
    Cents basicInsurance = 0;    // their basic health and care contributions paid
    Cents ownIncome = 0;         // their own income and receipts
    int months = 12;
};

struct CaseInput
{
    int year = 2017;
    bool married = false;           // spouses who may choose joint assessment
    AssessmentKind filedKind = AssessmentKind::Joint; // what a couple files: joint or individual
    bool spouseDiedPreviousYear = false; // § 32a Abs. 6 Nr. 1
    FederalState state = FederalState::Unknown;
    PersonInput persons[2];
    QVector<ChildInput> children;
    QVector<SupportedPersonInput> supported;

    Cents burdensWithOwnShare = 0;  // § 33, after reimbursements
    Cents minijobCosts = 0;         // § 35a Abs. 1
    Cents householdServiceCosts = 0; // § 35a Abs. 2 (labour, incl. care)
    Cents craftsmenCosts = 0;       // § 35a Abs. 3 (labour)

    // Married with the spouse's data: the joint and the individual
    // assessments apply.
    bool isCouple() const { return married && persons[1].present; }
};

// A what-if change of one category, applied before thresholds and caps.
// Expense deltas add to the expenses (they lower a profit).
struct PersonDeltas
{
    Cents grossWage = 0;
    Cents workExpenses = 0;
    Cents civilPensionExpenses = 0;
    Cents agricultureExpenses = 0;
    Cents businessExpenses = 0;
    Cents selfEmployedExpenses = 0;
    Cents rentalExpenses = 0;
    Cents privateSales = 0;
    Cents services = 0;
};

// For an individual assessment the household deltas move that person's
// assessment alone.
struct WhatIf
{
    PersonDeltas person[2];
    Cents pensionContributions = 0;
    Cents otherInsurance = 0;
    Cents childcare = 0;
    Cents donations = 0;
    Cents partyDonations = 0;
    Cents burdensWithOwnShare = 0;
    Cents minijobs = 0;
    Cents householdServices = 0;
    Cents craftsmen = 0;
};

// Every amount held within ±kMaxInputCents, counts and months within their
// ranges; out-of-range values are logged with their field name.
CaseInput normalizedInput(const CaseInput& input);
WhatIf normalizedWhatIf(const WhatIf& whatIf);

} // namespace TaxCalc
