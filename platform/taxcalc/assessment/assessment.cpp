#include "taxcalc/assessment/assessment.h"

#include "taxcalc/assessment/capitalincome.h"
#include "taxcalc/assessment/personincome.h"
#include "taxcalc/law/churchtaxlaw.h"
#include "taxcalc/law/countrygroups.h"
#include "taxcalc/law/tariff.h"

#include "base/log/vnlog.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>

namespace TaxCalc {

namespace {

Cents nonNegative(Cents amount)
{
    return qMax<Cents>(0, amount);
}

// Allowance shares of a child in an assessment.
enum class Share { None, Half, Full };

Cents scaled(Cents amount, Share share)
{
    switch (share) {
    case Share::Full: return amount;
    case Share::Half: return mulDiv(amount, 1, 2, Rounding::Floor);
    case Share::None: break;
    }
    return 0;
}

class AssessmentRun
{
public:
    // `withheldCapital`: all capital income taxed at source enters the
    // assessment (§ 32d Abs. 6 asked for); `capitalAtTariff`: at the tariff.
    AssessmentRun(const LawParameters& law, const CaseInput& in, AssessmentKind kind, int person, const WhatIf& whatIf,
                  bool withheldCapital, bool capitalAtTariff)
        : m_law(law), m_in(in), m_whatIf(whatIf), m_withheldCapital(withheldCapital || capitalAtTariff)
    {
        m_r.valid = true;
        m_r.capitalAtTariff = capitalAtTariff;
        m_r.year = law.year;
        m_r.kind = kind;
        m_r.person = kind == AssessmentKind::Individual ? person : -1;
        const bool widowed = kind == AssessmentKind::Single && in.spouseDiedPreviousYear;
        m_r.tariff = (kind == AssessmentKind::Joint || widowed) ? TariffKind::Splitting : TariffKind::Basic;
        if (kind == AssessmentKind::Joint) {
            m_r.personCount = 2;
        } else {
            m_r.personCount = 1;
            m_r.personIndex[0] = kind == AssessmentKind::Individual ? person : 0;
        }
    }

    // § 32d Abs. 6 Satz 3: spouses assessed jointly apply for both.
    bool capitalFavourableTestRequested() const
    {
        bool requested = false;
        bool capital = false;
        for (int i = 0; i < m_r.personCount; ++i) {
            requested = requested || input(i).capitalFavourableTest;
            capital = capital || input(i).capitalIncomeWithheld > 0 || input(i).capitalIncomeNotWithheld > 0;
        }
        return requested && capital;
    }

    AssessmentResult run()
    {
        computeIncome();
        collectChildren();
        computeTotalIncome();
        computeProvision();
        computeOtherSpecialExpenses();
        computeBurdens();
        computeIncomeAndHardship();
        computeTaxableIncomeAndTariff();
        computeReductions();
        computeSurcharges();
        computeBalance();
        return m_r;
    }

private:
    bool joint() const { return m_r.kind == AssessmentKind::Joint; }
    bool individual() const { return m_r.kind == AssessmentKind::Individual; }
    // Doubles a single person's maximum for a joint assessment.
    qint64 couples() const { return joint() ? 2 : 1; }
    const PersonInput& input(int i) const { return m_in.persons[m_r.personIndex[i]]; }
    PersonDeltas personDelta(int i) const { return m_whatIf.person[m_r.personIndex[i]]; }

    // A household amount: whole, or for an individual assessment the half
    // (the taxpayer's rounded down, the spouse's the rest).
    Cents householdShare(Cents amount) const
    {
        if (!individual())
            return amount;
        const Cents first = mulDiv(amount, 1, 2, Rounding::Floor);
        return m_r.person == 0 ? first : amount - first;
    }

    // The share of a child's allowances this assessment takes: `care` the
    // allowance for care, education and training, else the child allowance,
    // which the child benefit follows (§ 31 Satz 4).
    Share childShare(const ChildInput& child, bool care = false) const
    {
        const bool whole = child.fullAllowance || (care ? child.careAllowanceTransferred : child.childAllowanceTransferred);
        if (individual()) {
            if (child.parent == ChildParent::Both)
                return Share::Half;
            const bool own = (child.parent == ChildParent::Taxpayer) == (m_r.person == 0);
            return own ? (whole ? Share::Full : Share::Half) : Share::None;
        }
        if (joint())
            return (child.parent == ChildParent::Both || whole) ? Share::Full : Share::Half;
        if (child.parent == ChildParent::Spouse)
            return Share::None;
        return whole ? Share::Full : Share::Half;
    }

    // The part of a child's costs this assessment carries.
    Share childCostShare(const ChildInput& child) const
    {
        if (!individual())
            return childShare(child) == Share::None ? Share::None : Share::Full;
        if (child.parent == ChildParent::Both)
            return Share::Half;
        return childShare(child) == Share::None ? Share::None : Share::Full;
    }

    Cents childBenefitPerMonth(int ordinal) const
    {
        switch (ordinal) {
        case 1: return m_law.childBenefitFirst.value;
        case 2: return m_law.childBenefitSecond.value;
        case 3: return m_law.childBenefitThird.value;
        default: return m_law.childBenefitFurther.value;
        }
    }

