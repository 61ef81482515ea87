/*
 * Runs statements through vn_execute and vn_executeStr and compares the result text, the result
 * class, the integer and whatever was recorded or logged. QtTest calls init() before each test
 * function and each table row, and cleanup() after it, so every run starts with a fresh case and
 * the echo function registered. The function factory, HortelParameter and KVO::Project outlive a
 * single test, so a test that changes them undoes the change at its end. Two small function
 * classes play the part of functions that a program registers with the engine.
 */
#include "fenutest.h"

#include "casefixture.h"

#include "base/log/vnlog.h"
#include "core/params/hortelparameter.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "core/script/checkergtype.h"
#include "core/script/parserfunction.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"

namespace {

// Answers one name with a fixed text; counts the calls it saw.
class FixedFunction : public vnParserfunction
{
public:
    // A null answer makes the function hand back its raw arguments, which is how echo is built.
    // The counter is borrowed, not owned, and must outlive the function.
    FixedFunction(const QString& name, const QString& answer, int* calls = nullptr)
        : m_name(name), m_answer(answer), m_calls(calls)
    {
    }
    // The return value tells the engine whether the name was taken: 0 passes it on to the next
    // function, 1 means result and ergType are filled in.
    int parse(const QString& name, const QString& args, QString& result, int& ergType, parseStruct*) override
    {
        // The name compared is the one given to the constructor, not the one used for
        // registration. dispatchOrder() relies on that to let two entries answer who().
        if (name != m_name)
            return 0;
        // Counting comes after the name check, so a call that was merely declined leaves the
        // counter alone.
        if (m_calls)
            ++*m_calls;
        result = m_answer.isNull() ? args : m_answer;
        // An unknown type leaves it to the engine to classify the text. That is why
        // echo(05.07.1967)==5.7.1967 compares two dates and holds, although the texts differ.
        ergType = CheckErgType::erg_unbekannt;
        return 1;
    }

private:
    QString m_name, m_answer;
    int* m_calls;
};

// Runs its argument as a script again: a script that calls itself.
class RecursiveFunction : public vnParserfunction
{
public:
    // Hands its own parseStruct on to the inner run, so the outer and inner scripts share one
    // context.
    int parse(const QString& name, const QString&, QString& result, int& ergType, parseStruct* ps) override
    {
        if (name != QLatin1String("again"))
            return 0;
        // Nothing here ends the recursion; it stops only because the engine refuses to nest
        // scripts beyond its own limit.
        result = QString::number(vn_execute(QStringLiteral("again()"), ps));
        ergType = CheckErgType::erg_zahl;
        return 1;
    }
};

} // namespace

class ScriptTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CaseFixture> m_case;
    // The one factory the engine searches too. Entries stay in it from test to test until they are
    // removed by name and type.
    vnParserfunctionFactory* factory() { return vnParserfunctionFactory::getParserfunctionFactory(); }

