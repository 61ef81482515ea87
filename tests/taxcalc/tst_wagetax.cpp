#include "fenutest.h"

#include "taxcalc/wagetax/vnlohnberechnung.h"
#include "taxcalc/wagetax/wagetaxflowplan.h"

#include "base/log/vnlog.h"

using namespace TaxCalc;

Q_DECLARE_METATYPE(TaxCalc::WageTaxInput)

namespace {

WageTaxInput period(int year, int stkl, int lzz, Cents re4)
{
    WageTaxInput in;
    in.year = year;
    in.STKL = stkl;
    in.LZZ = lzz;
    in.RE4 = re4;
    in.KVZHundredths = year == 2018 ? 100 : 110;
    return in;
}

} // namespace

// Expected values are derived by hand from the formulas of the official
// programme flow plans 2017 and 2018 (MPARA, MRE4JL, MRE4, MZTABFB, UPEVP,
// MVSP, UPTAB, MST5_6, MSOLZ, UPANTEIL, MSONST), step by step with exact
// decimals and the flow plans' rounding. Worked example, 2017, class I,
// 3,000 euros a month, statutory insurance, additional rate 1.10 %:
//   annual wage 36,000.00; lump sums 1,000 + 36 = 1,036
//   pension part: 36,000 * 0.68 = 24,480.00, * 0.0935 = 2,288.88
//   health and care: 36,000 * (0.081 + 0.01275) = 3,375.00
//   provision lump sum: 2,288.88 + 3,375.00 rounded up = 5,664
//   (above the minimum 2,288.88 + 1,900 rounded up = 4,189)
//   taxable 36,000 - 1,036 - 5,664 = 29,300: tariff 5,202 a year
//   wage tax 520,200 cents / 12 = 43,350; surcharge 5.5 % of 5,202 =
//   286.11, / 12 = 2,384 cents; church-tax base 43,350.
class WageTaxTest : public QObject
{
    Q_OBJECT

private slots:
    void runningWage_data()
    {
        QTest::addColumn<WageTaxInput>("input");
        QTest::addColumn<qint64>("wageTax");
        QTest::addColumn<qint64>("solidarity");
        QTest::addColumn<qint64>("churchBase");

        WageTaxInput in = period(2017, 1, 2, 300000);
        in.R = 1;
        QTest::newRow("2017 I month 3,000") << in << qint64(43350) << qint64(2384) << qint64(43350);
        in = period(2018, 1, 2, 300000);
        in.R = 1;
        QTest::newRow("2018 I month 3,000") << in << qint64(42550) << qint64(2340) << qint64(42550);
        in = period(2017, 2, 2, 250000);
        in.ZKFTenths = 10;
        in.R = 1;
        // The child allowance lowers the surcharge and the church base only.
        QTest::newRow("2017 II month 2,500 one child") << in << qint64(26308) << qint64(435) << qint64(10275);
        // A tenth of a child: 0.1 * 7,356 = 735.60, cut to 735; the base of
        // surcharge and church tax 29,300 - 735 = 28,565 -> 4,976 (735.60
        // would leave 28,564 -> 4,975); surcharge 273.68 / 12 = 22.80; church
        // base 4,976 / 12 = 414.66.
        in = period(2017, 1, 2, 300000);
        in.ZKFTenths = 1;
        in.R = 1;
        QTest::newRow("2017 I month 3,000 a tenth of a child") << in << qint64(43350) << qint64(2280) << qint64(41466);
        in = period(2018, 3, 2, 500000);
        in.ZKFTenths = 20;
        in.R = 1;
        QTest::newRow("2018 III month 5,000 two children") << in << qint64(64250) << qint64(1683) << qint64(30600);
        in = period(2017, 4, 2, 400000);
        in.af = 1;
        in.fThousandths = 950;
        in.ZKFTenths = 5;
        QTest::newRow("2017 IV factor 0.950 half child") << in << qint64(67741) << qint64(3445) << qint64(0);
        in = period(2017, 5, 2, 200000);
        in.R = 1;
        QTest::newRow("2017 V month 2,000") << in << qint64(42200) << qint64(2321) << qint64(42200);
        QTest::newRow("2017 VI month 1,000") << period(2017, 6, 2, 100000) << qint64(11425) << qint64(628) << qint64(0);
        QTest::newRow("2017 V year 250,000 (45 % zone)")
            << period(2017, 5, 1, 25000000) << qint64(9823000) << qint64(540265) << qint64(0);
        in = period(2017, 1, 1, 6000000);
        in.PKV = 1;
        in.PKPV = 45000;
        QTest::newRow("2017 I year private") << in << qint64(1246000) << qint64(68530) << qint64(0);
        in = period(2018, 1, 2, 500000);
        in.PKV = 2;
        in.PKPV = 60000;
        QTest::newRow("2018 I month private with subsidy") << in << qint64(110783) << qint64(6093) << qint64(0);
        in = period(2017, 1, 3, 70000);
        in.PVZ = 1;
        in.PVS = 1;
        QTest::newRow("2017 I week, Saxony, childless") << in << qint64(9951) << qint64(547) << qint64(0);
        in = period(2018, 1, 4, 15000);
        in.KRV = 2;
        QTest::newRow("2018 I day, no pension insurance") << in << qint64(3238) << qint64(178) << qint64(0);
        in = period(2017, 1, 2, 1000000);
        in.R = 1;
        QTest::newRow("2017 I month 10,000 above the ceilings") << in << qint64(311658) << qint64(17141) << qint64(311658);
    }