    void computeIncome()
    {
        const PersonInput* inputs[2] = {&input(0), &input(m_r.personCount > 1 ? 1 : 0)};
        CapitalShare capital[2];
        capitalShares(m_law, inputs, m_r.personCount, joint(), m_withheldCapital, capital);
        for (int i = 0; i < m_r.personCount; ++i) {
            PersonResult& p = m_r.persons[i];
            p = computePersonIncome(m_law, input(i), personDelta(i));
            p.capitalIncomeConsidered = capital[i].considered;
            p.saverAllowance = capital[i].allowance;
            if (m_r.capitalAtTariff) {
                // § 32d Abs. 6: the capital income joins the others (§ 2 Abs. 5b
                // keeps it out only while it bears the special rate).
                p.capitalIncome = capital[i].taxable;
                p.sumOfIncome += p.capitalIncome;
            } else {
                p.capitalIncomeFlat = capital[i].taxable;
            }
            computeAgeRelief(m_law, input(i), p);
            m_r.sumOfIncome += p.sumOfIncome;
            m_r.ageRelief += p.ageRelief;
            m_r.progressionIncome += p.progressionIncome;
            m_r.extraordinaryIncome += p.extraordinaryIncome;
            m_r.capitalIncomeConsidered += p.capitalIncomeConsidered;
            m_r.saverAllowance += p.saverAllowance;
            m_r.capitalIncome += p.capitalIncome;
            m_r.capitalIncomeFlat += p.capitalIncomeFlat;
            m_r.tradeTaxBaseAmount += nonNegative(input(i).tradeTaxBaseAmount);
            m_r.tradeTaxPaid += nonNegative(input(i).tradeTaxPaid);
        }
    }

    // § 66 Abs. 1 EStG: in each month the children counting in it are the
    // 1st, 2nd, ... by birth, the eldest first; a child moves up in the
    // months after an elder one stops counting. The whole yearly benefit of
    // each child.
    QVector<Cents> childBenefitsByBirthOrder() const
    {
        const QVector<ChildInput>& children = m_in.children;
        QVector<int> order(children.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QDate& first = children.at(a).birth;
            const QDate& second = children.at(b).birth;
            return first.isValid() && (!second.isValid() || first < second);
        });
        QVector<Cents> benefits(children.size(), 0);
        for (int month = 1; month <= 12; ++month) {
            int ordinal = 0;
            for (int c : order) {
                const ChildInput& child = children.at(c);
                if (child.countsIn(month))
                    benefits[c] += childBenefitPerMonth(++ordinal);
            }
        }
        return benefits;
    }

    void collectChildren()
    {
        const QVector<Cents> benefits = childBenefitsByBirthOrder();
        for (int c = 0; c < m_in.children.size(); ++c) {
            const ChildInput& child = m_in.children.at(c);
            ChildResult result;
            const Share share = childShare(child);
            const int months = child.months();
            if (share != Share::None && months > 0) {
                ++m_r.childCount;
                // § 32 Abs. 6 Satz 1 to 3, 6, 8: per parent half of each allowance.
                const Cents both = scaled(2 * m_law.childAllowance.value, share)
                                   + scaled(2 * m_law.careEducationAllowance.value, childShare(child, true));
                result.allowance = mulDiv(both, months, 12, Rounding::Ceil);
                result.childBenefit = scaled(benefits.at(c), share);
            }
            m_r.children.append(result);
        }
    }

    void computeTotalIncome()
    {
        // § 13 Abs. 3: only while the sum of income stays within the limit.
        Cents agriculture = 0;
        for (int i = 0; i < m_r.personCount; ++i)
            agriculture += m_r.persons[i].agricultureIncome;
        if (m_r.sumOfIncome <= m_law.agricultureIncomeLimit.value * couples() && agriculture > 0)
            m_r.agricultureAllowance = qMin(agriculture, m_law.agricultureAllowance.value * couples());

        // § 24b: single parents (also the widowed); not for spouses who may
        // choose the joint assessment.
        if (m_r.kind == AssessmentKind::Single && input(0).singleParent)
            m_r.singleParentRelief = singleParentRelief();
        m_r.totalIncome = m_r.sumOfIncome - m_r.ageRelief - m_r.singleParentRelief - m_r.agricultureAllowance;
    }

    // § 24b Abs. 2 and 4: the relief and the increase for each further child
    // lose a twelfth for each month without their conditions. The child with
    // the most months carries the relief, the others the increase: month by
    // month the same when the months of the children overlap.
    Cents singleParentRelief() const
    {
        QVector<int> months;
        for (const ChildInput& child : m_in.children)
            if (childShare(child) != Share::None && child.inHousehold)
                months.append(qMin(qBound(0, child.singleParentMonths, 12), child.months()));
        std::sort(months.begin(), months.end(), std::greater<int>());
        Cents relief = 0;
        for (int i = 0; i < months.size(); ++i) {
            const Cents yearly = i == 0 ? m_law.singleParentRelief.value : m_law.singleParentReliefFurtherChild.value;
            relief += mulDiv(yearly, months.at(i), 12, Rounding::Ceil);
        }
        return relief;
    }

