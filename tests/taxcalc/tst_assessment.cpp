#include "fenutest.h"

#include "taxcalc/assessment/assessment.h"
#include "taxcalc/assessment/categorybounds.h"

#include "base/log/vnlog.h"

#include <QSet>

using namespace TaxCalc;

Q_DECLARE_METATYPE(TaxCalc::CaseInput)
Q_DECLARE_METATYPE(TaxCalc::FederalState)
Q_DECLARE_METATYPE(TaxCalc::WhatIfCategory)
Q_DECLARE_METATYPE(TaxCalc::ChildInput)

namespace {

PersonInput employee(qint64 wageEuros)
{
    PersonInput p;
    p.present = true;
    p.grossWage = euros(wageEuros);
    return p;
}

CaseInput single(qint64 wageEuros)
{
    CaseInput in;
    in.persons[0] = employee(wageEuros);
    return in;
}

// Case (a): single, church member, 30,000 wage, 20 km on 220 days,
// 5,000 wage tax, 275 surcharge and 450 church tax withheld.
CaseInput caseA(FederalState state)
{
    CaseInput in = single(30000);
    in.state = state;
    PersonInput& p = in.persons[0];
    p.churchMember = true;
    p.commute.kilometres = 20;
    p.commute.days = 220;
    p.withheldWageTax = euros(5000);
    p.withheldSolidarity = euros(275);
    p.withheldChurchTax = euros(450);
    return in;
}

// Case (b): couple, no church, wages 50,000 and 12,000, 9,800 wage tax and
// 495 surcharge withheld in all.
CaseInput caseB()
{
    CaseInput in;
    in.married = true;
    in.persons[0] = employee(50000);
    in.persons[1] = employee(12000);
    in.persons[0].withheldWageTax = euros(8000);
    in.persons[0].withheldSolidarity = euros(440);
    in.persons[1].withheldWageTax = euros(1800);
    in.persons[1].withheldSolidarity = euros(55);
    return in;
}

ChildInput child(const QDate& birth, int firstMonth = 1, int months = 12)
{
    ChildInput c;
    c.birth = birth;
    c.monthMask = ChildInput::monthRange(firstMonth, firstMonth + months - 1);
    return c;
}

} // namespace

// Expected figures follow the law text by hand: §§ 9, 9a, 10, 10c, 32a EStG
// 2017, SolZG §§ 3, 4, the church tax rates; tariff values as evaluated in
// the tariff test.
class AssessmentTest : public QObject
{
    Q_OBJECT

private slots:
    void wholeCaseA_data()
    {
        QTest::addColumn<FederalState>("state");
        QTest::addColumn<qint64>("church");
        QTest::addColumn<qint64>("refund");
        // Income 30,000 - 20 * 220 * 0.30 = 28,680; church tax paid 450 as a
        // special expense (above the 36 lump sum): taxable 28,230, tax 4,873,
        // surcharge 268.01; refund 5,725 - 4,873 - 268.01 - church tax.
        QTest::newRow("9 % state") << FederalState::Hessen << qint64(43857) << qint64(14542);
        QTest::newRow("8 % state") << FederalState::Bayern << qint64(38984) << qint64(19415);
    }

    void wholeCaseA()
    {
        QFETCH(FederalState, state);
        QFETCH(qint64, church);
        QFETCH(qint64, refund);
        const CaseResult result = computeCase(caseA(state));
        QVERIFY(!result.couple);
        const AssessmentResult& r = result.main;
        QCOMPARE(r.persons[0].commutingAllowance, euros(1320));
        QCOMPARE(r.taxableIncome, euros(28230));
        QCOMPARE(r.incomeTax, euros(4873));
        QCOMPARE(r.solidarity, Cents(26801));
        QCOMPARE(r.churchTax, Cents(church));
        QCOMPARE(r.refund, Cents(refund));
    }

