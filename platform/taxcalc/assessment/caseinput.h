#pragma once

#include "taxcalc/law/federalstate.h"
#include "taxcalc/money/cents.h"

#include <QDate>
#include <QStringList>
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
    // A member of a protestant or catholic church: those levy the
    // besonderes Kirchgeld of a spouse whose partner is no member.
    bool levyingChurch = false;
    // § 10 Abs. 3 Satz 3 Nr. 1, § 10 Abs. 4a with § 10 Abs. 3 Nr. 2 EStG 2004:
    // an old-age pension earned without own contributions (civil servants,
    // managing shareholders); the wage of that employment, 0 = the whole wage.
    bool civilServant = false;
    Cents civilServantWage = 0;

    // § 19: wages and civil-servant pensions.
    Cents grossWage = 0;            // without civil-servant pensions
    Cents extraordinaryWage = 0;    // § 34 Abs. 1, 2 Nr. 2, 4: not in grossWage
    Cents civilPension = 0;         // Versorgungsbezuege
    Cents civilPensionBase = 0;     // basis of the allowance; 0 = the pension
    int civilPensionStartYear = 0;
    int civilPensionMonths = 12;
    CommuteInput commute;
    Cents otherWorkExpenses = 0;
    Cents civilPensionExpenses = 0;
    Cents progressionIncome = 0;    // § 32b Abs. 1 Satz 1 Nr. 1 wage replacement benefits
    Cents progressionForeignIncome = 0; // § 32b Abs. 1 Satz 1 Nr. 3 income exempt by a treaty

    // §§ 13, 15, 18: profit (negative: loss); § 21: per object.
    Cents agricultureProfit = 0;
    Cents businessProfit = 0;
    Cents selfEmployedProfit = 0;
    Cents extraordinaryProfit = 0;  // § 34 income contained in the three profits
    QVector<RentalObject> rentalObjects;

    // § 35: the trade-tax base amount (Messbetrag) and the trade tax to pay.
    Cents tradeTaxBaseAmount = 0;
    Cents tradeTaxPaid = 0;

    // § 20, § 32d, § 43: capital income.
    Cents capitalIncomeWithheld = 0;    // taxed at source, with the part a bank exempted
    Cents capitalAllowanceUsed = 0;     // Sparer-Pauschbetrag the banks used
    Cents capitalIncomeNotWithheld = 0; // § 32d Abs. 3: foreign accounts, private loans
    Cents capitalForeignTax = 0;        // creditable foreign tax (§ 32d Abs. 5)
    Cents capitalTaxWithheld = 0;
    Cents capitalSolidarityWithheld = 0;
    Cents capitalChurchTaxWithheld = 0;
    bool capitalWithholdingReview = false; // § 32d Abs. 4
    bool capitalFavourableTest = false;    // § 32d Abs. 6

    // § 22.
    Cents statutoryPension = 0;     // annual amount of a pension under Nr. 1 Satz 3 a aa
    int statutoryPensionStartYear = 0;
    Cents statutoryPensionAdjustment = 0; // regular increases since the tax-free part was fixed
    // A pension of the statutory insurance, which pays towards the health
    // cover (its share, or the subsidy of § 3 Nr. 14); a professional
    // scheme's pension or a Basisrente brings none.
    bool pensionHealthSubsidy = false;
    Cents pensionTaxFreeAmount = 0; // fixed tax-free part; 0 = from the taxable share
    Cents otherPensionsTaxable = 0; // taxable parts of other life annuities
    Cents maintenanceReceived = 0;  // § 22 Nr. 1a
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
    Cents healthInsuranceNoSickPay = 0; // statutory without sick pay (pensioners)
    Cents careInsurance = 0;
    Cents privateHealthBasic = 0;     // basic cover share of private premiums
    Cents healthRefunds = 0;
    Cents unemploymentInsurance = 0;
    Cents otherInsurance = 0;         // liability, accident, disability, life ...
    // § 10 Abs. 4 Satz 2: insured free of contributions in the family
    // insurance, or the cover paid by others (the answer of the insurance
    // form); the cap of 1,900 instead of 2,800.
    bool coveredWithoutOwnContributions = false;

    // § 10 Abs. 1 Nr. 4, § 10b.
    Cents churchTaxPaidOther = 0;     // paid this year beyond withholding and prepayments
    Cents churchTaxRefunded = 0;
    Cents donations = 0;
    Cents partyDonations = 0;
    Cents voterAssociationDonations = 0;
    Cents ownTrainingCosts = 0;       // § 10 Abs. 1 Nr. 7
    Cents maintenancePaid = 0;        // § 10 Abs. 1a Nr. 1, with the recipient's insurance
    Cents maintenanceRecipientInsurance = 0; // part of it: the recipient's basic cover
    Cents pensionPaymentsMade = 0;    // § 10 Abs. 1a Nr. 2

    // § 33b.
    int disabilityDegree = 0;
    bool blindOrHelpless = false;
    bool survivorsLumpSum = false;
    int nursingCases = 0;             // persons cared for (§ 33b Abs. 6)
    int nursingSharedWith = 0;        // further carers sharing that care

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
    static constexpr quint16 kWholeYear = 0xFFF;
    // The months with child benefit and allowances (§ 32 Abs. 3, 4): bit
    // m - 1 for month m.
    quint16 monthMask = kWholeYear;
    QDate birth;                 // orders the benefit's 1st, 2nd ... child; invalid = after the known
    // § 32 Abs. 6: the whole allowances of this parent alone (Satz 3: the
    // other parent dead or not taxable here), or one of them transferred
    // (Satz 6 the child allowance, Satz 8 the care allowance).
    bool fullAllowance = false;
    bool childAllowanceTransferred = false;
    bool careAllowanceTransferred = false;
    bool inHousehold = true;     // § 24b
    int singleParentMonths = 12; // § 24b Abs. 4: months with its conditions
    Cents childcareCosts = 0;
    // § 10 Abs. 1 Nr. 5: the child has not completed 14 years at the
    // beginning of the year, or was disabled before 25 and cannot keep itself.
    bool childcareAllowed = true;
    Cents schoolFees = 0;
    bool awayForEducation = false; // § 33a Abs. 2
    int educationMonths = 12;
    int disabilityDegree = 0;    // § 33b Abs. 5
    bool blindOrHelpless = false;
    bool survivorsLumpSum = false; // § 33b Abs. 4, transferred by Abs. 5

    bool countsIn(int month) const { return month >= 1 && month <= 12 && (monthMask >> (month - 1)) & 1; }
    int months() const { return monthCount(monthMask); }
    // The months first to last (1 to 12) as a mask; none when last < first.
    static quint16 monthRange(int first, int last);
    static int monthCount(quint16 mask);
};