    // § 10 Abs. 4a with the law of 2004: advance deduction (less 16 % of
    // the wages of those with an employer's or public pension), basic
    // maximum, then half of the rest up to half of the basic maximum.
    Cents oldLawProvision(Cents expenses, Cents* advanceUsed) const
    {
        const Cents advance = qMin(expenses, m_r.advanceDeductionRemaining);
        Cents rest = expenses - advance;
        const Cents basicMaximum = m_law.oldLawBasicMaximum.value * couples();
        const Cents basic = qMin(rest, basicMaximum);
        rest -= basic;
        const Cents half = qMin(applyRate(rest, m_law.oldLawHalfShare.value, Rounding::Ceil),
                                applyRate(basicMaximum, m_law.oldLawHalfShare.value, Rounding::Floor));
        if (advanceUsed)
            *advanceUsed = advance;
        return advance + basic + half;
    }

    // § 10 Abs. 4 Satz 1, 2: 2,800 for whoever pays the whole health cover
    // alone, 1,900 for whoever has cover without own expenses or with others
    // paying towards it: an employee, a civil pensioner or a statutory
    // pensioner (the employer's share, the civil servant's Beihilfe, the
    // pension insurance's share or subsidy) whatever the answer on the
    // cover, or by that answer the spouse in the free family insurance.
    // Without them: 2,800, also beside a professional scheme's pension or a
    // Basisrente.
    Cents insuranceCap(const PersonInput& in, PersonResult& person) const
    {
        if (in.grossWage > 0 || in.civilPension > 0 || (in.pensionHealthSubsidy && in.statutoryPension > 0))
            return person.insuranceCapWageOrPension = m_law.insuranceCapOthers.value;
        if (in.coveredWithoutOwnContributions)
            return person.insuranceCapCoveredByOthers = m_law.insuranceCapOthers.value;
        return person.insuranceCapSelfPaid = m_law.insuranceCapSelfPaid.value;
    }

    void computeProvision()
    {
        Cents statutory = 0;   // Nr. 2 Buchstabe a, employee and other
        Cents employer = 0;
        Cents ruerup = 0;
        Cents basic = 0;
        Cents other = m_whatIf.otherInsurance;
        Cents wagesWithEmployerPension = 0;
        for (int i = 0; i < m_r.personCount; ++i) {
            const PersonInput& p = input(i);
            statutory += nonNegative(p.pensionContribEmployee) + nonNegative(p.pensionContribOther);
            employer += nonNegative(p.pensionContribEmployer);
            ruerup += nonNegative(p.ruerupContrib);
            m_r.insuranceCap += insuranceCap(p, m_r.persons[i]);
            // Abs. 3 Satz 3 and the law of 2004: the wage of an employment
            // with a pension earned without own contributions.
            const Cents wage = m_r.persons[i].grossWage;
            const Cents servantWage = p.civilServant ? (p.civilServantWage > 0 ? qMin(p.civilServantWage, wage) : wage) : 0;
            if (servantWage > 0) {
                const Cents capped = qMin(servantWage, m_law.pensionContributionCeiling.value);
                m_r.pensionCapReduction += applyRate(capped, m_law.pensionInsuranceRate.value, Rounding::Floor);
            }
            wagesWithEmployerPension += p.pensionContribEmployer > 0 ? wage : servantWage;
            // Nr. 3: statutory health less 4 % with sick pay (that part is Nr. 3a).
            const Cents health = nonNegative(p.healthInsurance);
            const Cents sickPayPart = p.sickPayEntitled ? applyRate(health, m_law.sickPayReduction.value,
                                                                    Rounding::Floor)
                                                        : 0;
            basic += health - sickPayPart + nonNegative(p.healthInsuranceNoSickPay) + nonNegative(p.careInsurance)
                     + nonNegative(p.privateHealthBasic) - nonNegative(p.healthRefunds);
            other += sickPayPart + nonNegative(p.unemploymentInsurance) + nonNegative(p.otherInsurance);
        }
        statutory = nonNegative(statutory + m_whatIf.pensionContributions);
        other = nonNegative(other);
        // § 10 Abs. 4b Satz 3: refunds beyond the contributions raise the total income.
        if (basic < 0) {
            m_r.refundSurplus += -basic;
            basic = 0;
        }

        // § 10 Abs. 3: capped, the year's share, less the tax-free employer share.
        m_r.pensionContributions = statutory + employer + ruerup;
        m_r.pensionCap = nonNegative(m_law.pensionCap.value * couples() - m_r.pensionCapReduction);
        m_r.pensionConsidered = applyRate(qMin(m_r.pensionContributions, m_r.pensionCap), m_law.pensionShare.value,
                                          Rounding::Ceil);
        m_r.pensionEmployerShare = employer;
        m_r.pensionDeductible = nonNegative(m_r.pensionConsidered - employer);
        // § 10 Abs. 4: Nr. 3 always in full, with Nr. 3a up to the cap.
        m_r.basicInsurance = basic;
        m_r.otherInsurance = other;
        m_r.insuranceDeductible = qMax(basic, qMin(basic + other, m_r.insuranceCap));
        m_r.provisionNewLaw = m_r.pensionDeductible + m_r.insuranceDeductible;

        m_r.advanceDeduction = m_law.oldLawAdvanceDeduction.value * couples();
        m_r.advanceDeductionReduction = applyRate(wagesWithEmployerPension, m_law.oldLawAdvanceReduction.value,
                                                  Rounding::Floor);
        m_r.advanceDeductionRemaining = nonNegative(m_r.advanceDeduction - m_r.advanceDeductionReduction);
        // The law of 2004 knows no split of Nr. 3 and 3a: all insurance counts.
        const Cents oldExpenses = statutory + basic + other;
        m_r.provisionOldLaw = oldLawProvision(oldExpenses, &m_r.advanceDeductionUsed);
        // Abs. 4a Satz 3: basic pension contracts within the cap left by the
        // statutory contributions, at the year's share.
        const Cents capLeft = nonNegative(m_r.pensionCap - statutory - employer);
        m_r.ruerupIncrease = applyRate(qMin(ruerup, capLeft), m_law.pensionShare.value, Rounding::Ceil);
        // Abs. 4a Satz 2: at least the comparison with those contracts inside.
        m_r.provisionOldLawWithRuerup = oldLawProvision(oldExpenses + ruerup, nullptr);
        const Cents oldLaw = qMax(m_r.provisionOldLaw + m_r.ruerupIncrease, m_r.provisionOldLawWithRuerup);
        m_r.oldLawApplied = oldLaw > m_r.provisionNewLaw;
        m_r.provisionDeducted = qMax(oldLaw, m_r.provisionNewLaw);
    }