    void wholeCaseB()
    {
        // Each 1,000 lump sum: 49,000 + 11,000; 72 special expenses lump sum:
        // taxable 59,928; splitting 2 * 5,408; surcharge 594.88; back payment.
        const CaseResult result = computeCase(caseB());
        QVERIFY(result.couple);
        const AssessmentResult& joint = result.main;
        QCOMPARE(joint.kind, AssessmentKind::Joint);
        QCOMPARE(joint.specialExpensesLumpSum, euros(72));
        QCOMPARE(joint.taxableIncome, euros(59928));
        QCOMPARE(joint.incomeTax, euros(10816));
        QCOMPARE(joint.solidarity, Cents(59488));
        QCOMPARE(joint.refund, Cents(-111588));

        // § 26a: each spouse alone on the basic tariff with a single lump sum:
        // 48,964 -> 12,147 (668.08); 10,964 -> 346 (none).
        const AssessmentResult& husband = result.individual[0];
        const AssessmentResult& wife = result.individual[1];
        QCOMPARE(husband.taxableIncome, euros(48964));
        QCOMPARE(husband.incomeTax, euros(12147));
        QCOMPARE(husband.solidarity, Cents(66808));
        QCOMPARE(husband.refund, Cents(-437508));
        QCOMPARE(wife.incomeTax, euros(346));
        QCOMPARE(wife.refund, euros(1509));
        QCOMPARE(result.individualRefund(), Cents(-437508 + 150900));
        QCOMPARE(result.filedRefund(), Cents(-111588));
        CaseInput separately = caseB();
        separately.filedKind = AssessmentKind::Individual;
        QCOMPARE(computeCase(separately).filedRefund(), Cents(-437508 + 150900));
    }

