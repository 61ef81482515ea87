// The script functions that read the case's assessment notices and the
// limits of ELSTER field codes.
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "assfunccall.h"

#include "casefixture.h"
#include "noticefixture.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/script/parsestruct.h"
#include "elster/notices/losst.h"
#include "steuer/assfunc.h"

#include <algorithm>

using namespace ElsterAPI;

namespace {

using namespace ScriptCall;

// The text holds a macro call that would change the case, a comma, markup and one closing
// backslash (doubled only in the literal). A function that evaluated, split or escaped a notice
// value on its way out could not return it unchanged, and the row "hostile text" compares it
// character by character.
const QString kHostile = QStringLiteral("$VAL(set(Aa_[M]\\Aa0001_\\aa1_Vorname,X)), <b>fett</b>\\");

QList<SteuerbescheidRecord> records()
{
    return {
        {QStringLiteral("0100000004"), 'B', QVariant(-358.66)},
        {QStringLiteral("0100000002"), 'D', QVariant(QDate(2018, 5, 17))},
        {QStringLiteral("0680000853"), 'G', QVariant(qlonglong(4))},
        {QStringLiteral("0100000001"), 'T', QVariant(QStringLiteral("9146218040573"))},
        {QStringLiteral("0100000003"), 'Z', QVariant(QDateTime(QDate(2018, 5, 18), QTime(6, 10)))},
        {QStringLiteral("0999000001"), 'T', QVariant(kHostile)},
        // Values whose text does not fit them (a file refuses such records;
        // made here): a date's text of a number.
        {QStringLiteral("0999000002"), 'D', QVariant(12.5)},
        {QStringLiteral("0999000003"), 'D', QVariant(qlonglong(7))},
    };
}

} // namespace