    void computeOtherSpecialExpenses()
    {
        Cents church = 0;
        for (int i = 0; i < m_r.personCount; ++i) {
            const PersonInput& p = input(i);
            church += p.withheldChurchTax + p.prepaidChurchTax + p.churchTaxPaidOther - nonNegative(p.churchTaxRefunded);
            m_r.donations += nonNegative(p.donations);
            m_r.partyDonations += nonNegative(p.partyDonations);
            // § 10 Abs. 1 Nr. 7: per person; Abs. 1a Nr. 1: up to the maximum,
            // raised by the recipient's basic cover paid (Satz 2); Nr. 2 in full.
            m_r.ownTrainingDeductible += qMin(nonNegative(p.ownTrainingCosts), m_law.ownTrainingCap.value);
            const Cents maintenance = nonNegative(p.maintenancePaid);
            m_r.maintenanceDeductible += qMin(maintenance, m_law.maintenanceCap.value
                                                               + qMin(nonNegative(p.maintenanceRecipientInsurance), maintenance));
            m_r.pensionPaymentsDeductible += nonNegative(p.pensionPaymentsMade);
        }
        if (church < 0) {
            m_r.refundSurplus += -church;
            church = 0;
        }
        m_r.totalIncome += m_r.refundSurplus;
        m_r.churchTaxPaid = church;

        // § 10 Abs. 1 Nr. 5 and 9, per child; a what-if change of childcare
        // goes to the first child this assessment counts whose care counts.
        bool childcareDeltaPlaced = false;
        for (const ChildInput& child : m_in.children) {
            const Share share = childCostShare(child);
            if (share == Share::None)
                continue;
            if (child.childcareAllowed) {
                Cents childcare = scaled(nonNegative(child.childcareCosts), share);
                if (!childcareDeltaPlaced) {
                    childcare = nonNegative(childcare + m_whatIf.childcare);
                    childcareDeltaPlaced = true;
                }
                m_r.childcareCosts += childcare;
                const Cents cap = scaled(m_law.childcareCapPerChild.value, share);
                m_r.childcareCap += cap;
                m_r.childcareDeductible += qMin(applyRate(childcare, m_law.childcareShare.value, Rounding::Ceil), cap);
            }
            const Cents fees = scaled(nonNegative(child.schoolFees), share);
            m_r.schoolFees += fees;
            m_r.schoolFeesDeductible += qMin(applyRate(fees, m_law.schoolFeesShare.value, Rounding::Ceil),
                                             scaled(m_law.schoolFeesCapPerChild.value, share));
        }

        // § 10b Abs. 1: up to 20 % of the total income.
        m_r.donations = nonNegative(m_r.donations + m_whatIf.donations);
        m_r.donationsCap = applyRate(nonNegative(m_r.totalIncome), m_law.donationsShareOfIncome.value,
                                     Rounding::Floor);
        m_r.donationsDeductible = qMin(m_r.donations, m_r.donationsCap);
        // § 10b Abs. 2: party donations beyond those § 34g reduces the tax for.
        m_r.partyDonations = nonNegative(m_r.partyDonations + m_whatIf.partyDonations);
        const Cents reducedFor = qMin(m_r.partyDonations, partyDonationsForReduction());
        m_r.partyDonationsDeductible = qMin(m_r.partyDonations - reducedFor, m_law.partyDonationsCap.value * couples());

        m_r.otherSpecialExpenses = m_r.churchTaxPaid + m_r.childcareDeductible + m_r.schoolFeesDeductible
                                   + m_r.donationsDeductible + m_r.partyDonationsDeductible + m_r.ownTrainingDeductible
                                   + m_r.maintenanceDeductible + m_r.pensionPaymentsDeductible;
        // § 10c (Abs. 1 Nr. 4, 5, 7, 9, Abs. 1a, § 10b): the lump sum when the
        // expenses are lower; doubled for the joint assessment.
        const Cents lumpSum = m_law.specialExpensesLumpSum.value * couples();
        if (m_r.otherSpecialExpenses < lumpSum)
            m_r.specialExpensesLumpSum = lumpSum;
        m_r.specialExpenses = m_r.provisionDeducted + qMax(m_r.otherSpecialExpenses, lumpSum);
    }