    void incomeRules_data()
    {
        QTest::addColumn<CaseInput>("input");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<qint64>("expected");

        CaseInput in = single(40000);
        in.persons[0].commute = {100, 220, false, 0};
        // 100 km * 220 days * 0.30 = 6,600, capped at 4,500 (§ 9 Abs. 1 Nr. 4).
        QTest::newRow("commuting capped") << in << "person0.commutingAllowance" << euros(4500);
        in.persons[0].commute.byOwnOrProvidedCar = true;
        QTest::newRow("commuting by own car uncapped") << in << "person0.commutingAllowance" << euros(6600);
        in.persons[0].commute = {10, 200, false, euros(900)};
        QTest::newRow("higher public transport costs") << in << "person0.commutingAllowance" << euros(900);
        // § 9a: the lump sum at most the wage.
        QTest::newRow("lump sum capped at the wage") << single(600) << "person0.wageIncome" << Cents(0);

        in = single(0);
        in.persons[0].servicesIncome = euros(255);
        QTest::newRow("services below 256") << in << "person0.servicesTaxable" << Cents(0);
        in.persons[0].servicesIncome = euros(256);
        QTest::newRow("services at 256") << in << "person0.servicesTaxable" << euros(256);
        in = single(0);
        in.persons[0].privateSalesGain = euros(599);
        QTest::newRow("private sales below 600") << in << "person0.privateSalesTaxable" << Cents(0);
        in.persons[0].privateSalesGain = euros(600);
        QTest::newRow("private sales at 600") << in << "person0.privateSalesTaxable" << euros(600);
        in.persons[0].privateSalesGain = euros(-5000);
        QTest::newRow("private sales loss offsets nothing") << in << "sumOfIncome" << Cents(0);

        // § 22: pension from 2017, taxable share 74 %: 8,880 less 102.
        in = single(0);
        in.persons[0].statutoryPension = euros(12000);
        in.persons[0].statutoryPensionStartYear = 2017;
        QTest::newRow("pension taxable share") << in << "person0.pensionIncome" << euros(8778);
        in.persons[0].pensionTaxFreeAmount = euros(5000);
        QTest::newRow("pension fixed tax-free part") << in << "person0.pensionIncome" << euros(6898);

        // § 19 Abs. 2, start 2017: 20.8 % of 20,000 = 4,160, at most 1,560;
        // supplement 468; lump sum 102.
        in = single(0);
        in.persons[0].civilPension = euros(20000);
        in.persons[0].civilPensionStartYear = 2017;
        QTest::newRow("civil-servant pension") << in << "person0.civilPensionIncome" << euros(17870);
        // Six months: maximum 780 and supplement 234 (a twelfth per month off).
        in.persons[0].civilPensionMonths = 6;
        QTest::newRow("civil-servant pension half a year") << in << "person0.civilPensionIncome" << euros(18884);

        // § 24a, first year 2017: 20.8 % of the wage, at most 988.
        in = single(10000);
        in.persons[0].birthDate = QDate(1952, 6, 1);
        QTest::newRow("age relief capped") << in << "ageRelief" << euros(988);
        in.persons[0].birthDate = QDate(1953, 1, 1);
        QTest::newRow("64 completed on 31 Dec 2016") << in << "ageRelief" << euros(988);
        in.persons[0].birthDate = QDate(1953, 1, 2);
        QTest::newRow("64 completed in 2017") << in << "ageRelief" << Cents(0);

        // § 24a Satz 1, 2, first year 2010 (born 1 March 1945): 32 %, at most
        // 1,520. § 32d Abs. 6: 5,000 taxed at source less the 801 the bank
        // exempted join the tariff (no tax against 1,049.75 at 25 %), and
        // with them the base: 4,199 * 32 % = 1,343.68.
        in = single(0);
        in.persons[0].birthDate = QDate(1945, 3, 1);
        in.persons[0].capitalIncomeWithheld = euros(5000);
        in.persons[0].capitalAllowanceUsed = euros(801);
        in.persons[0].capitalTaxWithheld = Cents(104975);
        in.persons[0].capitalFavourableTest = true;
        QTest::newRow("age relief base with capital income at the tariff") << in << "person0.ageReliefBase" << euros(4199);
        QTest::newRow("age relief on capital income at the tariff") << in << "ageRelief" << Cents(134368);
        // § 22 Nr. 1a counts, the annuity (Satz 2 Nr. 2) does not: 4,000
        // maintenance less the 102 of § 9a Satz 1 Nr. 3 = 3,898; beside a
        // pension (start 2010, 60 % of 18,000 = 10,800) the lump sum comes
        // off the pension and the maintenance counts whole.
        in = single(0);
        in.persons[0].birthDate = QDate(1945, 3, 1);
        in.persons[0].maintenanceReceived = euros(4000);
        QTest::newRow("age relief base with maintenance received") << in << "person0.ageReliefBase" << euros(3898);
        in.persons[0].statutoryPension = euros(18000);
        in.persons[0].statutoryPensionStartYear = 2010;
        QTest::newRow("age relief base with maintenance beside a pension") << in << "person0.ageReliefBase" << euros(4000);

        // § 10 Abs. 4: the cap by the answer on the cover; a wage decides first.
        in = single(0);
        QTest::newRow("no wage, no answer: the cover paid alone") << in << "person0.insuranceCapSelfPaid" << euros(2800);
        in.persons[0].coveredWithoutOwnContributions = true;
        QTest::newRow("family-insured without wage") << in << "person0.insuranceCapCoveredByOthers" << euros(1900);
        QTest::newRow("family-insured: not the cap of the cover paid alone") << in << "person0.insuranceCapSelfPaid" << Cents(0);
        in = single(5400);
        in.persons[0].coveredWithoutOwnContributions = true;
        QTest::newRow("family-insured with a wage: the wage decides") << in << "person0.insuranceCapWageOrPension" << euros(1900);
        QTest::newRow("family-insured with a wage: not the answer") << in << "person0.insuranceCapCoveredByOthers" << Cents(0);
        // A statutory pension brings the insurance's share or subsidy (§ 3
        // Nr. 14): 1,900; a professional scheme's pension or a Basisrente
        // none: 2,800 for the cover paid alone, 1,900 by the answer.
        in = single(0);
        in.persons[0].statutoryPension = euros(20000);
        in.persons[0].statutoryPensionStartYear = 2012;
        in.persons[0].pensionHealthSubsidy = true;
        QTest::newRow("statutory pension: the subsidy") << in << "person0.insuranceCapWageOrPension" << euros(1900);
        in.persons[0].pensionHealthSubsidy = false;
        QTest::newRow("professional scheme's pension: the cover paid alone") << in << "person0.insuranceCapSelfPaid" << euros(2800);
        QTest::newRow("professional scheme's pension: not the pension's cap") << in << "person0.insuranceCapWageOrPension" << Cents(0);
        in.persons[0].coveredWithoutOwnContributions = true;
        QTest::newRow("professional scheme's pension, family-insured") << in << "person0.insuranceCapCoveredByOthers" << euros(1900);

        // § 10 Abs. 1 Nr. 5: 1,500 of childcare, two thirds = 1,000 under the
        // cap of 4,000; nothing, and no cap, for a child of 14 or more.
        in = single(40000);
        in.children.append(ChildInput());
        in.children[0].childcareCosts = euros(1500);
        QTest::newRow("childcare under 14") << in << "childcareDeductible" << euros(1000);
        in.children[0].childcareAllowed = false;
        QTest::newRow("childcare at 14 or more") << in << "childcareDeductible" << Cents(0);
        QTest::newRow("no cap for a child of 14 or more") << in << "childcareCap" << Cents(0);

        // § 33 Abs. 3 in bands: 15,340 * 5 % + 35,790 * 6 % + 8,870 * 7 %.
        in = single(61000);
        in.burdensWithOwnShare = euros(5000);
        QTest::newRow("reasonable own burden in bands") << in << "reasonableBurden" << Cents(353530);
        QTest::newRow("taxable after burdens") << in << "taxableIncome" << Cents(5849930);
        in.burdensWithOwnShare = 0;
        QTest::newRow("no own burden without burdens") << in << "reasonableBurden" << Cents(0);

        // § 10 Abs. 3, 4: 5,580 pension contributions * 84 % less the
        // employer's 2,790; health 2,460 less 4 % plus care 382.50 in full;
        // the rest under the 1,900 cap already used up.
        in = single(30000);
        PersonInput& p = in.persons[0];
        p.pensionContribEmployee = euros(2790);
        p.pensionContribEmployer = euros(2790);
        p.healthInsurance = euros(2460);
        p.careInsurance = Cents(38250);
        p.unemploymentInsurance = euros(450);
        QTest::newRow("pension contributions") << in << "pensionDeductible" << Cents(189720);
        QTest::newRow("basic insurance") << in << "insuranceDeductible" << Cents(274410);
        QTest::newRow("old law: advance deduction used up by the wage") << in << "provisionOldLaw" << euros(2001);
        QTest::newRow("new law applies") << in << "provisionDeducted" << Cents(464130);

        // § 10 Abs. 4a: without employer pension, 1,000 basic and 4,000 other
        // insurance: new law 2,800; old 900 + 1,334 + 667 = 2,901.
        in = single(0);
        in.persons[0].businessProfit = euros(40000);
        in.persons[0].privateHealthBasic = euros(1000);
        in.persons[0].otherInsurance = euros(4000);
        QTest::newRow("old law better") << in << "provisionDeducted" << euros(2901);

        // §§ 10b, 34g, 35a: party donations 2,000: 1,650 for the reduction
        // (825), 350 special expense; craftsmen 10,000 -> 1,200 cap;
        // services 1,000 -> 200. Taxable 48,650, tariff 12,022.
        in = single(50000);
        in.persons[0].partyDonations = euros(2000);
        in.craftsmenCosts = euros(10000);
        in.householdServiceCosts = euros(1000);
        QTest::newRow("party donations beyond § 34g") << in << "partyDonationsDeductible" << euros(350);
        QTest::newRow("reductions") << in << "reductions" << euros(825 + 1200 + 200);
        QTest::newRow("income tax after reductions") << in << "incomeTax" << euros(12022 - 2225);
    }

