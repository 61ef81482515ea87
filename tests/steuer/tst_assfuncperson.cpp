/*
 * Checks the script functions about the persons of a tax case: kind of assessment, federal state,
 * marital status, disability, children's ages and the navigation questions. Most tests fill an
 * empty case with field values, call a function by name through run and compare the answer and its
 * type code, or look for a message in the captured log. The large table shares one family, so a
 * change to that family can shift several rows at once. Other tests start from an almost empty
 * case, from an open form or from a context in check mode. The program mode is global and is put
 * back after each row.
 */
#include "fenutest.h"

#include "assfunccall.h"

#include "casefixture.h"

#include "base/log/vnlog.h"
#include "core/project/project.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "core/unittest/vnunittestbase.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "interview/formcatalog.h"
#include "interview/personenlist.h"
#include "steuer/assfunc.h"

namespace {

using Values = QList<QPair<QString, DatenTyp>>;

// The prefixes end in a backslash, so a field name can be appended directly. The first leads to
// the taxpayer's basic data and the second to the spouse's.
const QString stpfl = QStringLiteral("Aa_[M]\\Aa0001_\\");
const QString gatte = QStringLiteral("Aa_[M]\\Aa0006_\\");

// The number selects the child's record. child(1, "ki1_Vorname") gives
// Ki_[M]\Ki0000_\Ki0001_{1}\ki1_Vorname.
QString child(int number, const char* field)
{
    return QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{%1}\\%2").arg(number).arg(QLatin1String(field));
}

// A married couple from Bavaria and Hesse with two children: one born on
// 2 January 1999, one without birth date, one born on 2 January 2000.
Values family()
{
    // The rows of results_data are derived from these values. The wife has a degree of disability
    // of 50 with the mark G and the third child one of 30, which makes the 2 of isBehindert. The
    // states 9 and 6 come back as Bayern and Hessen. There are three child records, and after
    // taxpayer and spouse they take the person numbers 2 to 4, so existPerson finds 4 but not 5.
    return {
        {stpfl + "aa1_Vorname", DatenTyp("Max")},
        {stpfl + "aa1_Name", DatenTyp("Muster")},
        {stpfl + "aa1_Anrede", DatenTyp("Herr")},
        {stpfl + "aa1_Geburtsdatum", DatenTyp(QDate(1956, 11, 23))},
        {stpfl + "aa1_Familienstand", DatenTyp(1)},
        {stpfl + "aa1_VerheiratetSeit", DatenTyp(QDate(2017, 5, 2))},
        {stpfl + "aa1_beideEintragen", DatenTyp(true)},
        {stpfl + "_aa1_Bundesland", DatenTyp(9)},
        {gatte + "aa6_Vorname", DatenTyp("Erika")},
        {gatte + "aa6_Anrede", DatenTyp("Frau")},
        {gatte + "aa6_abweichendeAnschrift", DatenTyp(true)},
        {gatte + "_aa6_Bundesland", DatenTyp(6)},
        {QStringLiteral("Aa_[F]\\Aa0002_\\aa2_GradBehinderung"), DatenTyp(50)},
        {QStringLiteral("Aa_[F]\\Aa0002_\\aa2_MerkzeichenG"), DatenTyp(true)},
        {child(1, "ki1_Vorname"), DatenTyp("Anna")},
        {child(1, "ki1_Geburtsdatum"), DatenTyp(QDate(1999, 1, 2))},
        {child(2, "ki1_Vorname"), DatenTyp("Ohne")},
        {child(3, "ki1_Geburtsdatum"), DatenTyp(QDate(2000, 1, 2))},
        {QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{3}\\Ki0002_\\aa2_GradBehinderung"), DatenTyp(30)},
    };
}

using namespace ScriptCall;

} // namespace

// Apart from the statements run through vn_executeStr, the functions are called by run. It starts
// with the result "unverändert" and the type -1, so a test can tell an answer that was written
// from one that was left alone.
class PersonFunctionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The factory takes the function class as a raw pointer and the test does not delete it.
        // The registration has to precede the tests that send whole statements through the script
        // engine.
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"), new AssiUserParserfunction, 3);
    }

    // Tests here switch the global program mode to EST or UST. QTest calls this after each data
    // row, also after a failed one, so the mode does not carry over.
    void cleanup() { KVO::Project::reset(); }

    void results_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("type");
        // In type, 1 stands for a number, 2 for a text and 3 for a date. Yes or no is answered as
        // the number 1 or 0.
        QTest::newRow("filing kind") << "getStpflVeranlagung" << "" << "2" << 1;
        QTest::newRow("joint") << "isStpflVeranlagung" << "ZUSAMMENVERANLAGUNG" << "1" << 1;
        QTest::newRow("synonym") << "ist_Stpfl_Veranlagung" << "ZUSAMMENVERANLAGUNG" << "1" << 1;
        QTest::newRow("basic") << "isStpflVeranlagung" << "GRUNDVERANLAGUNG" << "0" << 1;
        // The names of the kinds are compared with regard to case: in small letters the kind is
        // unknown and the answer is "0", although the couple is assessed jointly. isFamilienstand
        // treats "verheiratet" in the same way.
        QTest::newRow("unknown kind") << "isStpflVeranlagung" << "zusammenveranlagung" << "0" << 1;
        QTest::newRow("computation may be separate") << "DarfRechnungVeranlagung" << "GETRENNTEVERANLAGUNG" << "1" << 1;
        QTest::newRow("special assessment is gone") << "darfStpflVeranlagung" << "BESONDEREVERANLAGUNG" << "0" << 1;
        // The second argument chooses the form of the answer. TEXT and STR, in either case, give
        // the state's name with type 2; something else, such as the x here, gives its number with
        // type 1.
        QTest::newRow("state of the taxpayer") << "getBundesland" << "0,x" << "9" << 1;
        QTest::newRow("state name of the spouse") << "getBundesland" << "ehegatte,text" << "Hessen" << 2;
        QTest::newRow("state with STPFL") << "getBundesland" << "Stpfl,STR" << "Bayern" << 2;
        QTest::newRow("tax office's state") << "getFinanzamtbundesland" << "1" << "6" << 1;
        QTest::newRow("state of a postcode") << "getBundeslandFromPLZOrt" << "80331" << "9" << 1;
        QTest::newRow("postcode and town") << "getBundeslandFromPLZOrt" << "68623,Lampertheim" << "6" << 1;
        QTest::newRow("married in the year") << "VerheiratetImSteuerjahr" << "" << "1" << 1;
        QTest::newRow("spouse data allowed") << "darfDatenDesEhegattenEintragen" << "" << "1" << 1;
        QTest::newRow("married") << "getStpflVerheiratet" << "" << "1" << 1;
        QTest::newRow("birth date") << "getStpflGeburtsdatum" << "" << "23.11.1956" << 3;
        QTest::newRow("birth date, synonym") << "get_Stpfl_Geburtsdatum" << "" << "23.11.1956" << 3;
        QTest::newRow("status name") << "isFamilienstand" << "VERHEIRATET" << "1" << 1;
        QTest::newRow("status name in small letters") << "isFamilienstand" << "verheiratet" << "0" << 1;
        QTest::newRow("disabled persons") << "isBehindert" << "" << "2" << 1;
        QTest::newRow("disabled persons, synonym") << "istBehindert" << "egal" << "2" << 1;
        QTest::newRow("travel costs of the wife") << "isBeherhFK" << "frau" << "1" << 1;
        QTest::newRow("travel costs of the man") << "isBeherhFK" << "mann" << "0" << 1;
        // On 2 January 2017, in the year of the wedding above, the oldest child turns 18 and the
        // youngest 17. That gives hits for the limit of 18 in both directions and none over 19.
        // The child without a birth date must not count as over 19 either.
        QTest::newRow("1999 child under 18") << "existKindUnter" << "18" << "1" << 1;
        QTest::newRow("1999 child over 18") << "existKindUeber" << "18" << "1" << 1;
        QTest::newRow("no child over 19") << "existKindUeber" << "19" << "0" << 1;
        QTest::newRow("no child of 16 in the year") << "existKind16" << "" << "0" << 1;
        QTest::newRow("unreadable age") << "existKindUnter" << "achtzehn" << "0" << 1;
        QTest::newRow("may choose") << "VeranlagungsWahl" << "" << "1" << 1;
        QTest::newRow("navigation: birth date") << "naviStpflGeburtsdatum" << "" << "1" << 1;
        QTest::newRow("navigation: both") << "naviBeideErklaerung" << "" << "1" << 1;
        QTest::newRow("person property") << "getPN" << "0,getVorname" << "Max" << 2;
        QTest::newRow("list property") << "getPN" << "getGeschlechterKombination" << "3" << 1;
        QTest::newRow("truth property") << "getPN" << "getBeideEintragen" << "1" << 1;
        // There is no person 7, so the answer is empty, but the type is still that of a date
        // because the property decides it.
        QTest::newRow("missing person's birth date") << "getPN" << "7,getGebdat" << "" << 3;
        QTest::newRow("no double ids") << "hasDoubleIDs" << "" << "0" << 1;
        // The answer is "0" although aa1_beideEintragen is set. Entering data for both persons,
        // which getBeideEintragen confirms with "1", is not the same as both handing in a return.
        QTest::newRow("both file") << "getPNgetBeideErklaerungenAbgabe" << "" << "0" << 1;
        QTest::newRow("person 4 exists") << "existPerson" << "4" << "1" << 1;
        QTest::newRow("person 5 does not") << "existPerson" << "5" << "0" << 1;
        // In the mode EST an argument that is no number is answered with "1".
        // singleWomanWithoutData expects "0" for the same argument in the mode UST.
        QTest::newRow("person without number") << "existPerson" << "x" << "1" << 1;
    }
    void results()
    {
        QFETCH(QString, name);
        QFETCH(QString, args);
        CaseFixture fixture;
        // The values are written one after the other into a new case for each row, so no row
        // depends on the one before.
        for (const auto& value : family())
            fixture.set(value.first, value.second);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        const Call call = run(name, args);
        QCOMPARE(call.handled, 1);
        QTEST(call.result, "result");
        QTEST(call.type, "type");
    }

    // Calls that leave the result to the engine: it starts empty.
    void unsetResults_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("assertion");
        // Statement, name and arguments describe the same call twice, once for the script engine
        // and once for run, and have to be changed together. An empty assertion means that the log
        // is not examined.
        QTest::newRow("six-digit postcode") << "getBundeslandFromPLZOrt(803310)" << "getBundeslandFromPLZOrt" << "803310" << "";
        QTest::newRow("no postcode") << "getBundeslandFromPLZOrt()" << "getBundeslandFromPLZOrt" << "" << "";
        QTest::newRow("unknown postcode") << "getBundeslandFromPLZOrt(00000)" << "getBundeslandFromPLZOrt" << "00000"
                                          << "getBundesland: unbekannte PLZ";
        // The postcode 80331 alone is known, as results_data shows with the state 9. Here the town
        // does not belong to it, and the function then gives no answer instead of trusting the
        // postcode.
        QTest::newRow("postcode of another town") << "getBundeslandFromPLZOrt(80331,Hamburg)" << "getBundeslandFromPLZOrt"
                                                  << "80331,Hamburg" << "getBundesland: unbekannte PLZ-Ort Kombination";
    }
    void unsetResults()
    {
        QFETCH(QString, statement);
        QFETCH(QString, name);
        QFETCH(QString, args);
        QFETCH(QString, assertion);
        CaseFixture fixture;
        KvoPlatformApi::LogCapture log;
        const Call call = run(name, args);
        QCOMPARE(call.handled, 1);
        // The start values of run are still there, so the function wrote neither result nor type.
        // In the engine the same call yields an empty text, because there the result starts empty.
        QCOMPARE(call.result, QStringLiteral("unverändert"));
        QCOMPARE(call.type, -1);
        QCOMPARE(vn_executeStr(statement), QString());
        if (!assertion.isEmpty())
            QVERIFY(log.contains(assertion));
    }

    // Without the basic-data record the choice is left unset (number type).
    void choiceWithoutRecord()
    {
        CaseFixture fixture;
        const Call call = run(QStringLiteral("VeranlagungsWahl"), QString());
        QCOMPARE(call.result, QStringLiteral("unverändert"));
        // Unlike the calls in unsetResults, this one has already set its type when it finds no
        // record. Only the result keeps its start value.
        QCOMPARE(call.type, 1);
        QCOMPARE(vn_executeStr(QStringLiteral("VeranlagungsWahl()")), QString());
    }

    void singleWomanWithoutData()
    {
        CaseFixture fixture;
        fixture.set(stpfl + "aa1_Anrede", DatenTyp("Frau"));
        QCOMPARE(run(QStringLiteral("getStpflVeranlagung"), QString()).result, QStringLiteral("1"));
        // The spouse's state is missing, yet the function does write an answer, namely an empty
        // text. Had it left the result alone, the start value "unverändert" would show up here.
        QCOMPARE(run(QStringLiteral("getBundesland"), QStringLiteral("1,TEXT")).result, QString());
        QCOMPARE(run(QStringLiteral("naviStpflGeburtsdatum"), QString()).result, QStringLiteral("0"));
        QCOMPARE(run(QStringLiteral("naviBeideErklaerung"), QString()).result, QStringLiteral("0"));
        QCOMPARE(run(QStringLiteral("existKindUnter"), QStringLiteral("18")).result, QStringLiteral("0"));
        // The calls above run before the switch on purpose of comparison; the two below show the
        // answers in the mode UST.
        KVO::Project::setCurrentModi(PROGRAM_MODE::UST);
        QCOMPARE(run(QStringLiteral("existPerson"), QStringLiteral("x")).result, QStringLiteral("0"));
        QCOMPARE(run(QStringLiteral("darfDatenDesEhegattenEintragen"), QString()).result, QStringLiteral("0"));
    }

    void assertions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("assertion");
        QTest::newRow("unknown kind") << "darfRechnungVeranlagung" << "X" << "darfRechnungVeranlagung: unbekannte Veranlagungsart";
        QTest::newRow("unknown person") << "getBundesland" << "Kind" << "getBundesland: unbekannte Person";
        QTest::newRow("unknown person of the office") << "getFinanzamtbundesland" << "2" << "getFinanzamtbundesland: unbekannte Person";
        QTest::newRow("unreadable age") << "existKindUeber" << "x" << "Paramter ungültig: existKindUeber(x)";
        QTest::newRow("unknown property") << "getPN" << "getNichts" << "unbekannte Property";
        // A negative person number breaks the condition quoted in the message. It differs from a
        // number that is merely too high: getPN(7,getGebdat) is answered quietly with an empty
        // date.
        QTest::newRow("negative index") << "getPN" << "-3,getGebdat" << "ok && personIndex >= 0";
    }
    void assertions()
    {
        QFETCH(QString, name);
        QFETCH(QString, args);
        QFETCH(QString, assertion);
        CaseFixture fixture;
        KvoPlatformApi::LogCapture log;
        // A wrong argument still counts as handled, so the failure shows in the log and not in the
        // return code.
        QCOMPARE(run(name, args).handled, 1);
        QVERIFY2(log.contains(assertion), qPrintable(log.lines().join('\n')));
        // The kind's sibling without assertion stays silent.
        log.clear();
        // The log was emptied first, because in the row "unknown kind" it already holds the
        // message that must not appear now.
        run(QStringLiteral("darfStpflVeranlagung"), QStringLiteral("X"));
        QVERIFY(!log.contains(QStringLiteral("unbekannte Veranlagungsart")));
    }

    // In check mode an unknown property is an error of the context.
    void unknownPropertyInCheckMode()
    {
        CaseFixture fixture;
        parseStruct context;
        // This switch decides where the complaint goes. With it the text lands in the context's
        // error string and the log stays free of it; the row "unknown property" in assertions_data
        // makes the same call without it and finds the message in the log.
        context.getErrorString().setCheckError(true);
        KvoPlatformApi::LogCapture log;
        run(QStringLiteral("getPN"), QStringLiteral("getNichts"), &context);
        QVERIFY(context.getErrorString().text().contains(QStringLiteral("unbekannte Property bei getPN")));
        QVERIFY(!log.contains(QStringLiteral("unbekannte Property")));
    }

    // With the personal-data form open, the navigation asks the form.
    void navigationAsksTheOpenForm()
    {
        CaseFixture fixture;
        zWinDialog form(FormCatalog::instance().bind(QStringLiteral("AA[M]\\AA0001")), ProjektIndex::activeIndex());
        // The stack receives the address of a local object. The call with -1 at the end of the
        // test therefore comes before the form, and after it the fixture, are destroyed.
        GetFensterStack(1)->push(&form);
        QCOMPARE(run(QStringLiteral("naviStpflGeburtsdatum"), QString()).result, QStringLiteral("0"));
        // The value is set while the form stays open. The answer changing from "0" to "1" shows
        // that the function sees the current content and not the state at opening.
        fixture.set(stpfl + "aa1_Geburtsdatum", DatenTyp(QDate(1970, 1, 1)));
        QCOMPARE(run(QStringLiteral("naviStpflGeburtsdatum"), QString()).result, QStringLiteral("1"));
        QCOMPARE(run(QStringLiteral("naviBeideErklaerung"), QString()).result, QStringLiteral("0"));
        GetFensterStack(-1);
    }

    // The built-in test of the script-function path passes.
    void parseTestExPasses()
    {
        vnUnitTestBase* test = vnUnitTestBase::findTest(QStringLiteral("parseTestEx"));
        QVERIFY(test);
        CaseFixture user;
        KvoPlatformApi::LogCapture log;
        test->execute();
        // The failure count belongs to a second interface that a test object need not offer, hence
        // the cast and the null check. The count is read after execute, when the checks have run.
        auto* checks = dynamic_cast<IUnitTestExtension*>(test);
        QVERIFY(checks);
        QCOMPARE(checks->failureCount(), 0);
        // Zero failures would also be reported if nothing had been checked. The log line proves
        // that at least the comparison of the birth date was carried out.
        QVERIFY(log.contains(QStringLiteral("test getPN(0,getGebdat)==23.11.1956")));
    }
};

FENU_TEST_MAIN(PersonFunctionsTest)
#include "tst_assfuncperson.moc"