    // The donations whose half reaches the § 34g maximum.
    Cents partyDonationsForReduction() const
    {
        return mulDiv(m_law.partyDonationReductionCap.value * couples(), m_law.partyDonationRate.value.den,
                      m_law.partyDonationRate.value.num, Rounding::Floor);
    }

    void computeBurdens()
    {
        m_r.burdensWithOwnShare = nonNegative(householdShare(nonNegative(m_in.burdensWithOwnShare))
                                              + m_whatIf.burdensWithOwnShare);
        // § 33 Abs. 3: an own share only against burdens that bear one.
        if (m_r.burdensWithOwnShare > 0)
            m_r.reasonableBurden = reasonableBurden(m_law, m_r.totalIncome, m_r.childCount,
                                                    m_r.tariff == TariffKind::Splitting);
        m_r.burdensDeductible = nonNegative(m_r.burdensWithOwnShare - m_r.reasonableBurden);

        // § 33a Abs. 1: maximum plus their basic insurance, less their own
        // income beyond the allowance, per month supported; abroad the
        // maximum and the allowance by the country group (Satz 6).
        for (const SupportedPersonInput& s : m_in.supported) {
            const int quarterMonths = qBound(0, s.months, 12) * countryGroupQuarters(s.countryGroup);
            const Cents maximum = mulDiv(m_law.supportMaximum.value, quarterMonths, 48, Rounding::Ceil)
                                  + nonNegative(s.basicInsurance);
            const Cents allowance = mulDiv(m_law.supportOwnIncomeAllowance.value, quarterMonths, 48, Rounding::Ceil);
            const Cents limit = nonNegative(maximum - nonNegative(nonNegative(s.ownIncome) - allowance));
            m_r.supportDeductible += householdShare(qMin(nonNegative(s.costs), limit));
        }
        // § 33a Abs. 2 and § 33b Abs. 5 follow the child allowance's share.
        for (const ChildInput& child : m_in.children) {
            const Share share = childShare(child);
            if (child.awayForEducation)
                m_r.educationAllowance += scaled(mulDiv(m_law.educationAllowance.value,
                                                        qBound(0, child.educationMonths, 12), 12, Rounding::Ceil),
                                                 share);
            m_r.disabilityLumpSums += scaled(disabilityLumpSum(child.disabilityDegree, child.blindOrHelpless), share);
            if (child.survivorsLumpSum)
                m_r.survivorsLumpSums += scaled(m_law.survivorsLumpSum.value, share);
        }
        for (int i = 0; i < m_r.personCount; ++i) {
            const PersonInput& p = input(i);
            m_r.disabilityLumpSums += disabilityLumpSum(p.disabilityDegree, p.blindOrHelpless);
            // § 33b Abs. 6 Satz 6: shared by all who care for the person.
            m_r.nursingLumpSums += mulDiv(qMax(0, p.nursingCases) * m_law.nursingLumpSum.value, 1,
                                          1 + qMax(0, p.nursingSharedWith), Rounding::Ceil);
            if (p.survivorsLumpSum)
                m_r.survivorsLumpSums += m_law.survivorsLumpSum.value;
        }
        m_r.extraordinaryBurdens = m_r.burdensDeductible + m_r.supportDeductible + m_r.educationAllowance
                                   + m_r.disabilityLumpSums + m_r.nursingLumpSums + m_r.survivorsLumpSums;
    }

    void computeIncomeAndHardship()
    {
        // § 10d Abs. 2: before the special expenses; beyond the unlimited
        // amount only the share of the rest.
        Cents carried = 0;
        for (int i = 0; i < m_r.personCount; ++i)
            carried += nonNegative(input(i).lossCarryForward);
        const Cents available = nonNegative(m_r.totalIncome);
        const Cents unlimited = m_law.lossCarryForwardUnlimited.value * couples();
        const Cents limit = qMin(available, unlimited)
                            + applyRate(nonNegative(available - unlimited), m_law.lossCarryForwardExcessShare.value,
                                        Rounding::Floor);
        m_r.lossCarryForwardUsed = qMin(carried, limit);
        m_r.income = m_r.totalIncome - m_r.lossCarryForwardUsed - m_r.specialExpenses - m_r.extraordinaryBurdens;

        // § 46 Abs. 3 and 5 with § 70 EStDV: small income beside the wages,
        // less the allowance of § 13 Abs. 3 and the age relief not due to wages.
        bool hasWages = false;
        Cents beside = 0;
        for (int i = 0; i < m_r.personCount; ++i) {
            const PersonResult& p = m_r.persons[i];
            hasWages = hasWages || p.grossWage > 0 || p.civilPension > 0;
            beside += p.sumOfIncome - p.employmentIncome - (p.ageRelief - p.ageReliefOnWages);
        }
        beside -= m_r.agricultureAllowance;
        if (hasWages && beside > 0) {
            if (beside <= m_law.hardshipLimit.value)
                m_r.hardshipCompensation = beside;
            else if (beside < m_law.hardshipUpperLimit.value)
                m_r.hardshipCompensation = m_law.hardshipUpperLimit.value - beside;
        }
    }