private slots:
    void init()
    {
        // The case has to exist before the values are set, and the scripts read the same case
        // without being handed it.
        m_case = std::make_unique<CaseFixture>();
        m_case->set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum"), DatenTyp(QDate(1956, 11, 23)));
        m_case->set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("Max"));
        m_case->set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Betrag"), DatenTyp::amount(2.5));
        // The three typed but empty values below have a type and no content. They feed the rows
        // about empty amounts, missing dates and comparison with nothing.
        m_case->set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Leer"), DatenTyp::ofType(DatenTyp::Amount));
        m_case->set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_LeeresDatum"), DatenTyp::ofType(DatenTyp::Date));
        m_case->set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Monate"), DatenTyp::ofType(DatenTyp::Int));
        // The null answer turns echo into a function that returns its arguments untouched.
        factory()->addFunction(QStringLiteral("echo"), new FixedFunction(QStringLiteral("echo"), QString()), 5);
    }
    void cleanup()
    {
        // Name and type must match those used in init(). An entry left behind would make the next
        // addFunction() of echo a refused duplicate.
        factory()->removeFunction(QStringLiteral("echo"), 5);
        // Does no harm after withoutACaseDataAccessFails(), which has already emptied the pointer.
        m_case.reset();
    }

    // Each row gives a statement, its result text, its class and the integer vn_execute returns.
    // For a number that integer is the value without its fraction; for a text or a date that is
    // not empty it is 1, for an empty result 0.
    void expressions_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("value");
        const int num = CheckErgType::erg_zahl, txt = CheckErgType::erg_text, date = CheckErgType::erg_datum;
        QTest::newRow("number") << "42" << "42" << num << 42;
        // Working strictly from left to right would give 9.
        QTest::newRow("precedence") << "1+2*3" << "7" << num << 7;
        QTest::newRow("parentheses") << "(1+2)*3" << "9" << num << 9;
        // The text keeps the exact 3.5, only the integer loses the fraction.
        QTest::newRow("fraction truncated") << "7/2" << "3.5" << num << 3;
        // The minus belongs to the 3 alone: (-3)+1 is -2, whereas -(3+1) would be -4.
        QTest::newRow("unary minus") << "-3+1" << "-2" << num << -2;
        QTest::newRow("blanks") << "  1 ==  1 " << "1" << num << 1;
        // Compared as texts, "2" would come after "10" and the result would be 0.
        QTest::newRow("numbers not as text") << "2<10" << "1" << num << 1;
        QTest::newRow("texts") << "'abc'<'abd'" << "1" << num << 1;
        QTest::newRow("text value") << "'NV*'" << "NV*" << txt << 1;
        QTest::newRow("bare word is text") << "EST" << "EST" << txt << 1;
        // As texts "23..." sorts after "1...", so only a comparison as dates gives 1.
        QTest::newRow("dates") << "23.11.1956<1.1.1957" << "1" << num << 1;
        // A date result is written with two-digit day and month, whatever the spelling in the
        // statement.
        QTest::newRow("date value") << "1.2.2017" << "01.02.2017" << date << 1;
        QTest::newRow("not") << "!0" << "1" << num << 1;
        // Read as (0&&1)||1, which is 1. If || bound tighter, 0&&(1||1) would give 0.
        QTest::newRow("and before or") << "0&&1||1" << "1" << num << 1;
        QTest::newRow("not binds tight") << "!1&&1" << "0" << num << 0;
        // nosuch() is an unknown function and would be an error if called. expressions() demands
        // an empty error and an empty log, so the row proves that the right operand is skipped.
        QTest::newRow("short circuit") << "0&&nosuch()" << "0" << num << 0;
        QTest::newRow("empty statement") << "" << "" << 0 << 0;
        QTest::newRow("get date") << "get(Aa_[M]\\Aa0001_\\aa1_Geburtsdatum)" << "23.11.1956" << date << 1;
        QTest::newRow("get date compare") << "get(Aa_[M]\\Aa0001_\\aa1_Geburtsdatum)==23.11.1956" << "1" << num << 1;
        QTest::newRow("get text") << "get(Aa_[M]\\Aa0001_\\aa1_Vorname)" << "Max" << txt << 1;
        QTest::newRow("get amount") << "get(Aa_[M]\\Aa0001_\\aa1_Betrag)+1" << "3.5" << num << 3;
        // A bare field name is completed with the path that expressions() gives to its
        // parseStruct.
        QTest::newRow("relative name") << "get(aa1_Vorname)=='Max'" << "1" << num << 1;
        QTest::newRow("empty amount is 0") << "get(aa1_Leer)!=0" << "0" << num << 0;
        // A comparison may lack its right operand and then asks whether the left one is empty. A
        // sum may not: "1+" is among the errors.
        QTest::newRow("compare with nothing") << "get(aa1_Monate)==" << "1" << num << 1;
        // The amount is 2.5, so the comparison with nothing gives 0 and the negation 1. The
        // closing parenthesis has to end the missing operand.
        QTest::newRow("nothing inside not") << "!(get(aa1_Betrag)==)" << "1" << num << 1;
        // badDate() yields an empty date, so != against it asks whether a date has been entered.
        QTest::newRow("date set") << "get(aa1_Geburtsdatum)!=badDate()" << "1" << num << 1;
        QTest::newRow("date missing") << "get(aa1_LeeresDatum)!=badDate()" << "0" << num << 0;
        QTest::newRow("bad date") << "badDate()" << "" << date << 0;
        // A path may stop at a group: Aa0001_ holds filled values and counts as edited, while
        // Aa0009_ has none.
        QTest::newRow("is edited") << "isEdit(Aa_[M]\\Aa0001_)" << "1" << num << 1;
        QTest::newRow("not edited") << "isEdit(Aa_[M]\\Aa0009_)" << "0" << num << 0;
        // The field exists in the case with a type, but a type without content is not an entry.
        QTest::newRow("empty value not edited") << "isEdit(aa1_Leer)" << "0" << num << 0;
        QTest::newRow("never entered") << "get(Aa_[M]\\Aa0009_\\aa9_Nix)==" << "1" << num << 1;
        // Arguments reach a registered function unevaluated, with commas, inner parentheses and
        // quotes. A closing parenthesis inside quotes does not end the call.
        QTest::newRow("raw arguments") << "echo(a,(b),'c)')" << "a,(b),'c)'" << txt << 1;
        QTest::newRow("result classified") << "echo(05.07.1967)==5.7.1967" << "1" << num << 1;
        QTest::newRow("variable") << "Mann0_Frau1==1" << "1" << num << 1;
        // A flat chain is one level of nesting however long it is.
        QTest::newRow("flat sum of 201") << QStringLiteral("1+").repeated(200) + "1" << "201" << num << 201;
        // 9999 times "1+" and a final 1 make 19,999 characters, which stays below the length that
        // errors_data() shows being refused.
        QTest::newRow("flat sum of 10000") << QStringLiteral("1+").repeated(9999) + "1" << "10000" << num << 10000;
        QTest::newRow("200 comparisons") << QStringLiteral("1==1&&").repeated(199) + "1==1" << "1" << num << 1;
        // From the left: 10-2 is 8, 3*2/4 is 1.5 and leaves 6.5, (1||0) adds 1, (0&&1) takes away
        // 0. That makes 7.5, and 7 as integer.
        QTest::newRow("mixed chain from the left") << "10-2-3*2/4+(1||0)-(0&&1)" << "7.5" << num << 7;
        // Skipping nosuch() must not skip the rest of the chain: (0&&nosuch()) is 0, then 1&&1
        // decides.
        QTest::newRow("chain short circuit") << "0&&nosuch()||1&&1" << "1" << num << 1;
        // Still accepted at 199 levels. The row "deep right operands" in errors_data() is refused
        // at 201, so the two rows enclose the limit.
        QTest::newRow("199 nested parentheses") << QString(199, QLatin1Char('(')) + "1" + QString(199, QLatin1Char(')'))
                                                << "1" << num << 1;
    }
    // Sends each statement through both entry points with one context and expects the same text
    // from both.
    void expressions()
    {
        QFETCH(QString, statement);
        parseStruct ps(QStringLiteral("Aa_[M]\\Aa0001_"));
        ps.initVarStack();
        ps.setVar(QStringLiteral("Mann0_Frau1"), QStringLiteral("1"));
        // Capturing starts before the first run, so a message from either run fails the last
        // check.
        KvoPlatformApi::LogCapture log;
        // vn_execute writes the result text over its argument, so it gets a copy and the statement
        // stays intact for the second run.
        QString text = statement;
        // No row expects -1, so a type the engine forgot to set would be noticed.
        int type = -1;
        const int value = vn_execute(text, &ps, type, true);
        QTEST(text, "text");
        QTEST(type, "type");
        QTEST(value, "value");
        QTEST(vn_executeStr(statement, &ps), "text");
        // Checked after both runs, because they share this parseStruct.
        QVERIFY2(!ps.getErrorString().hasError(), qPrintable(ps.getErrorString().text()));
        QVERIFY(log.lines().isEmpty());
    }

    // The field already holds a date, so set() turns the text 05.07.1967 into a date before
    // storing it. The same type is the reason why the second text is refused.
    void setWritesTheCase()
    {
        const QString path = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Geburtsdatum");
        QCOMPARE(vn_execute(QStringLiteral("set(%1,05.07.1967)").arg(path)), 1);
        QCOMPARE(m_case->value(path).toDate(), QDate(1967, 7, 5));

        // A value that does not fit the type is refused, reported and kept out.
        KvoPlatformApi::LogCapture log;
        QCOMPARE(vn_execute(QStringLiteral("set(%1,kein Datum)").arg(path)), 0);
        // The earlier date must survive the refused set(), neither cleared nor replaced by text.
        QCOMPARE(m_case->value(path).toDate(), QDate(1967, 7, 5));
        QVERIFY(log.contains(QStringLiteral("set(")));
    }

    // The message is a fragment that must occur in the recorded error, so a row need not repeat
    // the whole wording.
    void errors_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::newRow("operand missing") << "1+" << "Operand fehlt";
        QTest::newRow("unbalanced") << "(1" << "\")\" fehlt";
        QTest::newRow("call unbalanced") << "echo(1" << "\")\" fehlt zu echo(";
        QTest::newRow("two operands") << "1 2" << "unerwartetes \"2\"";
        QTest::newRow("single equals") << "a=1" << "\"=\" ist kein Operator";
        QTest::newRow("unknown function") << "nosuch(1)" << "unbekannte Funktion nosuch()";
        // Function names are case-sensitive: get exists, Get does not.
        QTest::newRow("wrong capitals") << "Get(aa1_Vorname)" << "unbekannte Funktion Get()";
        QTest::newRow("division") << "1/0" << "Division durch 0";
        QTest::newRow("text in sum") << "'abc'+1" << "\"abc\" ist keine Zahl";
        // Has the shape of a date but an impossible day and month. It must be reported as a bad
        // date, not fall back to being a text.
        QTest::newRow("bad date") << "32.13.2017" << "ungültiges Datum";
        QTest::newRow("bad number") << "1.2.3" << "ungültige Zahl";
        QTest::newRow("open quote") << "'abc" << "schließendes";
        QTest::newRow("get without path") << "get()" << "genau einen Datenpfad";
        QTest::newRow("get malformed path") << "get(Aa_[X]\\a)" << "ungültig";
        QTest::newRow("badDate argument") << "badDate(1)" << "kein Argument";
        QTest::newRow("odd character") << "#" << "unerwartetes Zeichen";
        // 20,001 characters, well below the length limit, so it is the depth that gets reported.
        QTest::newRow("deep parentheses")
            << QString(10000, QLatin1Char('(')) + "1" + QString(10000, QLatin1Char(')')) << "zu tief verschachtelt";
        // Each ! opens a level of its own, even without any parentheses.
        QTest::newRow("many nots") << QString(5000, QLatin1Char('!')) + "1" << "zu tief verschachtelt";
        // Every right operand sits inside the one before it, 201 levels in all, unlike the flat
        // sums in expressions_data(), which stay on one level.
        QTest::newRow("deep right operands") << QStringLiteral("1+(").repeated(201) + "1" + QString(201, QLatin1Char(')'))
                                             << "zu tief verschachtelt";
        QTest::newRow("too long") << QString(100001, QLatin1Char('1')) << "Ausdruck zu lang";
    }
    // Each statement fails three times: as an integer run that records and logs, as a string run
    // that returns nothing, and in check mode.
    void errors()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        parseStruct ps;
        KvoPlatformApi::LogCapture log;
        QCOMPARE(vn_execute(statement, &ps), 0);
        QVERIFY2(ps.getErrorString().text().contains(message), qPrintable(ps.getErrorString().text()));
        // Must be counted before the string run below, which could log the same message again.
        // Exactly one means that the error is not repeated on the way out of nested levels.
        QCOMPARE(log.count(message), 1);
        QCOMPARE(vn_executeStr(statement, &ps), QString());

        // In check mode the error is only recorded.
        parseStruct check;
        check.getErrorString().setCheckError(true);
        // The two runs above have logged, so the log has to be emptied before silence can be
        // tested.
        log.clear();
        QCOMPARE(vn_execute(statement, &check), 0);
        QVERIFY(check.getErrorString().text().contains(message));
        QVERIFY(log.lines().isEmpty());
    }

    // The field has no type yet, so 00123 is kept as text and its leading zeros survive. The bare
    // name lands under the context's path, as the full path in the second check shows.
    void newValuesAreTextAndBareNamesUseTheContext()
    {
        parseStruct ps(QStringLiteral("Ab_[F]\\Ab0002_"));
        QCOMPARE(vn_execute(QStringLiteral("set(ab2_Neu,00123)"), &ps), 1);
        QCOMPARE(m_case->value(QStringLiteral("Ab_[F]\\Ab0002_\\ab2_Neu")).toQString(), QStringLiteral("00123"));
        QCOMPARE(vn_executeStr(QStringLiteral("get(ab2_Neu)"), &ps), QStringLiteral("00123"));
        // The stored text still counts as a number in a comparison, so 00123 equals 123.
        QCOMPARE(vn_execute(QStringLiteral("get(ab2_Neu)==123"), &ps), 1);
    }

    void withoutACaseDataAccessFails()
    {
        // Drops the case that init() made, so the scripts below run without one.
        m_case.reset();
        KvoPlatformApi::LogCapture log;
        QCOMPARE(vn_execute(QStringLiteral("get(Aa_[M]\\Aa0001_\\aa1_Geburtsdatum)")), 0);
        QVERIFY(log.contains(QStringLiteral("kein Fall für Aa_[M]\\Aa0001_\\aa1_Geburtsdatum geöffnet")));
        // isEdit() gives 0 here as well, the same answer as for a field that was not edited.
        parseStruct ps;
        QCOMPARE(vn_execute(QStringLiteral("isEdit(x)"), &ps), 0);
    }

    // The context's callback first, then the engine's own functions, then the
    // registered ones by type and registration order.
    void dispatchOrder()
    {
        // The counters show who was really asked, which the result text alone cannot show for a
        // function that was passed over.
        int early = 0, late = 0, shadow = 0;
        // late is registered first but with type 9, early second with type 1. That early answers
        // proves that the type outranks the order of registration.
        factory()->addFunction(QStringLiteral("late"), new FixedFunction(QStringLiteral("who"), QStringLiteral("late"), &late), 9);
        factory()->addFunction(QStringLiteral("early"), new FixedFunction(QStringLiteral("who"), QStringLiteral("early"), &early), 1);
        // Claims badDate with the lowest type used here. Its counter must stay 0, because the
        // engine's own badDate() answers before any registered function.
        factory()->addFunction(QStringLiteral("shadow"), new FixedFunction(QStringLiteral("badDate"), QStringLiteral("x"), &shadow), 0);
        QCOMPARE(vn_executeStr(QStringLiteral("who()")), QStringLiteral("early"));
        QCOMPARE(vn_executeStr(QStringLiteral("badDate()")), QString());
        QCOMPARE(shadow, 0);

        // Lives on the stack and is handed to the context directly, without being registered, so
        // there is nothing to remove afterwards.
        FixedFunction own(QStringLiteral("who"), QStringLiteral("own"));
        parseStruct ps(QString(), nullptr, &own);
        QCOMPARE(vn_executeStr(QStringLiteral("who()"), &ps), QStringLiteral("own"));
        // Still 1 from the first who(): the context's callback answered the second one before the
        // factory was searched.
        QCOMPARE(early, 1);
        QCOMPARE(late, 0);

        QVERIFY(factory()->removeFunction(QStringLiteral("early"), 1));
        // With early gone, the search goes on to type 9; echo does not answer to who.
        QCOMPARE(vn_executeStr(QStringLiteral("who()")), QStringLiteral("late"));
        QVERIFY(factory()->removeFunction(QStringLiteral("late"), 9));
        QVERIFY(factory()->removeFunction(QStringLiteral("shadow"), 0));
        // Removing an entry that is already gone reports false.
        QVERIFY(!factory()->removeFunction(QStringLiteral("late"), 9));
    }

    // Name and type together form the key, and the name is case-sensitive: the same name with type
    // 4 and "probe" with type 3 both find nothing.
    void registrationByNameAndType()
    {
        auto* first = new FixedFunction(QStringLiteral("x"), QStringLiteral("1"));
        QVERIFY(factory()->addFunction(QStringLiteral("Probe"), first, 3));
        QCOMPARE(factory()->getFunction(QStringLiteral("Probe"), 3), first);
        QCOMPARE(factory()->getFunction(QStringLiteral("Probe"), 4), nullptr);
        QCOMPARE(factory()->getFunction(QStringLiteral("probe"), 3), nullptr);
        KvoPlatformApi::LogCapture log;
        QVERIFY(!factory()->addFunction(QStringLiteral("Probe"), new FixedFunction(QStringLiteral("x"), QStringLiteral("2")), 3));
        QVERIFY(log.contains(QStringLiteral("bereits registriert")));
        // A refused duplicate leaves the first entry in place instead of replacing it.
        QCOMPARE(factory()->getFunction(QStringLiteral("Probe"), 3), first);
        QVERIFY(factory()->removeFunction(QStringLiteral("Probe"), 3));
    }

    // The result of the script does not matter here. The test passes if the run comes back at all
    // and the log names the nesting as the reason.
    void selfCallingScriptEnds()
    {
        factory()->addFunction(QStringLiteral("again"), new RecursiveFunction, 5);
        KvoPlatformApi::LogCapture log;
        vn_execute(QStringLiteral("again()"));
        QVERIFY(log.contains(QStringLiteral("Skripte zu tief verschachtelt")));
        factory()->removeFunction(QStringLiteral("again"), 5);
    }

    // Starts HortelParameter with different program arguments and asks the scripts about them.
    // Each init() is paired with a release(), so no setting reaches another test.
    void editionAndClientManagement()
    {
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=NV_JEV"), QStringLiteral("-mv=1")});
        // The argument is a pattern in which * stands for any run of characters, and single and
        // double quotes work alike.
        QCOMPARE(vn_execute(QStringLiteral("isProg('NV*')")), 1);
        QCOMPARE(vn_execute(QStringLiteral("isProg(\"*JEV*\")")), 1);
        QCOMPARE(vn_execute(QStringLiteral("isProg('HQ*')")), 0);
        QCOMPARE(vn_execute(QStringLiteral("isNUVVersion()")), 1);
        QCOMPARE(vn_execute(QStringLiteral("isMVMode()")), 1);
        HortelParameter::release();
        // After the release the earlier -mv=1 must no longer count.
        QCOMPARE(vn_execute(QStringLiteral("isMVMode()")), 0);
        QCOMPARE(vn_execute(QStringLiteral("isMac()")), 0);
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=HQ_STD")});
        QCOMPARE(vn_execute(QStringLiteral("isNUVVersion()")), 0);
        HortelParameter::release();
        // Capturing starts only here, so the two lines counted below come from the two calls with
        // a wrong number of arguments, one from each.
        KvoPlatformApi::LogCapture log;
        QCOMPARE(vn_execute(QStringLiteral("isProg()")), 0);
        QCOMPARE(vn_execute(QStringLiteral("isMVMode(1)")), 0);
        QCOMPARE(log.lines().size(), 2);
    }

    // isModiActive(NAME): the script names of the program modes; BEL is the
    // income-tax pre-entry and forecast.
    void programModes()
    {
        // The mode is global state: the scripts get no context here and still see it.
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST_VORSCHAU);
        QCOMPARE(vn_execute(QStringLiteral("isModiActive(BEL)")), 1);
        QCOMPARE(vn_execute(QStringLiteral("isModiActive(EST)")), 0);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        QCOMPARE(vn_execute(QStringLiteral("isModiActive(BEL)")), 0);
        QCOMPARE(vn_execute(QStringLiteral("isModiActive(EST)")), 1);
        KvoPlatformApi::LogCapture log;
        // An unknown name answers 0, just as an inactive mode does, so the log line is what shows
        // that it was refused.
        QCOMPARE(vn_execute(QStringLiteral("isModiActive(XYZ)")), 0);
        QCOMPARE(log.lines().size(), 1);
        // Takes back the mode set above, which would otherwise still apply in later tests.
        KVO::Project::reset();
    }

    // The expected classes are written as plain numbers: 0 for nothing, 1 for numbers, 2 for text,
    // 3 for dates. Strings are classed by their content, other values by their type, so a bool
    // counts as a number.
    void classification_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        QTest::newRow("empty") << QVariant(QString()) << 0;
        QTest::newRow("truth text") << QVariant(QStringLiteral("1")) << 1;
        // A comma is accepted as decimal separator, together with a sign.
        QTest::newRow("decimal comma") << QVariant(QStringLiteral("-12,5")) << 1;
        QTest::newRow("date text") << QVariant(QStringLiteral("23.11.1956")) << 3;
        QTest::newRow("text") << QVariant(QStringLiteral("Max")) << 2;
        QTest::newRow("bool") << QVariant(true) << 1;
        QTest::newRow("double") << QVariant(2.5) << 1;
        QTest::newRow("date") << QVariant(QDate(2017, 1, 1)) << 3;
        QTest::newRow("invalid") << QVariant() << 0;
    }
    void classification()
    {
        QFETCH(QVariant, value);
        QTEST(CheckErgType::get(value), "type");
    }
};

FENU_TEST_MAIN(ScriptTest)
#include "tst_script.moc"