// § 33a Abs. 1: a person in need whom the household supports.
struct SupportedPersonInput
{
    Cents costs = 0;
    Cents basicInsurance = 0;    // their basic health and care contributions paid
    Cents ownIncome = 0;         // their own income and receipts
    int months = 12;
    int countryGroup = 1;        // of their state of residence (Satz 6); 1 at home
};

struct CaseInput
{
    int year = 2017;
    bool married = false;           // spouses who may choose joint assessment
    AssessmentKind filedKind = AssessmentKind::Joint; // what a couple files: joint or individual
    bool spouseDiedPreviousYear = false; // § 32a Abs. 6 Nr. 1
    FederalState state = FederalState::Unknown;
    bool churchTaxCapRequested = false; // Kappung where the state's law asks for an application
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

// The day at whose end a person born on `birth` completes `years` years of
// age: the day before the birthday (§ 108 AO with §§ 187 Abs. 2, 188 Abs. 2
// BGB), so one born on 1 January completes them in the year before.
QDate ageCompletedOn(const QDate& birth, int years);

// An amount the computation held at ±kMaxInputCents: its name (as
// normalizedInput logs it) and the amount it stood for.
struct CappedAmount
{
    QString name;
    Cents value = 0;

    bool operator==(const CappedAmount& o) const { return name == o.name && value == o.value; }
};

// Every amount held within ±kMaxInputCents, counts and months within their
// ranges; out-of-range values are logged with their field name. `capped`,
// when given, receives the amounts held at the bound (a sum of several
// fields each within it can pass it).
CaseInput normalizedInput(const CaseInput& input, QVector<CappedAmount>* capped = nullptr);
WhatIf normalizedWhatIf(const WhatIf& whatIf, QVector<CappedAmount>* capped = nullptr);

} // namespace TaxCalc