    // The tariff tax (§ 32a with § 32b and § 34 Abs. 1), whole euros.
    qint64 tariffOn(Cents taxable) const
    {
        return tariffTaxWithExtraordinary(m_law, taxable, m_r.extraordinaryIncome, m_r.progressionIncome, m_r.tariff);
    }

    void computeTaxableIncomeAndTariff()
    {
        const Cents beforeChildren = m_r.income - m_r.hardshipCompensation;
        // § 31: per child in turn, the allowances only where the tax they
        // save exceeds the child benefit; the benefit is then added to the tax.
        for (ChildResult& child : m_r.children) {
            m_r.childAllowancesAll += child.allowance;
            if (child.allowance == 0)
                continue;
            const Cents base = beforeChildren - m_r.childAllowances;
            child.taxRelief = euros(tariffOn(base) - tariffOn(base - child.allowance));
            if (child.taxRelief > child.childBenefit) {
                child.allowanceGranted = true;
                m_r.childAllowances += child.allowance;
                m_r.childBenefitAdded += child.childBenefit;
            }
        }
        m_r.taxableIncome = beforeChildren - m_r.childAllowances;
        m_r.taxableIncomeForSurcharges = beforeChildren - m_r.childAllowancesAll;
        if (m_r.progressionIncome != 0 && m_r.taxableIncome > 0)
            m_r.specialRateMillionths = specialRateMillionths(m_law, floorEuros(m_r.taxableIncome),
                                                              floorEuros(m_r.progressionIncome), m_r.tariff);
        m_r.tariffTax = euros(tariffOn(m_r.taxableIncome));
        if (m_r.extraordinaryIncome > 0) {
            const Cents rest = m_r.taxableIncome - m_r.extraordinaryIncome;
            m_r.extraordinaryTax = m_r.tariffTax
                                   - (rest > 0 ? euros(tariffTaxWithProgression(m_law, floorEuros(rest),
                                                                                floorEuros(m_r.progressionIncome),
                                                                                m_r.tariff))
                                               : 0);
        }
    }

    // § 35 Abs. 1: 3.8 times each base amount, at most the trade tax to pay
    // (Satz 5), together at most the share of the tax that the positive
    // business income has in the positive income of each kind and person
    // (Satz 2).
    Cents tradeTaxCredit(Cents reducedTariffTax, Cents* maximum) const
    {
        Cents wanted = 0;
        Cents business = 0;
        Cents all = 0;
        for (int i = 0; i < m_r.personCount; ++i) {
            const PersonInput& in = input(i);
            wanted += qMin(applyRate(nonNegative(in.tradeTaxBaseAmount), m_law.tradeTaxCreditFactor.value, Rounding::Ceil),
                           nonNegative(in.tradeTaxPaid));
            const PersonResult& p = m_r.persons[i];
            business += nonNegative(p.businessIncome);
            for (Cents kind : {p.agricultureIncome, p.businessIncome, p.selfEmployedIncome, p.employmentIncome,
                               p.capitalIncome, p.rentalIncome, p.otherIncome})
                all += nonNegative(kind);
        }
        const Cents cap = all > 0 ? mulDiv(nonNegative(reducedTariffTax), business, all, Rounding::Floor) : 0;
        if (maximum)
            *maximum = cap;
        return qMin(wanted, cap);
    }

    // R 2 Abs. 2 EStR: the tariff tax less the foreign tax on capital income
    // at the tariff, § 35, § 34g and § 35a in that order, each at most the
    // tax left; the sum of them. `tradeTax` false leaves § 35 out (§ 51a
    // Abs. 2 Satz 3). `shown` receives each reduction's figure.
    Cents reductionsOn(Cents taxable, Cents tariffTax, bool tradeTax, AssessmentResult* shown = nullptr) const
    {
        AssessmentResult scratch;
        AssessmentResult& r = shown ? *shown : scratch;
        Cents tax = tariffTax;
        if (m_r.capitalAtTariff) {
            // § 32d Abs. 6 Satz 2 with Abs. 5: up to the tax the capital income adds.
            Cents foreign = 0;
            for (int i = 0; i < m_r.personCount; ++i)
                foreign += nonNegative(input(i).capitalForeignTax);
            const Cents added = tax - euros(tariffOn(taxable - m_r.capitalIncome));
            r.capitalForeignTaxCredited = qBound<Cents>(0, foreign, nonNegative(added));
            tax -= r.capitalForeignTaxCredited;
        }
        if (tradeTax) {
            r.reductionTradeTax = qMin(tradeTaxCredit(tax, &r.tradeTaxCreditMaximum), nonNegative(tax));
            tax -= r.reductionTradeTax;
        }
        const Cents partyCap = m_law.partyDonationReductionCap.value * couples();
        Cents voterDonations = 0;
        for (int i = 0; i < m_r.personCount; ++i)
            voterDonations += nonNegative(input(i).voterAssociationDonations);
        const Cents wanted[5] = {
            qMin(applyRate(m_r.partyDonations, m_law.partyDonationRate.value, Rounding::Ceil), partyCap),
            qMin(applyRate(voterDonations, m_law.partyDonationRate.value, Rounding::Ceil), partyCap),
            qMin(applyRate(m_r.minijobCosts, m_law.householdRate.value, Rounding::Ceil),
                 householdShare(m_law.minijobCap.value)),
            qMin(applyRate(m_r.householdServiceCosts, m_law.householdRate.value, Rounding::Ceil),
                 householdShare(m_law.householdServicesCap.value)),
            qMin(applyRate(m_r.craftsmenCosts, m_law.householdRate.value, Rounding::Ceil),
                 householdShare(m_law.craftsmenCap.value))};
        Cents* granted[5] = {&r.reductionParty, &r.reductionVoterAssociations, &r.reductionMinijobs,
                             &r.reductionHouseholdServices, &r.reductionCraftsmen};
        for (int i = 0; i < 5; ++i) {
            *granted[i] = qMin(wanted[i], nonNegative(tax));
            tax -= *granted[i];
        }
        return tariffTax - tax;
    }

