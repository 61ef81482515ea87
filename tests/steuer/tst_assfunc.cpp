/*
 * Checks the dispatcher that answers script functions by name: the table from name to id, the
 * handlers behind the ids, the shortcut in client management and the choice of the case slot. Most
 * tests call executeAssiUserFunc with their own result and type and then read the return value,
 * both outputs and the captured log. Those that go through vn_execute or vn_executeStr need the
 * registration made in initTestCase. Program mode, case slots and the parser factory are shared
 * state, so the tests put back what they change there.
 */
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "casefixture.h"

#include "base/log/vnlog.h"
#include "core/project/project.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "core/unittest/vnunittestbase.h"
#include "steuer/assfunc.h"
#include "steuer/parserfunctionmgr.h"

#include <QSet>

class AssFuncTest : public QObject
{
    Q_OBJECT

    static int functionId(const QString& name)
    {
        // The start value is id 0, so a lookup that left id untouched would give 0 and not the 126
        // that unknown names expect.
        ParserFunctionNames::AssiUserFuncID id = ParserFunctionNames::existSteuer;
        ParserFunctionMgr::instance().getFunctionID(name, id);
        return id;
    }

private slots:
    // The application registers the dispatcher once at start-up.
    void initTestCase()
    {
        // The first check shows that nothing was registered under this name with 3 before, so the
        // engine calls below reach the object added here.
        vnParserfunctionFactory* factory = vnParserfunctionFactory::getParserfunctionFactory();
        QVERIFY(!factory->getFunction(QStringLiteral("AssiUserFunc"), 3));
        QVERIFY(factory->addFunction(QStringLiteral("AssiUserFunc"), new AssiUserParserfunction, 3));
    }

