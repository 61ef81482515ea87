#include "fenutest.h"

#include "taxcalc/law/tariff.h"
#include "taxcalc/money/cents.h"
#include "taxcalc/money/papdecimal.h"

using namespace TaxCalc;

Q_DECLARE_METATYPE(TaxCalc::TariffKind)
Q_DECLARE_METATYPE(TaxCalc::FederalState)

// Expected taxes are the formulas of § 32a Abs. 1 EStG 2017 and 2018
// evaluated by hand (exact decimals, result rounded down to the euro), and
// the published table of Stiftung Warentest (test.de, "Die wichtigsten
// Steueraenderungen", December 2017) where a row says so.
class TariffTest : public QObject
{
    Q_OBJECT

private slots:
    void tariff_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<TariffKind>("kind");
        QTest::addColumn<qint64>("taxable");
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<qint64>("solidarityCents");

        const auto basic = TariffKind::Basic;
        const auto split = TariffKind::Splitting;
        const qint64 none = -1;
        // Known amounts, taxable income -> tax (surcharge).
        QTest::newRow("2017 basic 11000") << 2017 << basic << qint64(11000) << qint64(353) << qint64(0);
        QTest::newRow("2017 basic 14100") << 2017 << basic << qint64(14100) << qint64(1019) << qint64(940);
        QTest::newRow("2017 basic 27500") << 2017 << basic << qint64(27500) << qint64(4652) << qint64(25586);
        QTest::newRow("2017 basic 62000") << 2017 << basic << qint64(62000) << qint64(17564) << qint64(96602);
        QTest::newRow("2017 basic 280000") << 2017 << basic << qint64(280000) << qint64(109835) << qint64(604092);
        QTest::newRow("2017 split 24000") << 2017 << split << qint64(24000) << qint64(1094) << qint64(0);
        QTest::newRow("2017 split 45000") << 2017 << split << qint64(45000) << qint64(6404) << qint64(35222);
        QTest::newRow("2018 basic 14200") << 2018 << basic << qint64(14200) << qint64(997) << qint64(500);
        QTest::newRow("2018 basic 27500") << 2018 << basic << qint64(27500) << qint64(4586) << qint64(25223);
        QTest::newRow("2018 basic 280000") << 2018 << basic << qint64(280000) << qint64(109562) << qint64(602591);
        QTest::newRow("2018 split 95001") << 2018 << split << qint64(95001) << qint64(22900) << qint64(125950);
        // test.de, December 2017.
        QTest::newRow("test.de 2017 basic 50000") << 2017 << basic << qint64(50000) << qint64(12561) << none;
        QTest::newRow("test.de 2018 basic 70000") << 2018 << basic << qint64(70000) << qint64(20778) << none;
        QTest::newRow("test.de 2017 split 100000") << 2017 << split << qint64(100000) << qint64(25122) << none;
        QTest::newRow("test.de 2018 split 120000") << 2018 << split << qint64(120000) << qint64(33156) << none;
        // Both sides of every zone boundary.
        const qint64 bounds2017[][2] = {{8820, 0}, {8821, 0}, {13769, 939}, {13770, 939}, {54057, 14228},
                                        {54058, 14228}, {256303, 99171}, {256304, 99172}};
        const qint64 bounds2018[][2] = {{9000, 0}, {9001, 0}, {13996, 948}, {13997, 948}, {54949, 14456},
                                        {54950, 14457}, {260532, 100801}, {260533, 100802}};
        for (const auto& row : bounds2017)
            QTest::addRow("2017 zone edge %lld", row[0]) << 2017 << basic << row[0] << row[1] << none;
        for (const auto& row : bounds2018)
            QTest::addRow("2018 zone edge %lld", row[0]) << 2018 << basic << row[0] << row[1] << none;
        // Out of the ordinary: nothing taxable, and a billion without overflow.
        QTest::newRow("negative") << 2017 << basic << qint64(-5000) << qint64(0) << qint64(0);
        QTest::newRow("a billion") << 2017 << basic << qint64(1000000000) << qint64(449983835) << none;
    }

    void tariff()
    {
        QFETCH(int, year);
        QFETCH(TariffKind, kind);
        QFETCH(qint64, taxable);
        QFETCH(qint64, tax);
        QFETCH(qint64, solidarityCents);
        const LawParameters* law = lawFor(year);
        QVERIFY(law);
        QCOMPARE(tariffTax(*law, taxable, kind), tax);
        if (solidarityCents >= 0)
            QCOMPARE(solidaritySurcharge(*law, euros(tax), kind), Cents(solidarityCents));
    }

    void solidarityTransition_data()
    {
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<TariffKind>("kind");
        QTest::addColumn<qint64>("solidarityCents");
        // SolZG § 3 Abs. 3, § 4: nothing up to the limit, then at most 20 %
        // of the excess, otherwise 5.5 % with the cent fractions dropped.
        QTest::newRow("at the limit") << qint64(972) << TariffKind::Basic << qint64(0);
        QTest::newRow("one euro over") << qint64(973) << TariffKind::Basic << qint64(20);
        QTest::newRow("doubled limit for splitting") << qint64(1944) << TariffKind::Splitting << qint64(0);
        QTest::newRow("one euro over doubled") << qint64(1945) << TariffKind::Splitting << qint64(20);
        QTest::newRow("fraction dropped, not a floored double") << qint64(5022) << TariffKind::Basic << qint64(27621);
    }

    void solidarityTransition()
    {
        QFETCH(qint64, tax);
        QFETCH(TariffKind, kind);
        QFETCH(qint64, solidarityCents);
        QCOMPARE(solidaritySurcharge(*lawFor(2017), euros(tax), kind), Cents(solidarityCents));
    }

    void churchTaxByState_data()
    {
        QTest::addColumn<FederalState>("state");
        QTest::addColumn<qint64>("churchCents");
        QTest::newRow("Bayern 8 %") << FederalState::Bayern << qint64(38984);
        QTest::newRow("Baden-Wuerttemberg 8 %") << FederalState::BadenWuerttemberg << qint64(38984);
        QTest::newRow("Hessen 9 %") << FederalState::Hessen << qint64(43857);
        QTest::newRow("unknown state 9 %") << FederalState::Unknown << qint64(43857);
    }

    void churchTaxByState()
    {
        QFETCH(FederalState, state);
        QFETCH(qint64, churchCents);
        QCOMPARE(churchTax(*lawFor(2017), euros(4873), state), Cents(churchCents));
    }

    void specialRateKeepsFourDecimals()
    {
        // § 32b: 30,000 taxable, 10,000 benefits: tariff on 40,000 is 8,766,
        // rate 21.9150 %, tax on 30,000 is 6,574.50, rounded down.
        const LawParameters& law = *lawFor(2017);
        QCOMPARE(specialRateMillionths(law, 30000, 10000, TariffKind::Basic), qint64(219150));
        QCOMPARE(tariffTaxWithProgression(law, 30000, 10000, TariffKind::Basic), qint64(6574));
        QCOMPARE(tariffTaxWithProgression(law, 30000, 0, TariffKind::Basic), qint64(5419));
        // Negative progression lowers the rate; down to nothing below the allowance.
        QCOMPARE(tariffTaxWithProgression(law, 12000, -5000, TariffKind::Basic), qint64(0));
    }

    void lawTablesAreComplete()
    {
        // Every value of both years carries its provision, and both tables
        // list the same values.
        const auto rows2017 = parameterRows(*lawFor(2017));
        const auto rows2018 = parameterRows(*lawFor(2018));
        QCOMPARE(rows2017.size(), rows2018.size());
        for (const auto& rows : {rows2017, rows2018})
            for (const LawParameterRow& row : rows)
                QVERIFY2(QByteArray(row.source).contains("§") || QByteArray(row.source).contains("Kirchensteuer"),
                         row.name);
        QVERIFY(!lawFor(2016));
        QVERIFY(!lawFor(2019));
    }

    void amountsParseExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("point decimals") << "1234.56" << true << qint64(123456);
        QTest::newRow("comma decimals with thousands") << "1.234,5" << true << qint64(123450);
        QTest::newRow("thousands only") << "12.345.678" << true << qint64(1234567800);
        QTest::newRow("negative") << "-0,05" << true << qint64(-5);
        QTest::newRow("three decimals") << "1,234,5" << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("beyond the range") << "99999999999999999" << false << qint64(0);
    }

    void amountsParseExactly()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, cents);
        bool parsed = !ok;
        QCOMPARE(parseAmount(text, &parsed), Cents(cents));
        QCOMPARE(parsed, ok);
    }

    // amount * rate to the cent: down, up, and commercially (half a cent
    // away from zero) on both signs.
    void ratesRoundEachWay_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<int>("rounding");
        QTest::addColumn<qint64>("cents");
        const int floor = int(Rounding::Floor), ceil = int(Rounding::Ceil), commercial = int(Rounding::Commercial);
        // 6,350.00 * 9.35 % = 593.725.
        QTest::newRow("floor") << qint64(635000) << floor << qint64(59372);
        QTest::newRow("ceil") << qint64(635000) << ceil << qint64(59373);
        QTest::newRow("commercial, the half up") << qint64(635000) << commercial << qint64(59373);
        QTest::newRow("commercial, the half of a debit") << qint64(-635000) << commercial << qint64(-59373);
        QTest::newRow("floor of a debit") << qint64(-635000) << floor << qint64(-59373);
        // 100.04 * 9.35 % = 9.35374: below the half.
        QTest::newRow("commercial below the half") << qint64(10004) << commercial << qint64(935);
        QTest::newRow("commercial below the half of a debit") << qint64(-10004) << commercial << qint64(-935);
    }

    void ratesRoundEachWay()
    {
        QFETCH(qint64, amount);
        QFETCH(int, rounding);
        QFETCH(qint64, cents);
        QCOMPARE(applyRate(amount, Rate{935, 10000}, Rounding(rounding)), Cents(cents));
    }

    void flowPlanDecimalRoundsLikeTheFlowPlan()
    {
        // DOWN toward zero, UP away from zero, on both signs.
        const PapDecimal a = PapDecimal::parse("-2.345");
        QCOMPARE(a.setScale(2, PapDecimal::Mode::Down), PapDecimal::parse("-2.34"));
        QCOMPARE(a.setScale(2, PapDecimal::Mode::Up), PapDecimal::parse("-2.35"));
        QCOMPARE(PapDecimal::integer(5).divide(3, 2, PapDecimal::Mode::Up), PapDecimal::parse("1.67"));
        QCOMPARE(PapDecimal::cents(123456).divideExact(12), PapDecimal::parse("102.88"));
        QCOMPARE((PapDecimal::parse("0.0935") * PapDecimal::parse("0.68")).toCents(), qint64(6));
    }
};

FENU_TEST_MAIN(TariffTest)
#include "tst_tariff.moc"
