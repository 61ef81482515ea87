#include "fenutest.h"

#include "taxcalc/business/tradetaxreturn.h"
#include "taxcalc/business/vatreturn.h"

using namespace TaxCalc;

// The annual VAT return and the trade-tax return of 2017, amounts in cents.
class BusinessReturnsTest : public QObject
{
    Q_OBJECT

private slots:
    void vat_data()
    {
        QTest::addColumn<qint64>("standardEuros");
        QTest::addColumn<qint64>("reducedEuros");
        QTest::addColumn<Cents>("inputTax");
        QTest::addColumn<Cents>("advance");
        QTest::addColumn<QList<Cents>>("expected");  // 19 %, 7 %, remaining, balance
        QTest::newRow("due") << qint64(10000) << qint64(1000) << Cents(50000) << Cents(120000)
                             << QList<Cents>{190000, 7000, 147000, 27000};
        QTest::newRow("refund") << qint64(1000) << qint64(0) << Cents(50000) << Cents(0)
                                << QList<Cents>{19000, 0, -31000, -31000};
        QTest::newRow("odd euros to the cent") << qint64(3) << qint64(7) << Cents(0) << Cents(0)
                                               << QList<Cents>{57, 49, 106, 106};
        QTest::newRow("a correction") << qint64(-100) << qint64(0) << Cents(0) << Cents(0) << QList<Cents>{-1900, 0, -1900, -1900};
        QTest::newRow("a billion") << qint64(1000000000) << qint64(1000000000) << Cents(0) << Cents(0)
                                   << QList<Cents>{euros(190000000), euros(70000000), euros(260000000), euros(260000000)};
    }
    void vat()
    {
        QFETCH(qint64, standardEuros);
        QFETCH(qint64, reducedEuros);
        QFETCH(Cents, inputTax);
        QFETCH(Cents, advance);
        QFETCH(QList<Cents>, expected);
        const VatResult result = computeVat({standardEuros, reducedEuros, inputTax, advance});
        QCOMPARE((QList<Cents>{result.taxStandard, result.taxReduced, result.remaining, result.balance}), expected);
        QCOMPARE(result.outputTax, result.taxStandard + result.taxReduced);
    }

    void tradeTax_data()
    {
        QTest::addColumn<Cents>("profit");
        QTest::addColumn<Cents>("additions");
        QTest::addColumn<Cents>("reductions");
        QTest::addColumn<int>("multiplier");
        QTest::addColumn<QList<Cents>>("expected");  // earnings, base amount, tax
        QTest::newRow("60,000 at 400 %") << euros(60000) << Cents(0) << Cents(0) << 400
                                         << QList<Cents>{euros(60000), 124250, 497000};
        QTest::newRow("24,599: below the allowance once rounded") << euros(24599) << Cents(0) << Cents(0) << 400
                                                                  << QList<Cents>{euros(24500), 0, 0};
        // 24,600 - 24,500 = 100; 3.50 x 405 % = 14.175, the fraction dropped.
        QTest::newRow("24,650.99 at 405 %") << Cents(2465099) << Cents(0) << Cents(0) << 405
                                            << QList<Cents>{euros(24600), 350, 1417};
        QTest::newRow("additions and reductions as entered") << euros(50000) << euros(3000) << euros(8000) << 400
                                                              << QList<Cents>{euros(45000), 71750, 287000};
        QTest::newRow("a loss") << euros(-10000) << Cents(0) << Cents(0) << 400 << QList<Cents>{euros(-10000), 0, 0};
        QTest::newRow("a billion") << euros(1000000000) << Cents(0) << Cents(0) << 900
                                   << QList<Cents>{euros(1000000000), 3499914250, 31499228250};
    }
    void tradeTax()
    {
        QFETCH(Cents, profit);
        QFETCH(Cents, additions);
        QFETCH(Cents, reductions);
        QFETCH(int, multiplier);
        QFETCH(QList<Cents>, expected);
        const TradeTaxResult result = computeTradeTax({profit, additions, reductions, multiplier, euros(1000)});
        QVERIFY(result.multiplierValid);
        QCOMPARE((QList<Cents>{result.earnings, result.baseAmount, result.tax}), expected);
        QCOMPARE(result.taxableEarnings, qMax(Cents(0), result.earnings - result.allowance));
        QCOMPARE(result.allowance, qBound(Cents(0), result.earnings, kTradeTaxAllowance));
        QCOMPARE(result.difference, result.tax - euros(1000));
    }

    // A multiplier below 200 % computes no tax at all.
    void multiplierBelowTheLowestComputesNoTax()
    {
        const TradeTaxResult result = computeTradeTax({euros(60000), 0, 0, 199, euros(1000)});
        QVERIFY(!result.multiplierValid);
        QCOMPARE(result.baseAmount, Cents(124250));
        QCOMPARE(result.tax, Cents(0));
        QCOMPARE(result.difference, Cents(0));
        QVERIFY(computeTradeTax({euros(60000), 0, 0, 200, 0}).multiplierValid);
    }
};

FENU_TEST_MAIN(BusinessReturnsTest)
#include "tst_businessreturns.moc"