    // § 32d Abs. 1, 3, 4 with Abs. 5: each person's capital income outside
    // the tariff, with the church tax rate of a member.
    void computeCapitalFlatTax()
    {
        for (int i = 0; i < m_r.personCount; ++i) {
            PersonResult& p = m_r.persons[i];
            const Rate church = input(i).churchMember ? churchTaxRate(m_law, m_in.state) : Rate{0, 1};
            Cents credited = 0;
            p.capitalFlatTax = flatCapitalTax(m_law, p.capitalIncomeFlat, input(i).capitalForeignTax, church, &credited);
            m_r.capitalFlatTax += p.capitalFlatTax;
            if (p.capitalIncomeFlat > 0)
                m_r.capitalForeignTaxCredited += credited;
        }
    }

    void computeReductions()
    {
        m_r.minijobCosts = nonNegative(householdShare(nonNegative(m_in.minijobCosts)) + m_whatIf.minijobs);
        m_r.householdServiceCosts = nonNegative(householdShare(nonNegative(m_in.householdServiceCosts))
                                                + m_whatIf.householdServices);
        m_r.craftsmenCosts = nonNegative(householdShare(nonNegative(m_in.craftsmenCosts)) + m_whatIf.craftsmen);
        m_r.reductions = reductionsOn(m_r.taxableIncome, m_r.tariffTax, true, &m_r);
        computeCapitalFlatTax();
        // § 2 Abs. 6: the tax after the reductions, with the tax of § 32d
        // Abs. 3 and 4 and the child benefit of § 31 Satz 4.
        m_r.incomeTax = m_r.tariffTax - m_r.reductions + m_r.capitalFlatTax + m_r.childBenefitAdded;

        // § 51a Abs. 2, SolZG § 3 Abs. 2: the surcharges' base has every
        // child's allowances deducted and the same reductions, without the
        // child benefit; the church tax's without § 35 (§ 51a Abs. 2 Satz 3).
        const Cents tariff = euros(tariffOn(m_r.taxableIncomeForSurcharges));
        m_r.taxForSurcharges = tariff - reductionsOn(m_r.taxableIncomeForSurcharges, tariff, true);
        m_r.taxForChurchTax = tariff - reductionsOn(m_r.taxableIncomeForSurcharges, tariff, false);
    }

    void computeSurcharges()
    {
        m_r.solidarityBase = m_r.taxForSurcharges + m_r.capitalFlatTax;
        m_r.solidarity = solidaritySurcharge(m_law, m_r.solidarityBase, m_r.tariff, m_r.capitalFlatTax);
        const bool member0 = input(0).churchMember;
        const bool member1 = joint() && input(1).churchMember;
        if (!member0 && !member1)
            return;
        // One spouse a member (§ 4 Abs. 3 KiStG Berlin; the other states'
        // church tax laws alike): the joint tax and taxable income
        // apportioned by the basic tariff on each spouse's sum of income.
        qint64 own = 1;
        qint64 whole = 1;
        if (joint() && !(member0 && member1)) {
            own = basicTariff(m_law, floorEuros(m_r.persons[member0 ? 0 : 1].sumOfIncome));
            whole = own + basicTariff(m_law, floorEuros(m_r.persons[member0 ? 1 : 0].sumOfIncome));
            if (whole == 0) {
                own = 1;
                whole = 2;
            }
        }
        // The members' base: their share of the tariff tax and their own tax
        // of § 32d; one rate on it.
        const Cents tariffBase = mulDiv(m_r.taxForChurchTax, own, whole, Rounding::Floor);
        Cents flat[2] = {0, 0};
        for (int i = 0; i < m_r.personCount; ++i)
            if (input(i).churchMember)
                flat[i] = m_r.persons[i].capitalFlatTax;
        m_r.churchTaxBase = tariffBase + flat[0] + flat[1];
        m_r.churchTax = churchTax(m_law, m_r.churchTaxBase, m_in.state);
        // Kappung: the part on the tariff tax at most the state's share of
        // the (apportioned) taxable income, in whole euros as the assessment
        // states it (§ 32a Abs. 1 rounds it down).
        const ChurchTaxStateLaw& stateLaw = churchTaxStateLaw(m_in.state);
        if (stateLaw.capRate.num > 0 && (stateLaw.capAutomatic || m_in.churchTaxCapRequested)) {
            const Cents wholeTaxable = euros(floorEuros(nonNegative(m_r.taxableIncomeForSurcharges)));
            const Cents taxable = mulDiv(wholeTaxable, own, whole, Rounding::Floor);
            const Cents cap = applyRate(taxable, stateLaw.capRate, Rounding::Floor);
            m_r.churchTaxCapReduction = nonNegative(churchTax(m_law, tariffBase, m_in.state) - cap);
            m_r.churchTax -= m_r.churchTaxCapReduction;
        }
        if (member0 && member1) {
            // Each spouse the church tax on the own § 32d tax and half the rest.
            const Cents own0 = churchTax(m_law, flat[0], m_in.state);
            const Cents own1 = churchTax(m_law, flat[1], m_in.state);
            const Cents shared = m_r.churchTax - own0 - own1;
            m_r.churchTaxPerson[0] = own0 + mulDiv(shared, 1, 2, Rounding::Floor);
            m_r.churchTaxPerson[1] = m_r.churchTax - m_r.churchTaxPerson[0];
            return;
        }
        const int member = member0 ? 0 : 1;
        // The besonderes Kirchgeld of a member whose spouse is none, where it
        // is higher than the church tax on the member's share.
        if (joint() && input(member).levyingChurch && stateLaw.specialLevy) {
            const Cents levy = specialChurchLevy(m_r.taxableIncomeForSurcharges);
            if (levy > m_r.churchTax) {
                m_r.specialChurchLevy = levy;
                m_r.churchTax = levy;
            }
        }
        m_r.churchTaxPerson[member] = m_r.churchTax;
    }