    void incomeRules()
    {
        QFETCH(CaseInput, input);
        QFETCH(QString, figure);
        QFETCH(qint64, expected);
        const AssessmentResult r = computeCase(input).main;
        bool found = false;
        for (const Figure& f : figures(r)) {
            if (f.name == figure) {
                QCOMPARE(f.value, Cents(expected));
                found = true;
            }
        }
        QVERIFY2(found, qPrintable(figure));
    }

    void children_data()
    {
        QTest::addColumn<CaseInput>("input");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<qint64>("incomeTax");
        QTest::addColumn<qint64>("solidarity");

        // Joint, 100,000 and nothing, one child: the allowances 7,356 save
        // 2,878 > 2,304 benefit: tax 21,814 + 2,304; surcharge on 21,814.
        CaseInput in;
        in.married = true;
        in.persons[0] = employee(100000);
        in.persons[1].present = true;
        in.children.append(ChildInput());
        QTest::newRow("allowances better") << in << true << euros(24118) << Cents(119977);
        // Single parent, 30,000: § 24b 1,908; half allowances 3,678 save
        // 1,070 < 1,152 half benefit: tax 4,519; the surcharge still on the
        // base with allowances: 3,449 -> 189.69.
        in = single(30000);
        in.persons[0].singleParent = true;
        in.children.append(ChildInput());
        QTest::newRow("benefit better") << in << false << euros(4519) << Cents(18969);
    }

