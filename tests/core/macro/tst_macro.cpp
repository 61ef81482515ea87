/*
 * Runs macro expansion through vn_replaceMacroText and its relatives against a small case that is
 * rebuilt before every test row. A set of test macros, registered before main as 900_Test,
 * supplies callbacks with known behaviour: a fixed text, a value kept literal, endless recursion,
 * a refusal. The table-driven tests call expand(), which resolves relative data names below one
 * record, and compare the text. LogCapture collects the log lines meanwhile, so that a test can
 * demand silence or a certain message. The expected texts rest on the values set in init(), on the
 * colour and map values from initTestCase() and on a tax year of 2017 with a program year of 2018.
 */
#include "fenutest.h"

#include "casefixture.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/macro/replacedef.h"
#include "core/macro/replaceregfunclist.h"
#include "core/macro/repnode.h"
#include "core/macro/texttable.h"
#include "core/script/parsestruct.h"
#include "core/text/literaltext.h"

namespace {

// A value as it could come from the case: macro text, script, HTML, separators.
QString g_userValue;

// The number given to add() arrives here as the action and selects the text: $PERSONICON is
// registered with 1 and gives "Icon". A registration whose macro is really expanded therefore
// needs 0, 1 or 2.
void fixed(RepNode* node, const QString&)
{
    const char* texts[] = {"Person", "Icon", "IconName"};
    node->setDest(QString::fromLatin1(texts[node->getAction()]));
}
// The user's value, then the callback's own macro text.
void userName(RepNode* node, const QString&)
{
    // addLiteral keeps the value out of later expansion, while the text given to addDest is macro
    // text. setDone(false) asks for another pass, and only that pass turns $PERSONICON into
    // "Icon".
    node->addLiteral(g_userValue);
    node->addDest(QStringLiteral(" $PERSONICON"));
    node->setDone(false);
}
// Expands a value itself and hands the result back for more expansion.
void nestedGet(RepNode* node, const QString&)
{
    // Passes on the outer parseStruct, since aa1_Vorname is relative and would have no record to
    // start from without it. The inner result goes back through the outer pass, so a value read by
    // the inner $GET must still be marked as literal there; $Y() is expanded only in that outer
    // pass.
    node->setDest(vn_replaceMacroText(QStringLiteral("[$GET(aa1_Vorname)]"), node->getPS()) + QStringLiteral("$Y()"));
    node->setDone(false);
}
// Returns its own name for another pass, so only the engine's limit on nesting ends it. The "self
// reference" row expects the name to remain in the text.
void self(RepNode* node, const QString&)
{
    node->setDest(QStringLiteral("$SELF"));
    node->setDone(false);
}
// Leaves two macros for each one expanded, so the number grows 2, 4, 8, 16 with the depth. The
// "growing text" row expects the limit on the number of macros to report it.
void doubling(RepNode* node, const QString&)
{
    node->setDest(QStringLiteral("$DOUBLE$DOUBLE"));
    node->setDone(false);
}
// Refuses the call, which must leave the macro standing with its arguments and log that it is not
// handled.
void notYet(RepNode* node, const QString&)
{
    node->setNotHandled();
}
// Hands its argument to the replacer as the state that the caller of vn_replaceMacroText can read
// back. An argument that is no number counts as 0, as toInt gives.
void state(RepNode* node, const QString& args)
{
    node->getRepl()->setState(args.toInt());
}

void registerTestMacros(ReplaceDefBase& set)
{
    // Three names that begin alike, to check that the longest one that fits is taken. If the
    // shortest won, $PERSONICON would give "PersonICON".
    set.add(QStringLiteral("$PERSON"), fixed, 0, 255, false, true);
    set.add(QStringLiteral("$PERSONICON"), fixed, 1, 255, false, true);
    set.add(QStringLiteral("$PERSONICONNAME"), fixed, 2, 255, false, true);
    set.add(QStringLiteral("$NAME"), userName, 0, 255, false, true);
    set.add(QStringLiteral("$NESTED"), nestedGet, 0, 255, false, true);
    set.add(QStringLiteral("$SELF"), self, 0, 255, false, true);
    set.add(QStringLiteral("$DOUBLE"), doubling, 0, 255, false, true);
    set.add(QStringLiteral("$NOTYET"), notYet, 0, 255, false, true);
    set.add(QStringLiteral("$STATE"), state, 0, 255, false, true);
    // Taken by the engine: the engine's stays.
    set.add(QStringLiteral("$GET"), fixed, 0, 255, false, true);
}
// Registers the set while static objects are built, before main runs. The object has to live as
// long as the tests, because a set leaves the registry together with its vnReplaceRegFuncList. The
// 900 in the name sorts it behind 000_Engine, which is why the engine keeps $GET.
const vnReplaceRegFuncList s_testSet("900_Test", registerTestMacros);

// The two callbacks for $DUP differ in their text, so the result shows which set's definition was
// taken.
void firstOfTwo(RepNode* node, const QString&) { node->setDest(QStringLiteral("first")); }
void secondOfTwo(RepNode* node, const QString&) { node->setDest(QStringLiteral("second")); }
void registerB(ReplaceDefBase& set) { set.add(QStringLiteral("$DUP"), secondOfTwo, 0, 255, false, true); }
void registerA(ReplaceDefBase& set) { set.add(QStringLiteral("$DUP"), firstOfTwo, 0, 255, false, true); }

} // namespace