    void computeBalance()
    {
        for (int i = 0; i < m_r.personCount; ++i) {
            const PersonInput& p = input(i);
            m_r.paidIncomeTax += p.withheldWageTax + p.prepaidIncomeTax;
            m_r.paidSolidarity += p.withheldSolidarity + p.prepaidSolidarity;
            m_r.paidChurchTax += p.withheldChurchTax + p.prepaidChurchTax;
            // § 36 Abs. 2 Nr. 2: the tax withheld on capital income counts
            // where the assessment takes that income.
            if (takesWithheldCapitalIncome(p, m_withheldCapital)) {
                m_r.capitalTaxCredited += nonNegative(p.capitalTaxWithheld);
                m_r.paidSolidarity += nonNegative(p.capitalSolidarityWithheld);
                m_r.paidChurchTax += nonNegative(p.capitalChurchTaxWithheld);
            }
        }
        m_r.paidIncomeTax += m_r.capitalTaxCredited;
        m_r.refundIncomeTax = m_r.paidIncomeTax - m_r.incomeTax;
        m_r.refundSolidarity = m_r.paidSolidarity - m_r.solidarity;
        m_r.refundChurchTax = m_r.paidChurchTax - m_r.churchTax;
        m_r.refund = m_r.refundIncomeTax + m_r.refundSolidarity + m_r.refundChurchTax;
    }

    const LawParameters& m_law;
    const CaseInput& m_in;
    const WhatIf& m_whatIf;
    const bool m_withheldCapital;
    AssessmentResult m_r;
};

AssessmentResult invalidResult(int year, AssessmentKind kind)
{
    AssessmentResult r;
    r.year = year;
    r.kind = kind;
    return r;
}

} // namespace

AssessmentResult computeAssessment(const CaseInput& input, AssessmentKind kind, int person, const WhatIf& whatIf)
{
    const LawParameters* law = lawFor(input.year);
    if (!law) {
        vn_logWarning(QStringLiteral("Keine Steuerberechnung fuer das Jahr %1: kein Tarif hinterlegt.").arg(input.year));
        return invalidResult(input.year, kind);
    }
    QVector<CappedAmount> capped;
    const CaseInput normalized = normalizedInput(input, &capped);
    const WhatIf deltas = normalizedWhatIf(whatIf, &capped);
    const int who = qBound(0, person, 1);
    const bool favourableTest = AssessmentRun(*law, normalized, kind, who, deltas, false, false).capitalFavourableTestRequested();
    // § 32d Abs. 6 Satz 1: all capital income enters, at the tariff where
    // that gives the lower income tax with the surcharges.
    AssessmentResult result = AssessmentRun(*law, normalized, kind, who, deltas, favourableTest, false).run();
    if (favourableTest) {
        AssessmentResult tariff = AssessmentRun(*law, normalized, kind, who, deltas, true, true).run();
        const auto burden = [](const AssessmentResult& r) { return r.incomeTax + r.solidarity + r.churchTax; };
        if (burden(tariff) < burden(result))
            result = std::move(tariff);
    }
    for (const CappedAmount& amount : capped) {
        if (!result.capped.contains(amount))
            result.capped.append(amount);
    }
    return result;
}

CaseResult computeCase(const CaseInput& input, const WhatIf& whatIf)
{
    CaseResult result;
    if (input.married && !input.persons[1].present)
        vn_logWarning(QStringLiteral("Verheiratet ohne Daten des Ehegatten: Berechnung nach dem Grundtarif."));
    result.couple = input.isCouple();
    if (!result.couple) {
        result.main = computeAssessment(input, AssessmentKind::Single, 0, whatIf);
        return result;
    }
    result.filedKind = input.filedKind == AssessmentKind::Individual ? AssessmentKind::Individual
                                                                     : AssessmentKind::Joint;
    result.main = computeAssessment(input, AssessmentKind::Joint, 0, whatIf);
    for (int p = 0; p < 2; ++p)
        result.individual[p] = computeAssessment(input, AssessmentKind::Individual, p, whatIf);
    return result;
}

} // namespace TaxCalc