// Tests that need a case build a CaseFixture and attach notices to it with addNotice, index 0 for
// the taxpayer and 1 for the spouse. They then call a script function by name and compare its text
// answer and its type code, which is 1 for a number, 2 for a text and 3 for a date.
class NoticeFunctionsTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this once before the first test, whereas cleanup runs after each data row. The
    // registration therefore happens a single time for the whole program.
    void initTestCase()
    {
        // macroValuesStayText reaches formatBescheidStr through the macro engine and not by a
        // direct call, so the function class has to be known to the factory by then. The object is
        // handed over as a raw pointer and is not deleted here.
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"),
                                                                         new AssiUserParserfunction, 3);
    }
    // getBescheid switches a global option on in each row and leaves it on. The reset between rows
    // keeps the next row from starting with the manual check active, where its first call would
    // answer "0".
    void cleanup() { FenuTest::resetGlobalState(); }

    // Columns: arguments, result, type, a log line ("" none).
    void getBescheid_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("log");
        QTest::newRow("double") << "0100000004" << "-358.66" << 1 << "";
        QTest::newRow("date") << "0100000002" << "17.05.2018" << 3 << "";
        QTest::newRow("format Datum, date") << "0100000002,,DATUM" << "17.05.2018" << 3 << "";
        // Asking for a date where the record holds an amount gives an empty text but still type 3,
        // so a caller gets the type it asked for. The log line shows "…" in place of the amount.
        QTest::newRow("format Datum, amount") << "0100000004,,Datum" << "" << 3
                                              << "Bescheidnummer 0100000004 - Wert \"…\" passt nicht zum Format \"double\"";
        QTest::newRow("integer") << "0680000853" << "4" << 1 << "";
        QTest::newRow("text") << "0100000001" << "9146218040573" << 2 << "";
        QTest::newRow("point in time") << "0100000003" << "18.05.2018 06:10:00" << 2
                                       << "Bescheidnummer 0100000003 - Wert \"…\" unbekanntes Format \"QDateTime\"";
        // A value that does not fit its record is answered with the zero of its own number type:
        // "0.00" for the double 12.5 and "0" for the integer 7 in the next row.
        QTest::newRow("double not a number") << "0999000002" << "0.00" << 1 << "passt nicht zum Format";
        QTest::newRow("integer not a number") << "0999000003" << "0" << 1 << "passt nicht zum Format";
        QTest::newRow("hostile text") << "0999000001" << kHostile << 2 << "";
        QTest::newRow("BesVal held") << "0100000004,BesVal" << "1" << 1 << "";
        QTest::newRow("BesVal missing") << "0111111111,BesVal" << "0" << 1 << "";
        // 7 is no answer of the function but the type the test puts in before the call. Seeing it
        // again proves that a missing record without a format leaves the type alone; with the
        // format "datum" in the next row the type becomes 3.
        QTest::newRow("missing record") << "0111111111" << "0" << 7 << "";
        QTest::newRow("missing date") << "0111111111,,datum" << "" << 3 << "";
        // The expected log text is the failed condition itself. The call still counts as handled
        // and answers "0".
        QTest::newRow("empty name") << "" << "0" << 7 << "!name.isEmpty()";
        // A second argument other than BesVal or empty is reported in the log, but the value is
        // answered as if it were not there.
        QTest::newRow("other marker") << "0100000004,Wert" << "-358.66" << 1 << "marker";
    }
    void getBescheid()
    {
        QFETCH(QString, args);
        QFETCH(QString, log);
        CaseFixture fixture;
        addNotice(fixture.steuer(), 0, records());
        // The case counts as unchanged from here on, so the check of SichernNoetig further down
        // measures the script call alone and not the notice just added.
        fixture.steuer()->ClearSichernNoetig();
        KvoPlatformApi::LogCapture capture;
        Call call;
        call.type = 7;
        // The function is called directly and not through run, because the test has to choose the
        // type that goes in. The null context makes it read the notice at index 0.
        call.handled = executeAssiUserFunc(QStringLiteral("getBescheid"), args, call.result, call.type, nullptr);
        QCOMPARE(call.handled, 1);
        QTEST(call.result, "result");
        QTEST(call.type, "type");
        if (!log.isEmpty())
            QVERIFY2(capture.contains(log), qPrintable(capture.lines().join('\n')));
        // No notice value ever reaches the log, and the case stays as it was.
        // Each line starts with its time, whose digits are no value.
        const auto logged = [&capture](const QString& value) {
            const QStringList lines = capture.lines();
            return std::any_of(lines.cbegin(), lines.cend(), [&value](const QString& line) {
                return line.section(QLatin1Char(' '), 1).contains(value);
            });
        };
        // Both values are searched for in every row, also in those that log something. "358" would
        // betray the amount -358.66 of the first record and "12.5" the number stored under a
        // date's letter.
        QVERIFY(!logged(QStringLiteral("358")));
        QVERIFY(!logged(QStringLiteral("12.5")));
        QCOMPARE(fixture.steuer()->SichernNoetig(), 0);

        // The manual check of the notice answers "0" on every path, type kept.
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), QStringLiteral("BescheidpruefungManuell"),
                                                       OptionSection::Private);
        // The second call starts from 7 again, as the first did. Only then does comparing the two
        // types show that the manual check changes the answer but not the type: 3 for a date, 7
        // for a missing record.
        Call manual;
        manual.type = 7;
        executeAssiUserFunc(QStringLiteral("getBescheid"), args, manual.result, manual.type, nullptr);
        QCOMPARE(manual.result, QStringLiteral("0"));
        QCOMPARE(manual.type, call.type);
    }

    // The woman's separate and special computations read the spouse's notice.
    void getBescheidReadsThePersonOfTheComputation_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("result");
        QTest::newRow("none") << -1 << "-100.00";
        QTest::newRow("joint") << 0 << "-100.00";
        QTest::newRow("man") << 1 << "-100.00";
        // Of the indices tried, 2 and 4 lead to the spouse's notice, while -1, 0, 1 and 3 lead to
        // the taxpayer's.
        QTest::newRow("woman") << 2 << "-200.00";
        QTest::newRow("man special") << 3 << "-100.00";
        QTest::newRow("woman special") << 4 << "-200.00";
    }
    void getBescheidReadsThePersonOfTheComputation()
    {
        QFETCH(int, index);
        CaseFixture fixture;
        // Both persons hold the same record number with different amounts, so the answer itself
        // tells whose notice was read.
        addNotice(fixture.steuer(), 0, {{QStringLiteral("0100000004"), 'B', QVariant(-100.0)}});
        addNotice(fixture.steuer(), 1, {{QStringLiteral("0100000004"), 'B', QVariant(-200.0)}});
        parseStruct ps;
        ps.setSteuerKontext(index);
        QTEST(run(QStringLiteral("getBescheid"), QStringLiteral("0100000004"), &ps).result, "result");
    }

    // Columns: argument, whose notices exist (0 none, 1 taxpayer, 2 spouse),
    // result, logged.
    void existBescheid_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<int>("holder");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("logged");
        // Each owner spelling is tried with a notice on either side. The second row proves that
        // the spouse's answer does not fall back to the taxpayer's notice.
        for (const char* spouse : {"F", "f", "1"}) {
            QTest::addRow("%s spouse has", spouse) << spouse << 2 << "1" << false;
            QTest::addRow("%s taxpayer has", spouse) << spouse << 1 << "0" << false;
        }
        // An empty owner and the spellings B, b and 2 behave like the taxpayer here. In
        // particular, B does not find a notice that only the spouse holds.
        for (const char* taxpayer : {"", "M", "m", "0", "B", "b", "2"}) {
            QTest::addRow("'%s' taxpayer has", taxpayer) << taxpayer << 1 << "1" << false;
            QTest::addRow("'%s' spouse has", taxpayer) << taxpayer << 2 << "0" << false;
        }
        // An unknown owner is reported in the log and then treated as the taxpayer, hence "1" with
        // the taxpayer's notice present.
        QTest::newRow("unknown owner") << "X" << 1 << "1" << true;
        QTest::newRow("none") << "M" << 0 << "0" << false;
    }
    void existBescheid()
    {
        QFETCH(QString, owner);
        QFETCH(int, holder);
        QFETCH(bool, logged);
        CaseFixture fixture;
        // The column counts from 1 so that 0 can mean no notice; addNotice wants the person from
        // 0. Holder 2 thus becomes index 1, the spouse.
        if (holder)
            addNotice(fixture.steuer(), holder - 1, records());
        KvoPlatformApi::LogCapture log;
        const Call call = run(QStringLiteral("existBescheid"), owner);
        QTEST(call.result, "result");
        QCOMPARE(call.type, 1);
        // The comparison works both ways: a known owner must not cause the message either. For the
        // empty owner the searched text ends after the blank and would match the message for any
        // owner.
        QCOMPARE(log.contains(QStringLiteral("f_existBescheid: unbekannter Besitzer ") + owner), logged);
    }

    void explanations_data()
    {
        QTest::addColumn<QStringList>("speziell");
        QTest::addColumn<QStringList>("allgemein");
        QTest::addColumn<QString>("result");
        QTest::newRow("none") << QStringList() << QStringList() << "0";
        QTest::newRow("special") << QStringList{kHostile} << QStringList() << "1";
        QTest::newRow("general") << QStringList() << QStringList{QStringLiteral("§ 165 AO")} << "1";
    }
    void explanations()
    {
        QFETCH(QStringList, speziell);
        QFETCH(QStringList, allgemein);
        CaseFixture fixture;
        // Without a notice the answer is "0". The row "none" then adds a notice whose two lists
        // are empty and expects "0" again, so the notice's records alone do not count as
        // explanations.
        QCOMPARE(run(QStringLiteral("existBescheidErlaeuterungen"), QString()).result, QStringLiteral("0"));
        addNotice(fixture.steuer(), 0, records(), speziell, allgemein);
        QTEST(run(QStringLiteral("existBescheidErlaeuterungen"), QString()).result, "result");
    }

    void formatBescheidStr_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("result");
        // Signs other than letters and digits go first, then the leading zeros: 00/12-345 becomes
        // 0012345 and then 12345. The zeros on both sides of the slash in "0/00" join in the same
        // way and leave an empty text.
        QTest::newRow("tax number") << "00/12-345" << "12345";
        QTest::newRow("second argument ignored") << "0A-1,zz" << "A1";
        QTest::newRow("only zeros") << "0/00" << "";
        QTest::newRow("markup and macros") << "<b>$VAL(x)</b>" << "bVALxb";
    }
    void formatBescheidStr()
    {
        QFETCH(QString, args);
        const Call call = run(QStringLiteral("formatBescheidStr"), args);
        QTEST(call.result, "result");
        QCOMPARE(call.type, 2);
    }

    // A literal value a macro inserted stays one text: its commas do not split.
    void macroValuesStayText()
    {
        CaseFixture fixture;
        // Were the inserted value split at its comma, the function would see only "0" and answer
        // an empty text. As one text, 0,0/7<b> becomes 007b and then 7b.
        fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp(QStringLiteral("0,0/7<b>")));
        fixture.steuer()->ClearSichernNoetig();
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$VAL(formatBescheidStr($GET(Aa_[M]\\Aa0001_\\aa1_Vorname)))"),
                                     nullptr),
                 QStringLiteral("7b"));
        QCOMPARE(fixture.steuer()->SichernNoetig(), 0);
    }

    void fieldCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("log");
        QTest::newRow("length") << "getEricFeldkennungMaxLength" << "0100001" << "25" << "";
        QTest::newRow("repetitions") << "getEricFeldkennungMaxMZI" << "0200014" << "99" << "";
        // An unknown code falls back to the length 999 and, in the next row, to 1 repetition. The
        // message names the code as a number, so 000123 is reported as 123. The 999 in the next
        // row is the code asked for, not a fallback.
        QTest::newRow("unknown length") << "getEricFeldkennungMaxLength" << "000123" << "999"
                                        << "getEricFeldkennungMaxLength Feldkennung 123 nicht gefunden.";
        QTest::newRow("unknown repetitions") << "getEricFeldkennungMaxMZI" << "999" << "1"
                                             << "getEricFeldkennungMaxMZI Feldkennung 999 nicht gefunden.";
    }
    void fieldCodes()
    {
        QFETCH(QString, name);
        QFETCH(QString, log);
        QFETCH(QString, code);
        KvoPlatformApi::LogCapture capture;
        const Call call = run(name, code);
        QTEST(call.result, "result");
        QCOMPARE(call.type, 1);
        // A known code has to leave the log completely empty, not merely free of this one message.
        if (log.isEmpty())
            QVERIFY(capture.lines().isEmpty());
        else
            QVERIFY(capture.contains(QStringLiteral("AssiUserFunc: ") + log));
    }

    void comparison_data()
    {
        QTest::addColumn<bool>("both");
        QTest::addColumn<int>("holder");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("result");
        QTest::newRow("taxpayer's notice") << false << 1 << "0" << "1";
        QTest::newRow("no notice") << false << 0 << "0" << "0";
        QTest::newRow("spouse, both file") << true << 2 << "1" << "1";
        // The spouse's notice exists in this row too, yet the answer is "0", because without the
        // fields set under "both" the spouse does not file. The row above differs in that
        // condition alone.
        QTest::newRow("spouse, one files") << false << 2 << "1" << "0";
        QTest::newRow("spouse asked, taxpayer has") << true << 1 << "1" << "0";
    }
    void comparison()
    {
        QFETCH(bool, both);
        QFETCH(int, holder);
        CaseFixture fixture;
        // Marital status 1 and the tick for entering both persons are set together, and UpdateAll
        // runs before the notice is added and the function is asked.
        if (both) {
            fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand"), DatenTyp(1));
            fixture.set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_beideEintragen"), DatenTyp(true));
            fixture.steuer()->UpdateAll();
        }
        if (holder)
            addNotice(fixture.steuer(), holder - 1, records());
        QFETCH(QString, args);
        QTEST(run(QStringLiteral("elsterVergeich"), args).result, "result");
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it. Without that include the program would not link.
FENU_TEST_MAIN(NoticeFunctionsTest)
#include "tst_assfuncbescheid.moc"