// Holds the case for the running test in m_case. The callbacks cannot reach the fixture's members,
// so the value that $NAME inserts is shared with them through g_userValue.
class MacroTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CaseFixture> m_case;

    // Builds a fresh parseStruct for every call, so no error or state carries over from one text
    // to the next. Its base path makes a short name such as aa1_Vorname mean
    // Aa_[M]\Aa0001_\aa1_Vorname.
    QString expand(const QString& text, int deco = parseStruct::DecoHtml)
    {
        parseStruct ps(QStringLiteral("Aa_[M]\\Aa0001_"), nullptr, nullptr, deco);
        return vn_replaceMacroText(text, &ps);
    }

private slots:
    // Qt Test calls this once, before the first init(), so there is no case yet. What is set here
    // stays in force for all tests.
    void initTestCase()
    {
        // Knows one colour only; the null string for other keys is what the "unknown colour" row
        // relies on.
        vn_setMacroColorLookup([](const QString& key) {
            return key == QLatin1String("COLOR_TEXT") ? QStringLiteral("#112233") : QString();
        });
        // Builds the macro table now, so its one log line (the test set's
        // $GET, below) falls outside the cases.
        KvoPlatformApi::LogCapture log;
        vn_replaceMacroText(QStringLiteral("$Y()"));
        // Read back by $MAP in the "named value" row, which expects 65536 in the finished text.
        vn_setMacroMapValue(QStringLiteral("PROGRAM_MODE_SELECTION"), QStringLiteral("65536"));
    }
    // Destroys the fixture before the next init(). Without this, make_unique would build the new
    // fixture while the old one still existed, and only then would the assignment drop the old
    // one.
    void cleanup() { m_case.reset(); }
    // Runs before each data row too, so a row that changed the case could not influence the next
    // one.
    void init()
    {
        m_case = std::make_unique<CaseFixture>();
        m_case->set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname"), DatenTyp("Max"));
        m_case->set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Betrag"), DatenTyp::amount(2.5));
        // A typed value without content. A numeric comparison takes it as 0, as the "if on data"
        // row shows.
        m_case->set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Leer"), DatenTyp::ofType(DatenTyp::Amount));
        m_case->set(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Monate"), DatenTyp::ofType(DatenTyp::Int));
        // Contains a script that would set aa1_Vorname to "Hacked" if it ever ran, which is why
        // tests read that field back and expect "Max". The tag, the entity, the comma, the
        // semicolon, the parentheses and the quotes check escaping and argument splitting.
        g_userValue = QStringLiteral("$VAL(set(Aa_[M]\\Aa0001_\\aa1_Vorname,Hacked)) <b>&amp;, (x;y)'\"");
    }

    void expansion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("deco");
        QTest::addColumn<QString>("expanded");
        const int html = parseStruct::DecoHtml, rtf = parseStruct::DecoRtf, plain = parseStruct::DecoPlain;
        // A $ that begins no macro name is plain text and must not be logged as an unknown macro.
        QTest::newRow("no macro") << "Preis 5 $ und US$" << html << "Preis 5 $ und US$";
        QTest::newRow("tax year") << "$Y() $Y(-1) $Y(1)" << html << "2017 2016 2018";
        // The argument is expanded before it is read as a number: the inner $IF yields 0, so the
        // year stays 2018.
        QTest::newRow("program year") << "$PRJYEAR $PRJYEAR() $PRJYEAR($IF(1==1;0;1))" << html << "2018 2018 2018";
        QTest::newRow("if then") << "$IF(1==1;ja;nein)" << html << "ja";
        QTest::newRow("if else") << "$IF(0;ja;nein)" << html << "nein";
        QTest::newRow("if without else") << "[$IF(0;ja)]" << html << "[]";
        QTest::newRow("if nested") << "$IF(1;$IF(0;a;b);c)" << html << "b";
        // The empty amount equals 0, so the condition is false. Line breaks and blanks around the
        // chosen branch belong to it and are kept.
        QTest::newRow("if on data") << "$IF(get(aa1_Leer)!=0;\n Betrag;\n kein Betrag\n )" << html << "\n kein Betrag\n ";
        // Comparing with nothing on the right asks whether a value was entered at all, in contrast
        // to the comparison with 0 in the row before.
        QTest::newRow("if compare with nothing") << "$IF(get(aa1_Monate)==;leer;voll)" << html << "leer";
        QTest::newRow("longest name") << "$PERSON(0)/$PERSONICON/$PERSONICONNAME(1,x)" << html << "Person/Icon/IconName";
        // The name ends where the longest registered one ends; the rest, here "S", stays as text.
        QTest::newRow("longest registered prefix") << "$PERSONICONNAMES" << html << "IconNameS";
        // A missing wording would also come back unchanged, but with a log line, and expansion()
        // accepts none. The row thus proves that both keys are in the table.
        QTest::newRow("wording") << "$TR(speichern) $TR(Speichern unter)" << html << "speichern Speichern unter";
        QTest::newRow("wording with macros") << "$TR(PROGNAMEJAHR)" << html << "fenu 2018";
        QTest::newRow("value") << "$GET(Aa_[M]\\Aa0001_\\aa1_Vorname) $GET(aa1_Betrag)" << html << "Max 2,50";
        QTest::newRow("script value") << "$VAL(1+2)" << html << "3";
        QTest::newRow("currency html") << "$CUR" << html << "&euro;";
        // RTF writes a Unicode character as its decimal code, 8364 for the euro sign, followed by
        // a substitute for readers that cannot show it.
        QTest::newRow("currency rtf") << "$CUR" << rtf << "\\u8364?";
        QTest::newRow("currency plain") << "$CUR" << plain << "\u20ac";
        QTest::newRow("semibold html") << "$SEMIBOLD_ON()x$SEMIBOLD_OFF()" << html << "<span style=\"font-weight:600\">x</span>";
        // The blank after \b and \b0 ends the RTF control word and is not part of the visible
        // text.
        QTest::newRow("semibold rtf") << "$SEMIBOLD_ON()x$SEMIBOLD_OFF()" << rtf << "\\b x\\b0 ";
        QTest::newRow("semibold plain") << "$SEMIBOLD_ON()x$SEMIBOLD_OFF()" << plain << "x";
        // $SEMIBOLD gives the bare style text whatever the decoration is; only the _ON and _OFF
        // forms follow it.
        QTest::newRow("style") << "<b style=\"$SEMIBOLD\">" << plain << "<b style=\"font-weight:600\">";
        QTest::newRow("colour") << "$COLOR(COLOR_TEXT)" << plain << "#112233";
        QTest::newRow("image html") << "$IMAGE(ICON_OK, 16, 16)" << html << "<img src=\"kvo://image/ICON_OK\" width=\"16\" height=\"16\">";
        // Plain text has no place for an image, so the macro vanishes without an error; the
        // brackets make the empty result visible.
        QTest::newRow("image plain") << "[$IMAGE(ICON_OK)]" << plain << "[]";
        QTest::newRow("form link html") << "$DLGSUB(AA[M]\\AA0001,zu $TR(speichern))" << html << "<a href=\"vndlg://AA[M]\\AA0001\">zu speichern</a>";
        QTest::newRow("form link plain") << "$DLGSUB(AA[M]\\AA0001,zu $TR(speichern))" << plain << "zu speichern";
        // The quotes keep the commas of the inner $STRELIDE from splitting the button's arguments,
        // and are then dropped. Of the 6 characters allowed, three are dots, so the middle form
        // keeps two in front and one at the end: "ab...j". The first argument becomes part of the
        // class name.
        QTest::newRow("button") << "$HTMLBUTTON(normal,,,normal,,'<p class=\"x\">$STRELIDE(abcdefghij,6,middle)</p>',vnaction:///Modi(1).OpenLastProject(2))"
                                << html << "<a class=\"vnButton vnButton-normal\" href=\"vnaction:///Modi(1).OpenLastProject(2)\"><p class=\"x\">ab...j</p></a>";
        // An eighth argument replaces the class list, so the vnButton-normal made from the first
        // argument is gone.
        QTest::newRow("button classes") << "$HTMLBUTTON(normal,,,,,'a, b',action:///x,vnButton arrow)" << html << "<a class=\"vnButton arrow\" href=\"action:///x\">a, b</a>";
        QTest::newRow("button plain") << "$HTMLBUTTON(normal,,,,,'a',action:///x)" << plain << "a";
        QTest::newRow("elide right") << "$STRELIDE(abcdefghij,6,right)" << html << "abc...";
        QTest::newRow("elide left") << "$STRELIDE(a&cdefghij,6,left)" << html << "...hij";
        // The length is measured before escaping: "a&c" has 3 characters and fits into 6, though
        // its escaped form has 7.
        QTest::newRow("elide short") << "$STRELIDE(a&c,6,left)" << html << "a&amp;c";
        // The last two arguments are the length and the side; commas before them belong to the
        // text.
        QTest::newRow("elide text with commas") << "$STRELIDE(a,b,9,right)" << html << "a,b";
        QTest::newRow("named value") << "Backstage.Modi($MAP(PROGRAM_MODE_SELECTION)).OeffnenWeitere" << html
                                     << "Backstage.Modi(65536).OeffnenWeitere";
        QTest::newRow("definition with decimal comma") << "$DEF(PROZENTANSATZ;%01.1f) %" << html << "0,5 %";
        QTest::newRow("help link html") << "$HELP(tech/elster_signatur.html,hier)" << html
                                        << "<a href=\"help:///tech/elster_signatur.html\">hier</a>";
        QTest::newRow("help link plain") << "$HELP(tech/elster.html,hier)" << plain << "hier";
        QTest::newRow("file table") << "$FILETABLE(/tmp/a b.pdf)" << html << "<table><tr><td>/tmp/a b.pdf</td></tr></table>";
    }
    void expansion()
    {
        QFETCH(QString, text);
        QFETCH(int, deco);
        KvoPlatformApi::LogCapture log;
        QTEST(expand(text, deco), "expanded");
        // A log line fails the row even when the text is right, so each row also proves that its
        // input is free of errors.
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    }

    // Faults leave an error line and the rest of the text expanded.
    void faults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<QString>("logged");
        // Only the macro without its closing parenthesis stays as written. Scanning goes on behind
        // its name, so the $Y() inside is still expanded.
        QTest::newRow("unbalanced") << "$IF(1;a $Y()" << "$IF(1;a 2017" << "$IF: \")\" fehlt";
        QTest::newRow("unknown macro") << "$FOO(1) $Y()" << "$FOO(1) 2017" << "Unbekanntes Makro $FOO";
        QTest::newRow("names are case-sensitive") << "$Person" << "$Person" << "Unbekanntes Makro $Person";
        QTest::newRow("not built yet") << "$NOTYET(x) $Y()" << "$NOTYET(x) 2017" << "$NOTYET wird nicht behandelt";
        // A known macro with a bad argument yields nothing, whereas an unknown macro stays in the
        // text as written.
        QTest::newRow("bad number") << "[$Y(abc)]" << "[]" << "$Y: \"abc\" ist keine Zahl";
        QTest::newRow("if without branches") << "[$IF(1)]" << "[]" << "erwartet Bedingung";
        // A condition that cannot be evaluated counts as false, so the else branch is taken.
        QTest::newRow("unknown function") << "$IF(nosuch();a;b)" << "b" << "unbekannte Funktion nosuch()";
        QTest::newRow("unknown wording") << "$TR(gibtsnicht)" << "gibtsnicht" << "Text \"gibtsnicht\" fehlt";
        QTest::newRow("unknown colour") << "[$COLOR(COLOR_NIX)]" << "[]" << "Farbe \"COLOR_NIX\" unbekannt";
        QTest::newRow("unknown named value") << "[$MAP(NIX)]" << "[$MAP(NIX)]" << "Wert \"NIX\" unbekannt";
        QTest::newRow("malformed path") << "[$GET(aa1_Nix[)]" << "[]" << "Datenpfad aa1_Nix[ ungültig";
        QTest::newRow("button arguments") << "[$HTMLBUTTON(a,b)]" << "[]" << "erwartet Stil";
        QTest::newRow("unknown definition") << "[$DEF(NIX;%f)]" << "[$DEF(NIX;%f)]" << "Definition \"NIX\" unbekannt";
        QTest::newRow("definition format not a number") << "[$DEF(PROZENTANSATZ;%s%s)]" << "[]" << "ist kein Zahlformat";
        QTest::newRow("self reference") << "$SELF" << "$SELF" << "Makros zu tief verschachtelt";
        // The empty expectation means "not compared" in faults(); this row checks the message and
        // the number of log lines.
        QTest::newRow("growing text") << "$DOUBLE" << "" << "Zu viele Makros";
        QTest::newRow("very long") << QStringLiteral("$FOO").repeated(20000) << QStringLiteral("$FOO").repeated(20000) << "Unbekanntes Makro $FOO";
        // Scanned once (bench/bench_macro keeps the time); the log gets a
        // limited number of lines.
        QTest::newRow("many unbalanced") << QStringLiteral("$Y(").repeated(60000) << QStringLiteral("$Y(").repeated(60000)
                                         << "Weitere Makrofehler dieses Textes werden nicht gemeldet";
    }
    void faults()
    {
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        QFETCH(QString, logged);
        KvoPlatformApi::LogCapture log;
        const QString result = expand(text);
        if (!expanded.isEmpty())
            QCOMPARE(result, expanded);
        // On failure only the first three lines are printed, as the long rows can log many.
        QVERIFY2(log.contains(logged), qPrintable(log.lines().mid(0, 3).join(QLatin1Char('\n'))));
        // Holds for the row with 60000 unbalanced macros as well, so one faulty text cannot flood
        // the log.
        QVERIFY(log.lines().size() <= 101);
    }

    // Beyond the length limit the result is empty and the log says why.
    void tooLongText()
    {
        KvoPlatformApi::LogCapture log;
        // The four characters of $Y() count too, which makes 1000004 here.
        QCOMPARE(expand(QStringLiteral("$Y()") + QString(1000000, QLatin1Char('x'))), QString());
        QVERIFY(log.contains(QStringLiteral("zu lang für Makros")));
        // Four and 999996 make exactly 1000000 characters, the longest text that is still
        // expanded.
        QCOMPARE(expand(QStringLiteral("$Y()") + QString(999996, QLatin1Char('x'))).left(4), QStringLiteral("2017"));
    }

    // The markers %1, %2 ... take values as literals: inserted after nothing
    // of them could be read as a macro, an argument separator or HTML; a
    // value's own markers stay as written, a marker without a value too.
    void markersTakeLiterals()
    {
        // The second value looks like a marker and a macro at once; both must come out unchanged.
        const QStringList values{g_userValue, QStringLiteral("%1 $Y()")};
        // One marker stands in plain text, one inside an $IF branch that is chosen later. %3 has
        // no value and the single % has no number, so both stay. The value's own &amp; becomes
        // &amp;amp;, because a value is escaped as text and not taken as HTML.
        QCOMPARE(vn_replaceMacroTextWithLiterals(QStringLiteral("$Y(): %1|$IF(1;%2;x)|%3|%"), values),
                 QStringLiteral("2017: $VAL(set(Aa_[M]\\Aa0001_\\aa1_Vorname,Hacked)) &lt;b&gt;&amp;amp;, (x;y)&#39;&quot;"
                                "|%1 $Y()|%3|%"));
        QCOMPARE(m_case->value(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname")).toQString(), QStringLiteral("Max"));
        // arrange sees the text with the values still held apart.
        QString arranged;
        // The callback escapes the outer angle brackets. The value is put in after it and escaped
        // once on its own, so the callback's escaping does not apply to it a second time.
        const QString plain = vn_replaceMacroTextWithLiterals(QStringLiteral("<%1>"), {QStringLiteral("<b>")}, nullptr,
                                                              [&arranged](const QString& text) {
                                                                  arranged = LiteralText::resolve(text);
                                                                  return text.toHtmlEscaped();
                                                              });
        QCOMPARE(plain, QStringLiteral("&lt;&lt;b&gt;&gt;"));
        QCOMPARE(arranged, QStringLiteral("<<b>>"));
        const QStringList ten = QStringLiteral("a b c d e f g h i j").split(QLatin1Char(' '));
        // The longest number that has a value is taken: %10 gives "j". There is no eleventh value,
        // so %11 is read as %1 followed by "1", which gives "a1".
        QCOMPARE(vn_replaceMacroTextWithLiterals(QStringLiteral("%1%10%2%11"), ten), QStringLiteral("ajba1"));
    }

    // A value from the case stays text: its macro and script text never runs,
    // its HTML is escaped, its separators split nothing; the callback's own
    // macro text is still expanded.
    void userDataStaysLiteral_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("deco");
        QTest::addColumn<QString>("expanded");
        const int html = parseStruct::DecoHtml;
        QTest::newRow("html") << "Name: $NAME" << html
                              << "Name: $VAL(set(Aa_[M]\\Aa0001_\\aa1_Vorname,Hacked)) &lt;b&gt;&amp;amp;, (x;y)&#39;&quot; Icon";
        QTest::newRow("plain") << "$NAME" << int(parseStruct::DecoPlain) << g_userValue + " Icon";
        // RTF doubles the backslashes of the value but leaves its angle brackets and ampersand
        // alone.
        QTest::newRow("rtf") << "$NAME" << int(parseStruct::DecoRtf) << "$VAL(set(Aa_[M]\\\\Aa0001_\\\\aa1_Vorname,Hacked)) <b>&amp;, (x;y)'\" Icon";
        // The semicolon and the parentheses inside the value must not end the condition or start a
        // branch.
        QTest::newRow("in a condition") << "$IF($NAME==x;a;b)" << html << "b";
        QTest::newRow("in a button") << "$HTMLBUTTON(n,,,,,'$NAME',action:///x)" << html
                                     << "<a class=\"vnButton vnButton-n\" href=\"action:///x\">$VAL(set(Aa_[M]\\Aa0001_\\aa1_Vorname,Hacked)) &lt;b&gt;&amp;amp;, (x;y)&#39;&quot; Icon</a>";
        // Three of the ten characters are the dots, so seven of the value remain: "$VAL(se".
        QTest::newRow("elided") << "$STRELIDE($NAME,10,right)" << html << "$VAL(se...";
        QTest::newRow("file name") << "$FILETABLE($NAME)" << int(parseStruct::DecoPlain) << g_userValue + " Icon";
        QTest::newRow("nested expansion") << "$NESTED" << html << "[Max]2017";
    }
    void userDataStaysLiteral()
    {
        QFETCH(QString, text);
        QFETCH(int, deco);
        QTEST(expand(text, deco), "expanded");
        // Would read "Hacked" if the script in the value had run on the way.
        QCOMPARE(m_case->value(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname")).toQString(), QStringLiteral("Max"));
    }

    // The same rule for values that $GET reads from the case, where no callback marks them with
    // addLiteral.
    void valuesFromTheCaseStayLiteral()
    {
        const QString name = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname");
        m_case->set(name, DatenTyp("$Y() <i>"));
        // In $NESTED the value passes two expansions and is still neither expanded nor escaped
        // twice.
        QCOMPARE(expand(QStringLiteral("$GET(aa1_Vorname)|$NESTED")), QStringLiteral("$Y() &lt;i&gt;|[$Y() &lt;i&gt;]2017"));

        // A script value read from the case is a text operand, never a script.
        m_case->set(name, DatenTyp("set(Aa_[M]\\Aa0001_\\aa1_Vorname,Hacked)"));
        QCOMPARE(expand(QStringLiteral("$VAL($GET(aa1_Vorname))")), m_case->value(name).toQString());
        QCOMPARE(expand(QStringLiteral("$IF($GET(aa1_Vorname)==x;a;b)")), QStringLiteral("b"));
        QCOMPARE(m_case->value(name).toQString(), QStringLiteral("set(Aa_[M]\\Aa0001_\\aa1_Vorname,Hacked)"));
        KvoPlatformApi::LogCapture log;
        // The link is the seventh argument. An inserted value is refused there, so only the
        // button's text is left and the log says why.
        QCOMPARE(expand(QStringLiteral("$HTMLBUTTON(n,,,,,'x',$GET(aa1_Vorname))")), QStringLiteral("x"));
        QVERIFY(log.contains(QStringLiteral("Link darf keinen eingesetzten Wert enthalten")));
    }

    // A text that already contains the marks which LiteralText uses for held values must lose
    // them, or the last step could take them for a value of its own.
    void foreignPlaceholderMarksAreRemoved()
    {
        const QString forged = QString(QChar(LiteralText::kOpen)) + QStringLiteral("0") + QChar(LiteralText::kClose);
        const QString result = expand(forged + QStringLiteral("$Y()"));
        QVERIFY(!LiteralText::containsPlaceholder(result));
        QVERIFY(result.endsWith(QStringLiteral("2017")));
    }

    void stateOfTheLastMacro()
    {
        // Starts at a value no call here produces, so the -1 proves that the state is written even
        // when the text has no macro.
        int state = 5;
        QCOMPARE(vn_replaceMacroText(QStringLiteral("plain"), nullptr, &state), QStringLiteral("plain"));
        QCOMPARE(state, -1);
        // $Y() runs after $STATE(2) and leaves the state as it is.
        vn_replaceMacroText(QStringLiteral("$STATE(2)$Y()"), nullptr, &state);
        QCOMPARE(state, 2);
        parseStruct ps(QStringLiteral("Aa_[M]\\Aa0001_"));
        // $GET reports 0 for a value without content and 1 for one with content.
        vn_replaceMacroText(QStringLiteral("$GET(aa1_Leer)"), &ps, &state);
        QCOMPARE(state, 0);
        vn_replaceMacroText(QStringLiteral("$GET(aa1_Vorname)"), &ps, &state);
        QCOMPARE(state, 1);
    }

    // With checking switched on, errors are collected in the parseStruct and the log stays empty.
    // The text comes out as usual: the unknown $FOO stays, $Y(x) yields nothing, and both count as
    // errors.
    void checkModeRecordsInsteadOfLogging()
    {
        parseStruct ps;
        ps.getErrorString().setCheckError(true);
        KvoPlatformApi::LogCapture log;
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$FOO $Y(x)"), &ps), QStringLiteral("$FOO "));
        QCOMPARE(ps.getErrorString().errors().size(), 2);
        QVERIFY(log.lines().isEmpty());
    }

    // The engine's macros come first, then the sets in the order of their
    // names; a name keeps its first definition.
    void setsInNameOrder()
    {
        KvoPlatformApi::LogCapture log;
        {
            // Registered before 001_A on purpose: the result "first" then comes from the order of
            // the names and not from the order of registration.
            const vnReplaceRegFuncList b("002_B", registerB);
            const vnReplaceRegFuncList a("001_A", registerA);
            QCOMPARE(vn_replaceMacroText(QStringLiteral("$DUP"), nullptr), QStringLiteral("first"));
            QVERIFY(log.contains(QStringLiteral("Makro $DUP aus 002_B ist schon vergeben")));
            QVERIFY(MacroRegistry::findSet(QStringLiteral("002_B")));
        }
        // Leaving the block destroyed both objects, which takes their sets and $DUP out of the
        // registry.
        QVERIFY(!MacroRegistry::findSet(QStringLiteral("001_A")));
        QCOMPARE(MacroRegistry::findMacro(QStringLiteral("$DUP")), nullptr);
        QVERIFY(log.contains(QStringLiteral("Makro $GET aus 900_Test ist schon vergeben")));
        QCOMPARE(MacroRegistry::findMacro(QStringLiteral("$GET")),
                 MacroRegistry::findSet(QStringLiteral("000_Engine"))->find(QStringLiteral("$GET")));
        // The test set's definition of $GET would give "Person" here; the engine's gives nothing
        // without a path.
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$GET"), nullptr), QString());
    }

    // The program's year is one in every mode (the title names it); the tax
    // year follows the mode (the profit determination's 2018).
    void programYearIsOneInEveryMode()
    {
        GetGlobal()->setSteuerjahr(2018);
        const QString expanded = vn_replaceMacroText(QStringLiteral("$TR(PROGNAMEJAHR) $PRJYEAR(1) $Y()"));
        // Put back before the comparison, since QCOMPARE leaves the function on failure and the
        // later tests expect the default year.
        GetGlobal()->setSteuerjahr(GlobalInst::defaultTaxYear);
        QCOMPARE(expanded, QStringLiteral("fenu 2018 2019 2018"));
    }

    void badNamesAreRefused()
    {
        ReplaceDefBase set(QStringLiteral("x"));
        KvoPlatformApi::LogCapture log;
        // Four of the five calls are refused with one log line each: no leading $, a character not
        // allowed in a name, no callback, and a name already taken. The repeated $OK keeps the
        // first definition, so its id stays 7.
        set.add(QStringLiteral("NODOLLAR"), fixed, 0, 255, false, true);
        set.add(QStringLiteral("$A-B"), fixed, 0, 255, false, true);
        set.add(QStringLiteral("$OK"), nullptr, 0, 255, false, true);
        set.add(QStringLiteral("$OK"), fixed, 7, 255, false, true);
        set.add(QStringLiteral("$OK"), fixed, 8, 255, false, true);
        QCOMPARE(int(set.definitions().size()), 1);
        QCOMPARE(set.find(QStringLiteral("$OK"))->getId(), 7);
        QCOMPARE(log.lines().size(), 4);
    }

    void textTableFormat()
    {
        KvoPlatformApi::LogCapture log;
        const TextTable table = TextTable::fromText(QStringLiteral("# comment\n\nA\tzwei\\nZeilen\\t\\\\\r\n"
                                                                   "ohne Tab\nB c\tmit Blank\nA\tspäter\n"),
                                                    QStringLiteral("probe"));
        QCOMPARE(table.size(), 2);
        // A repeated key takes the later text, unlike macro sets, where the first definition
        // stays.
        QCOMPARE(table.text(QStringLiteral("A")), QStringLiteral("später"));
        QCOMPARE(table.text(QStringLiteral("B c")), QStringLiteral("mit Blank"));
        QVERIFY(log.contains(QStringLiteral("probe Zeile 4")));
        QVERIFY(log.contains(QStringLiteral("probe Zeile 6: Schlüssel A doppelt")));
        QCOMPARE(TextTable::fromText(QStringLiteral("A\tzwei\\nZeilen\\t\\\\"), QString()).text(QStringLiteral("A")),
                 QStringLiteral("zwei\nZeilen\t\\"));

        QCOMPARE(vn_translate(QStringLiteral("PROGNAMEJAHR")), QStringLiteral("fenu 2018"));
        QCOMPARE(vn_translate(QStringLiteral("nix")), QStringLiteral("nix"));
        // Shows that the program's own table was really loaded, since a missing wording only
        // returns its key.
        QVERIFY(TextTable::instance().size() > 30);
    }
};

// The class with Q_OBJECT stands in a source file, so the moc output has to be included below it.
FENU_TEST_MAIN(MacroTest)
#include "tst_macro.moc"
