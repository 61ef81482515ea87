/*
 * Runs the text rules for cloud commands against fixed tables: strings go into split, parse,
 * recentArgument, modeOfTaxKind and isWebAddress, and the returned pieces, fields or verdicts are
 * compared. QtTest calls each slot ending in _data first and then runs the slot of the same base
 * name once per row, so column names and types must match the QFETCH lines. No test needs a window
 * or an open case.
 */
#include "fenutest.h"

#include "base/log/vnlog.h"
#include "mainapp/cloudcommandrules.h"

using namespace CloudCommandRules;

class CloudRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void splitting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<bool>("unbalanced");
        QTest::newRow("empty") << "" << QStringList() << false;
        QTest::newRow("three parts") << "a.b.c" << QStringList{"a", "b", "c"} << false;
        QTest::newRow("empty piece") << "a..c" << QStringList{"a", "", "c"} << false;
        // One separator at the end adds no empty piece, while an empty piece between two
        // separators is kept: "a.b." gives two pieces, "a..c" gives three.
        QTest::newRow("final separator") << "a.b." << QStringList{"a", "b"} << false;
        QTest::newRow("double quotes keep the separator") << "a.\"b.c\".d" << QStringList{"a", "\"b.c\"", "d"} << false;
        // The apostrophe opens the quoted state and the double quote closes it. So the full stop
        // after b stays in the piece, the one after c separates again, and nothing is left open at
        // the end.
        QTest::newRow("apostrophe and quote share one state") << "a.'b.\"c.d" << QStringList{"a", "'b.\"c", "d"}
                                                               << false;
        QTest::newRow("unbalanced quote") << "a.\"b.c" << QStringList{"a", "\"b.c"} << true;
    }

    void splitting()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QFETCH(bool, unbalanced);
        // The capture has to exist before split runs, because the forgotten quote is reported
        // through the log and not in the result.
        KvoPlatformApi::LogCapture log;
        QCOMPARE(split(text, QLatin1Char('.')), pieces);
        QCOMPARE(log.contains(QStringLiteral("!quotStarted Abschliessende Anfuehrungsstriche vergessen?")), unbalanced);
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<uint>("mode");
        QTest::newRow("three parts") << "Backstage.Tolmcloud.Anmelden" << 3 << "anmelden" << QStringList() << 0u;
        QTest::newRow("prefix stays") << "backstage.tolmcloud.UploadNewCase" << 3 << "uploadnewcase" << QStringList()
                                      << 0u;
        // With four parts the third carries the mode and the fourth the name. With three parts the
        // third is the name and the mode stays 0.
        QTest::newRow("four parts with mode") << "Backstage.Tolmcloud.Modi(128).OpenFile" << 4 << "openfile"
                                              << QStringList() << 128u;
        QTest::newRow("arguments") << "backstage.tolmcloud.modi(1).openlastproject(3FA9c0,X)" << 4
                                   << "openlastproject" << QStringList{"3fa9c0", "x"} << 1u;
        // The quoted full stop does not separate, so the count is 4 and not 5; the quotes stay in
        // the argument.
        QTest::newRow("quoted full stop in the argument")
            << "backstage.tolmcloud.modi(1).openlastproject(\"a.b\")" << 4 << "openlastproject"
            << QStringList{"\"a.b\""} << 1u;
        QTest::newRow("mode not a number") << "backstage.tolmcloud.modi(x).due" << 4 << "due" << QStringList() << 0u;
        QTest::newRow("empty parentheses are no arguments") << "backstage.tolmcloud.about()" << 3 << "about()"
                                                            << QStringList() << 0u;
        // Any count but three or four leaves the name empty, yet partCount still reports the real
        // number, here 2 and 5.
        QTest::newRow("two parts") << "backstage.tolmcloud" << 2 << "" << QStringList() << 0u;
        QTest::newRow("five parts") << "backstage.tolmcloud.modi(1).openfile.x" << 5 << "" << QStringList() << 0u;
    }

    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(int, parts);
        QFETCH(QString, name);
        QFETCH(QStringList, arguments);
        QFETCH(uint, mode);
        const Command command = parse(text);
        QCOMPARE(command.partCount, parts);
        QCOMPARE(command.name, name);
        QCOMPARE(command.arguments, arguments);
        QCOMPARE(uint(command.mode), mode);
    }

    void recentArguments_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("isIndex");
        QTest::addColumn<uint>("index");
        QTest::addColumn<QString>("hash");
        QTest::newRow("index") << "openlastproject(xmlnodeindex:2)" << true << 2u << "";
        QTest::newRow("hash") << "openlastproject(3fa9c0)" << false << 0u << "3fa9c0";
        // An argument that is neither form yields index 0 and an empty hash, so isIndex must be
        // read before index.
        QTest::newRow("neither") << "openlastproject(../x)" << false << 0u << "";
    }

    void recentArguments()
    {
        QFETCH(QString, part);
        QFETCH(bool, isIndex);
        QFETCH(uint, index);
        QFETCH(QString, hash);
        const RecentArgument argument = recentArgument(part);
        QCOMPARE(argument.isIndex, isIndex);
        QCOMPARE(argument.index, index);
        QCOMPARE(argument.hash, hash);
    }

    void modesOfTaxKinds()
    {
        QCOMPARE(modeOfTaxKind("UST", PROGRAM_MODE::EUE), PROGRAM_MODE::UST);
        QCOMPARE(modeOfTaxKind("GST", PROGRAM_MODE::EUE), PROGRAM_MODE::GEWST);
        QCOMPARE(modeOfTaxKind("EST", PROGRAM_MODE::EUE), PROGRAM_MODE::EST);
        // An empty kind means income tax, while an unknown kind returns the fallback in the second
        // argument. EUE is passed as fallback because no known kind here maps to it.
        QCOMPARE(modeOfTaxKind("", PROGRAM_MODE::EUE), PROGRAM_MODE::EST);
        QCOMPARE(modeOfTaxKind("XYZ", PROGRAM_MODE::EUE), PROGRAM_MODE::EUE);
    }

    void webAddresses()
    {
        QVERIFY(isWebAddress("https://konto.example/start"));
        QVERIFY(isWebAddress("http://konto.example"));
        // An empty address, a bare path and the other schemes are refused.
        QVERIFY(!isWebAddress(""));
        QVERIFY(!isWebAddress("file:///etc/passwd"));
        QVERIFY(!isWebAddress("/usr/bin/xterm"));
        QVERIFY(!isWebAddress("javascript:alert(1)"));
    }
};

FENU_TEST_MAIN(CloudRulesTest)
#include "tst_cloudrules.moc"