    // The lookup is case-sensitive: two spellings of darfRechnungVeranlagung have ids 28 and 29,
    // while getsteuer finds nothing. The rows around the gaps pin the numbers, so an entry that
    // shifted the later ids would fail here. 126 is the answer for no match.
    void nameTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::newRow("first") << "existSteuer" << 0;
        QTest::newRow("synonym") << "getNeujahrSteuer" << 12;
        QTest::newRow("underscores") << "get_Stpfl_Geburtsdatum" << 51;
        QTest::newRow("capital") << "DarfRechnungVeranlagung" << 28;
        QTest::newRow("small") << "darfRechnungVeranlagung" << 29;
        QTest::newRow("before the gap") << "getLastWork" << 75;
        QTest::newRow("after the gap") << "hasLastElsterAbgabeSendebericht" << 78;
        QTest::newRow("before the second gap") << "isAngehoerigerSteuerberatenderBerufe" << 113;
        QTest::newRow("after the second gap") << "isGlobalMitwirkenderActiveValid" << 118;
        QTest::newRow("last") << "hasOXUUSt" << 125;
        QTest::newRow("other capitals") << "getsteuer" << 126;
        QTest::newRow("unknown") << "get" << 126;
        QTest::newRow("empty") << "" << 126;
    }
    void nameTable()
    {
        QFETCH(QString, name);
        QTEST(functionId(name), "id");
    }

    void tableHoldsEveryIdOnce()
    {
        QSet<int> ids;
// Expanded once per table entry. A duplicate id would collapse in the set and leave it smaller:
// ids 0 to 125 are 126 numbers, less the six unused ones gives the 120 expected below.
#define FENU_CHECK_ENTRY(name, id) \
    QCOMPARE(functionId(QStringLiteral(#name)), id); \
    ids.insert(id);
        FENU_PARSER_FUNCTIONS(FENU_CHECK_ENTRY)
#undef FENU_CHECK_ENTRY
        QCOMPARE(ids.size(), 120);
        for (int unused : {76, 77, 114, 115, 116, 117, 126})
            QVERIFY(!ids.contains(unused));
    }

    // A name outside the table is not the program's: the result stays as it
    // was and the engine asks elsewhere.
    void unknownNamesFallThrough()
    {
        QString result = QStringLiteral("old");
        int type = 7;
        KvoPlatformApi::LogCapture log;
        // Returns 0 like an id without a handler, but without a log entry; the empty log is what
        // tells the two cases apart.
        QCOMPARE(executeAssiUserFunc(QStringLiteral("getsteuer"), QStringLiteral("x"), result, type, nullptr), 0);
        QCOMPARE(result, QStringLiteral("old"));
        QCOMPARE(type, 7);
        QVERIFY(log.lines().isEmpty());
    }

    // An id without a handler logs the assertion with the name and is not handled.
    void idsWithoutHandlerAreReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("isA_Beide") << "isA_Beide";
        QTest::newRow("isOnePerStpfl") << "isOnePerStpfl";
    }
    void idsWithoutHandlerAreReported()
    {
        QFETCH(QString, name);
        CaseFixture fixture;
        QString result;
        int type = 0;
        KvoPlatformApi::LogCapture log;
        QCOMPARE(executeAssiUserFunc(name, QString(), result, type, nullptr), 0);
        QCOMPARE(log.count(QStringLiteral("false Funktion %1 nicht behandelt!").arg(name)), 1);

        // Through the engine the call falls through to its unknown-function error.
        log.clear();
        QCOMPARE(vn_execute(name + QStringLiteral("()")), 0);
        QVERIFY(log.contains(QStringLiteral("unbekannte Funktion %1()").arg(name)));
    }

    // Every name of the table has its handler (but ids 2 and 3): with no
    // arguments and with hostile ones, none is reported as not handled, none
    // changes the case and none lets a value of the arguments into the log.
    void everyNameIsHandled_data()
    {
        QTest::addColumn<QString>("args");
        QTest::newRow("none") << QString();
        // If the arguments were evaluated, the nested set would write X into aa1_Vorname, which
        // the test reads afterwards.
        QTest::newRow("hostile") << QStringLiteral("$VAL(set(Aa_[M]\\Aa0001_\\aa1_Vorname,X)),<b>geheim</b>,\\");
    }
    void everyNameIsHandled()
    {
        QFETCH(QString, args);
        CaseFixture fixture;
        // Cleared after the fixture is built, so a 0 at the end means that none of the calls
        // marked the case for saving.
        fixture.steuer()->ClearSichernNoetig();
        QStringList unhandled;
        KvoPlatformApi::LogCapture log;
// Failures are collected instead of compared at once, so one run names all of them. The list
// follows the order of the table, which is why isOnePerStpfl comes before isA_Beide below.
#define FENU_CALL_ENTRY(name, id) \
    { \
        QString result; \
        int type = 0; \
        if (executeAssiUserFunc(QStringLiteral(#name), args, result, type, nullptr) != 1) \
            unhandled.append(QStringLiteral(#name)); \
    }
        FENU_PARSER_FUNCTIONS(FENU_CALL_ENTRY)
#undef FENU_CALL_ENTRY
        QCOMPARE(unhandled, (QStringList{QStringLiteral("isOnePerStpfl"), QStringLiteral("isA_Beide")}));
        QCOMPARE(log.count(QStringLiteral("nicht behandelt!")), 2);
        QVERIFY(fixture.value(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname")).isEmptyValue());
        QCOMPARE(fixture.steuer()->SichernNoetig(), 0);
    }

    // Client management keeps no tax case: the case queries answer at once.
    void clientManagementShortcut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("existSteuer") << "existSteuer" << "0";
        QTest::newRow("getSteuer") << "getSteuer" << "0";
        QTest::newRow("isOnePerStpfl") << "isOnePerStpfl" << "0";
        QTest::newRow("isA_Beide") << "isA_Beide" << "1";
    }
    void clientManagementShortcut()
    {
        QFETCH(QString, name);
        // In this mode even isOnePerStpfl and isA_Beide return 1, though they have no handler: the
        // shortcut answers before a handler is looked for.
        KVO::Project::setCurrentModi(PROGRAM_MODE::MANDVERW);
        QString result;
        int type = 0;
        KvoPlatformApi::LogCapture log;
        QCOMPARE(executeAssiUserFunc(name, QStringLiteral("2017"), result, type, nullptr), 1);
        QTEST(result, "result");
        QCOMPARE(type, 1);
        QVERIFY(log.lines().isEmpty());
        QTEST(vn_executeStr(name + QStringLiteral("(2017)")), "result");
        KVO::Project::reset();

        // Other functions are not part of the shortcut: theirs answers.
        KVO::Project::setCurrentModi(PROGRAM_MODE::MANDVERW);
        // The result still holds the "0" or "1" of the direct call above, so the empty text proves
        // that this function wrote its own answer.
        QCOMPARE(executeAssiUserFunc(QStringLiteral("getBescheidabholungsDatum"), QString(), result, type, nullptr), 1);
        QCOMPARE(result, QString());
        KVO::Project::reset();
    }

    // The record in the parseStruct decides the slot. A null pointer, an empty parseStruct and a
    // record that belongs to no case all give the default index.
    void caseSlotOfTheCall()
    {
        CaseFixture active;
        QCOMPARE(assiUserCaseSlot(nullptr), ProjektIndex::defaultIndex());

        const ProjektIndex side = vn_getNextFreeSteuerPtrIndex();
        Steuer* other = vn_neuesProjekt(side);
        DatenBase* record = other->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"), true);
        parseStruct onSide(QStringLiteral("Aa_[M]\\Aa0001_"), record);
        QCOMPARE(assiUserCaseSlot(&onSide), side);

        DatenBase detached;
        parseStruct outside(QString(), &detached);
        QCOMPARE(assiUserCaseSlot(&outside), ProjektIndex::defaultIndex());
        parseStruct empty;
        QCOMPARE(assiUserCaseSlot(&empty), ProjektIndex::defaultIndex());
        // Gives the slot back, so the second case does not stay behind for the tests that follow.
        DeleteSteuerPtr(side);
    }

    // The self-test works on a scratch case and leaves the user's case alone.
    void selfTestKeepsTheOpenCase()
    {
        vnUnitTestBase* test = vnUnitTestBase::findTest(QStringLiteral("parseTestEx"));
        QVERIFY(test);
        QCOMPARE(test->getKind(), QStringLiteral("UNITTEST"));
        QCOMPARE(test->getGroup(), QStringLiteral("T3000"));

        CaseFixture user;
        const QString birth = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum");
        // Differs from the 23.11.1956 that the self-test writes, so a write that reached the
        // user's case would show in the comparison below.
        user.set(birth, DatenTyp(QDate(1980, 1, 2)));
        user.steuer()->ClearSichernNoetig();
        // The same index must be free afterwards; a scratch case left behind would still occupy
        // it.
        const ProjektIndex freeBefore = vn_getNextFreeSteuerPtrIndex();

        KvoPlatformApi::LogCapture log;
        test->execute();
        QVERIFY(log.contains(QStringLiteral("UNITTEST parseTestEx")));
        const QString set = QStringLiteral("set(Aa_[M]\\Aa0001_\\aa1_Geburtsdatum,23.11.1956)");
        QVERIFY(log.contains(QStringLiteral("test ") + set));
        // The write itself succeeded on the scratch case.
        QCOMPARE(log.count(set), 1);

        QCOMPARE(ProjektIndex::activeIndex(), ProjektIndex::defaultIndex());
        QCOMPARE(user.value(birth).toDate(), QDate(1980, 1, 2));
        QCOMPARE(user.steuer()->SichernNoetig(), 0);
        QCOMPARE(vn_getNextFreeSteuerPtrIndex(), freeBefore);
    }
};

FENU_TEST_MAIN(AssFuncTest)
#include "tst_assfunc.moc"