    void children()
    {
        QFETCH(CaseInput, input);
        QFETCH(bool, granted);
        QFETCH(qint64, incomeTax);
        QFETCH(qint64, solidarity);
        const AssessmentResult r = computeCase(input).main;
        QCOMPARE(r.children.size(), 1);
        QCOMPARE(r.children.first().allowanceGranted, granted);
        QCOMPARE(r.incomeTax, Cents(incomeTax));
        QCOMPARE(r.solidarity, Cents(solidarity));
    }

    // § 66 Abs. 1 EStG: in each month the children counting in it are the
    // 1st, 2nd, ... by birth: 192, 192, 198, then 223 a month; a child
    // moves up after an elder one stops counting. Joint: whole benefits.
    void childBenefitByBirthOrder_data()
    {
        QTest::addColumn<QList<ChildInput>>("children");
        QTest::addColumn<QList<qint64>>("benefits");
        const QDate eldest(2005, 3, 1), middle(2008, 5, 1), youngest(2011, 9, 1);
        QTest::newRow("youngest first") << QList<ChildInput>{child(youngest), child(middle), child(eldest)}
                                        << QList<qint64>{2376, 2304, 2304};
        // Born in July: the 3rd for six months.
        QTest::newRow("newborn first") << QList<ChildInput>{child(QDate(2017, 7, 10), 7, 6), child(eldest), child(middle)}
                                       << QList<qint64>{6 * 198, 2304, 2304};
        // The eldest to June: the 3rd is the 2nd from July, the 4th the 3rd.
        QTest::newRow("eldest leaving in June")
            << QList<ChildInput>{child(youngest), child(middle), child(QDate(1999, 6, 15), 1, 6), child(eldest)}
            << QList<qint64>{6 * 223 + 6 * 198, 6 * 198 + 6 * 192, 6 * 192, 2304};
        QTest::newRow("twins in entry order") << QList<ChildInput>{child(middle), child(middle), child(eldest)}
                                              << QList<qint64>{2304, 2376, 2304};
        QTest::newRow("birth unknown: after the known") << QList<ChildInput>{child(QDate()), child(eldest), child(youngest)}
                                                        << QList<qint64>{2376, 2304, 2304};
    }

    void childBenefitByBirthOrder()
    {
        QFETCH(QList<ChildInput>, children);
        QFETCH(QList<qint64>, benefits);
        CaseInput in;
        in.married = true;
        in.persons[0] = employee(150000);
        in.persons[1].present = true;
        in.children = children.toVector();
        const AssessmentResult r = computeCase(in).main;
        QCOMPARE(r.children.size(), benefits.size());
        for (int c = 0; c < benefits.size(); ++c)
            QCOMPARE(r.children.at(c).childBenefit, euros(benefits.at(c)));
    }