    void runningWage()
    {
        QFETCH(WageTaxInput, input);
        QFETCH(qint64, wageTax);
        QFETCH(qint64, solidarity);
        QFETCH(qint64, churchBase);
        const WageTaxResult r = computeWageTax(input);
        QVERIFY(r.valid);
        QCOMPARE(r.LSTLZZ, Cents(wageTax));
        QCOMPARE(r.SOLZLZZ, Cents(solidarity));
        QCOMPARE(r.BK, Cents(churchBase));
    }

    void civilServantPension()
    {
        // 2,000 a month since 2015 (the row of 2015: 24 %, at most 1,800,
        // supplement 540); no pension insurance, private health without
        // premium. Annual 24,000 - 1,800 = 22,200; lump sums 102 + 36 + 540;
        // provision 1,900 minimum; taxable 19,622: tariff 2,419.
        WageTaxInput in = period(2017, 1, 2, 200000);
        in.VBEZ = 200000;
        in.VBEZM = 200000;
        in.VJAHR = 2015;
        in.KRV = 2;
        in.PKV = 1;
        const WageTaxResult r = computeWageTax(in);
        QCOMPARE(r.LSTLZZ, Cents(20158));
        QCOMPARE(r.SOLZLZZ, Cents(1108));
        QCOMPARE(r.VFRB, Cents(244200));
    }

    void otherPayment()
    {
        // A bonus of 3,000 beside 36,000 a year: tariff 5,998 with it, 5,202
        // without; the difference 796 euros, its surcharge 5.5 %.
        WageTaxInput in = period(2017, 1, 2, 300000);
        in.JRE4 = 3600000;
        in.SONSTB = 300000;
        in.R = 1;
        const WageTaxResult r = computeWageTax(in);
        QCOMPARE(r.LSTLZZ, Cents(43350));
        QCOMPARE(r.STS, Cents(79600));
        QCOMPARE(r.SOLZS, Cents(4378));
        QCOMPARE(r.BKS, Cents(79600));
        QCOMPARE(r.WVFRBO, Cents(2048000));
        QCOMPARE(r.WVFRBM, Cents(2300800));
    }

    void scriptFlagsMapOntoTheFlowPlan_data()
    {
        QTest::addColumn<int>("healthFlag");
        QTest::addColumn<int>("pensionFlag");
        QTest::addColumn<qint64>("wageTax");
        // Both insured: the worked example. Neither: only the minimum lump
        // sum 1,900, taxable 33,064, tariff 6,397.
        QTest::newRow("statutory insured") << 1 << 1 << qint64(43350);
        QTest::newRow("neither") << 0 << 0 << qint64(53308);
    }

    void scriptFlagsMapOntoTheFlowPlan()
    {
        QFETCH(int, healthFlag);
        QFETCH(int, pensionFlag);
        QFETCH(qint64, wageTax);
        // The set-up of the script function that asks for the running wage tax.
        vnLohnberechnung calc;
        calc.setBrutto(3000.0);
        calc.setSteuerklasse(1);
        calc.setJahr(2017);
        calc.setLohnzahlungszeitraum(2);
        calc.setPVKinderErzogen(true);
        calc.setKVKAKG(false);
        calc.setKVTyp(healthFlag == 1 ? 1 : 3);
        calc.setPVTyp(healthFlag == 1 ? 1 : 3);
        calc.setRVTyp(pensionFlag == 1 ? 1 : 0);
        calc.setAVTyp(pensionFlag == 1 ? 1 : 0);
        QVERIFY(calc.rechnung());
        QCOMPARE(calc.lohnsteuerCents(), Cents(wageTax));
        QCOMPARE(calc.getLohnsteuerLaufend(), double(wageTax) / 100.0);
    }

    void churchTaxOfThePeriod()
    {
        vnLohnberechnung calc;
        calc.setBruttoCents(300000);
        calc.setJahr(2017);
        calc.setKirchensteuerpflichtig(true);
        calc.setBundesland(FederalState::Bayern);
        QVERIFY(calc.rechnung());
        QCOMPARE(calc.kirchensteuerCents(), Cents(3468)); // 8 % of 433.50
        calc.setBundesland(FederalState::Hessen);
        QVERIFY(calc.rechnung());
        QCOMPARE(calc.kirchensteuerCents(), Cents(3901)); // 9 %, fraction dropped
    }

    void badInputGivesZeroAndALogLine_data()
    {
        QTest::addColumn<int>("steuerklasse");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<bool>("computed");
        QTest::newRow("class 0") << 0 << 2017 << "3000" << false;
        QTest::newRow("class 7") << 7 << 2017 << "3000" << false;
        QTest::newRow("year without flow plan") << 1 << 2019 << "3000" << false;
        QTest::newRow("unreadable amount") << 1 << 2017 << "3.000,0,0" << true;
    }

    void badInputGivesZeroAndALogLine()
    {
        QFETCH(int, steuerklasse);
        QFETCH(int, year);
        QFETCH(QString, gross);
        QFETCH(bool, computed);
        KvoPlatformApi::LogCapture log;
        vnLohnberechnung calc;
        calc.setBrutto(gross);
        calc.setSteuerklasse(steuerklasse);
        calc.setJahr(year);
        QCOMPARE(calc.rechnung(), computed);
        QCOMPARE(calc.lohnsteuerCents(), Cents(0));
        QCOMPARE(calc.soliCents(), Cents(0));
        QCOMPARE(log.lines().size(), 1);
    }

    void largestWagesDoNotOverflow()
    {
        // 10^9 euros a year in class V: the 45 % zone, no wrap-around.
        const WageTaxResult r = computeWageTax(period(2018, 5, 1, Cents(100000000000LL)));
        QVERIFY(r.valid);
        QVERIFY(r.LSTLZZ > Cents(44000000000LL) && r.LSTLZZ < Cents(45000000000LL));
    }
};

FENU_TEST_MAIN(WageTaxTest)
#include "tst_wagetax.moc"