    void yearAfterSpouseDeathUsesSplitting()
    {
        // 50,000 wage: taxable 48,964; splitting 7,528; surcharge 5.5 %
        // since above the doubled limit; lump sum not doubled.
        CaseInput in = single(50000);
        in.spouseDiedPreviousYear = true;
        const AssessmentResult r = computeCase(in).main;
        QCOMPARE(r.tariff, TariffKind::Splitting);
        QCOMPARE(r.taxableIncome, euros(48964));
        QCOMPARE(r.incomeTax, euros(7528));
        QCOMPARE(r.solidarity, Cents(41404));
    }

    void oneSpouseChurchMember()
    {
        // Case (b) with the husband a member: the joint 10,816 apportioned by
        // the basic tariff on 49,000 (12,161) and 11,000 (353): 10,510.89,
        // church tax 9 % = 945.98.
        CaseInput in = caseB();
        in.persons[0].churchMember = true;
        const AssessmentResult r = computeCase(in).main;
        QCOMPARE(r.churchTaxBase, Cents(1051089));
        QCOMPARE(r.churchTax, Cents(94598));
        QCOMPARE(r.churchTaxPerson[0], Cents(94598));
        QCOMPARE(r.churchTaxPerson[1], Cents(0));
    }

    void marriedWithoutSpouseDataIsSingle()
    {
        KvoPlatformApi::LogCapture log;
        CaseInput in = caseA(FederalState::Hessen);
        in.married = true;
        const CaseResult r = computeCase(in);
        QVERIFY(!r.couple);
        QCOMPARE(r.main.kind, AssessmentKind::Single);
        QCOMPARE(r.main.refund, Cents(14542));
        QVERIFY(log.contains(QStringLiteral("ohne Daten des Ehegatten")));
    }

    void emptyCaseHasNothingToShow()
    {
        const CaseResult r = computeCase(CaseInput());
        QVERIFY(r.main.valid);
        QVERIFY(r.main.nothingToShow());
        QCOMPARE(r.main.refund, Cents(0));
        QVERIFY(!computeCase(caseA(FederalState::Hessen)).main.nothingToShow());
    }

    void yearWithoutLawIsInvalid()
    {
        KvoPlatformApi::LogCapture log;
        CaseInput in = caseA(FederalState::Hessen);
        in.year = 2016;
        const AssessmentResult r = computeCase(in).main;
        QVERIFY(!r.valid);
        QCOMPARE(r.refund, Cents(0));
        QCOMPARE(log.lines().size(), 1);
    }

    void nextYearUsesTheLawOf2018()
    {
        // Case (a) under 2018: same taxable income 28,230; tariff 2018:
        // z = 1.4234, (220.13 z + 2,397) z + 948.49 = 4,806.38.
        CaseInput in = caseA(FederalState::Hessen);
        in.year = 2018;
        const AssessmentResult r = computeCase(in).main;
        QCOMPARE(r.taxableIncome, euros(28230));
        QCOMPARE(r.incomeTax, euros(4806));
    }

    void hugeAmountsNeitherOverflowNorWrap()
    {
        // A billion euros of wages: taxable 999,998,964, tariff 449,983,369.
        CaseInput in = single(1000000000);
        AssessmentResult r = computeCase(in).main;
        QCOMPARE(r.incomeTax, euros(449983369));
        QCOMPARE(r.solidarity, Cents(2474908529));
        QCOMPARE(r.refund, -(r.incomeTax + r.solidarity));

        // Beyond the computing range: held at 10^10 euros, with a log line.
        KvoPlatformApi::LogCapture log;
        in.persons[0].grossWage = Cents(4000000000000000000LL);
        r = computeCase(in).main;
        QCOMPARE(r.persons[0].grossWage, kMaxInputCents);
        QVERIFY(r.incomeTax > 0);
        QVERIFY(log.contains(QStringLiteral("person0.grossWage")));
    }

    void hugeAmountsOfTheSpecialRules()
    {
        // A billion each: foreign capital income at 25 % (exact to the
        // cent), severance pay under § 34, a trade-tax base amount with its
        // tax paid; nothing wraps and the taxes stay below the income.
        CaseInput in = single(1000000000);
        PersonInput& p = in.persons[0];
        p.capitalIncomeNotWithheld = euros(1000000000);
        p.extraordinaryWage = euros(1000000000);
        p.businessProfit = euros(1000000000);
        p.tradeTaxBaseAmount = euros(1000000000);
        p.tradeTaxPaid = euros(1000000000);
        p.churchMember = true;
        in.state = FederalState::Hessen;
        const AssessmentResult r = computeCase(in).main;
        // (10^9 - 801) / 4.09 = 244,498,581.66...
        QCOMPARE(r.capitalFlatTax, Cents(24449858166));
        QVERIFY(r.extraordinaryTax > 0 && r.extraordinaryTax <= euros(450000000));
        QVERIFY(r.reductionTradeTax > 0 && r.reductionTradeTax <= r.tradeTaxCreditMaximum);
        QVERIFY(r.incomeTax > 0 && r.incomeTax < euros(3000000000LL));
        QVERIFY(r.churchTax > 0 && r.solidarity > 0);
        QCOMPARE(r.refund, -(r.incomeTax + r.solidarity + r.churchTax));
    }

    void deltaMovesTheResultBeforeThresholds_data()
    {
        QTest::addColumn<WhatIfCategory>("category");
        QTest::addColumn<int>("owner");
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<qint64>("taxableChange");
        // Case (a): work expenses 1,320 already above the lump sum: 500 more
        // lower the taxable income by 500; burdens below the reasonable own
        // burden change nothing; 700 rental expenses make a 700 loss.
        QTest::newRow("work expenses") << WhatIfCategory::WorkExpenses << 0 << qint64(500) << qint64(-500);
        QTest::newRow("burdens under the own burden") << WhatIfCategory::BurdensWithOwnShare << 2 << qint64(1000)
                                                      << qint64(0);
        QTest::newRow("rental expenses") << WhatIfCategory::RentalExpenses << 0 << qint64(700) << qint64(-700);
        QTest::newRow("wage") << WhatIfCategory::GrossWage << 0 << qint64(1000) << qint64(1000);
        QTest::newRow("spouse row in a single case") << WhatIfCategory::WorkExpenses << 1 << qint64(500) << qint64(0);
    }

    void deltaMovesTheResultBeforeThresholds()
    {
        QFETCH(WhatIfCategory, category);
        QFETCH(int, owner);
        QFETCH(qint64, delta);
        QFETCH(qint64, taxableChange);
        const CaseInput in = caseA(FederalState::Hessen);
        const AssessmentResult base = computeCase(in).main;
        WhatIf whatIf;
        QVERIFY(addDelta(whatIf, category, owner, euros(delta)));
        const AssessmentResult moved = computeCase(in, whatIf).main;
        QCOMPARE(moved.taxableIncome - base.taxableIncome, euros(taxableChange));
        QCOMPARE(moved.refund > base.refund, taxableChange < 0);
    }

    void boundsOfCategories_data()
    {
        QTest::addColumn<WhatIfCategory>("category");
        QTest::addColumn<int>("owner");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<qint64>("threshold");
        QTest::addColumn<qint64>("limit");
        using B = CategoryBounds;
        // Case (a): total income 28,680.
        QTest::newRow("employee lump sum") << WhatIfCategory::WorkExpenses << 0 << unsigned(B::BelowThresholdNoEffect)
                                           << euros(1000) << Cents(0);
        QTest::newRow("services limit") << WhatIfCategory::Services << 0 << unsigned(B::BelowThresholdNoEffect)
                                        << euros(256) << Cents(0);
        // 15,340 * 5 % + 13,340 * 6 % = 767 + 800.40.
        QTest::newRow("reasonable own burden") << WhatIfCategory::BurdensWithOwnShare << 2
                                               << unsigned(B::BelowThresholdNoEffect) << Cents(156740) << Cents(0);
        QTest::newRow("donations 20 %") << WhatIfCategory::Donations << 2 << unsigned(B::AboveLimitNoEffect)
                                        << Cents(0) << euros(5736);
        QTest::newRow("party donations") << WhatIfCategory::PartyDonations << 2 << unsigned(B::AboveLimitNoEffect)
                                         << Cents(0) << euros(3300);
        QTest::newRow("pension cap") << WhatIfCategory::PensionContributions << 2 << unsigned(B::AboveLimitNoEffect)
                                     << Cents(0) << euros(23362);
        QTest::newRow("craftsmen") << WhatIfCategory::Craftsmen << 2 << unsigned(B::AboveLimitNoEffect) << Cents(0)
                                   << euros(6000);
        QTest::newRow("minijobs") << WhatIfCategory::Minijobs << 2 << unsigned(B::AboveLimitNoEffect) << Cents(0)
                                  << euros(2550);
        QTest::newRow("business expenses") << WhatIfCategory::BusinessExpenses << 0 << unsigned(B::WorksOnReduction)
                                           << Cents(0) << Cents(0);
        QTest::newRow("no child, no childcare") << WhatIfCategory::Childcare << 2 << unsigned(B::NoEffect) << Cents(0)
                                                << Cents(0);
        QTest::newRow("no spouse") << WhatIfCategory::WorkExpenses << 1 << unsigned(B::NoEffect) << Cents(0)
                                   << Cents(0);
    }

    void boundsOfCategories()
    {
        QFETCH(WhatIfCategory, category);
        QFETCH(int, owner);
        QFETCH(unsigned, flags);
        QFETCH(qint64, threshold);
        QFETCH(qint64, limit);
        const CategoryBounds b = categoryBounds(computeCase(caseA(FederalState::Hessen)).main, category, owner);
        QCOMPARE(b.flags, flags);
        QCOMPARE(b.threshold, Cents(threshold));
        QCOMPARE(b.limit, Cents(limit));
    }

    void figuresHaveUniqueNames()
    {
        QSet<QString> names;
        const auto list = figures(computeCase(caseB()).main);
        for (const Figure& f : list) {
            QVERIFY2(!names.contains(f.name), qPrintable(f.name));
            names.insert(f.name);
        }
        QVERIFY(names.contains(QStringLiteral("refund")));
        QVERIFY(names.contains(QStringLiteral("person1.wageIncome")));
    }

    // A figure found once by its name reads from any result what the list
    // gives: the joint result and each spouse's individual one (where the
    // spouse is the result's only person), and 0 for a person a result does
    // not cover; a name the list never gives is invalid and reads 0.
    void figureFoundByNameReadsEveryResult()
    {
        const CaseResult computed = computeCase(caseB());
        QVector<Figure> all = figures(computed.main);
        for (const AssessmentResult* result : {&computed.main, &computed.individual[0], &computed.individual[1]}) {
            QHash<QString, Cents> given;
            for (const Figure& f : figures(*result))
                given.insert(f.name, f.value);
            for (const Figure& f : all) {
                const FigureRef ref = FigureRef::named(f.name);
                QVERIFY2(ref.isValid(), qPrintable(f.name));
                QCOMPARE(ref.in(*result), given.value(f.name, 0));
            }
        }
        QVERIFY(computed.individual[1].persons[0].wageIncome != 0);
        QCOMPARE(FigureRef::named(QStringLiteral("person1.wageIncome")).in(computed.individual[1]),
                 computed.individual[1].persons[0].wageIncome);
        QCOMPARE(FigureRef::named(QStringLiteral("person1.wageIncome")).in(computed.individual[0]), Cents(0));
        for (const char* unknown : {"person2.wageIncome", "person0.unknown", "nothing", ""}) {
            QVERIFY(!FigureRef::named(QLatin1String(unknown)).isValid());
            QCOMPARE(FigureRef::named(QLatin1String(unknown)).in(computed.main), Cents(0));
        }
    }
};

FENU_TEST_MAIN(AssessmentTest)
#include "tst_assessment.moc"
