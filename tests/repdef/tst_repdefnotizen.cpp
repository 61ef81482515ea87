/*
 * Checks how the macro $GETNOTIZENRTF turns the notes kept on a case's forms into RTF, and how a
 * print page shows such notes as HTML. The macro tests put notes into FormMarks, expand the macro
 * through notes() and check the returned text; one test exercises the RTF writer zPrintString by
 * itself. The macro call carries no case, so its result depends on the global mode and navigation
 * tree and on the CaseFixture, which init() sets up anew and cleanup() takes down around each
 * test.
 */
#include "fenutest.h"

#include "casefixture.h"

#include "base/log/vnlog.h"
#include "core/case/formmarks.h"
#include "core/macro/macrotext.h"
#include "core/print/zprintstring.h"
#include "core/project/project.h"
#include "gui/navigation/vnnavitree.h"
#include "inc/repdef/notizendruck.h"
#include "interview/formcatalog.h"
#include "interview/formularinhalt.h"

namespace {

const QString kTaxpayerForm = QStringLiteral("AA[M]\\AA0001");
const QString kSpouseForm = QStringLiteral("AA[M]\\AA0006");
const QString kWageForm = QStringLiteral("N[M]\\N0001");
const QString kBullet = QStringLiteral("\\u8226?");

// A null args expands the bare macro name; otherwise args goes between parentheses, so "0" becomes
// $GETNOTIZENRTF(0). An empty but non-null string would give an empty pair of parentheses, so the
// call without arguments needs QString().
QString notes(const QString& args = QString())
{
    return vn_replaceMacroText(args.isNull() ? QStringLiteral("$GETNOTIZENRTF") : QStringLiteral("$GETNOTIZENRTF(%1)").arg(args));
}

} // namespace

class NotesMacroTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FormCatalog::instance(); }

    void init()
    {
        // The mode comes first because the tree is rebuilt for whatever mode is current.
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        auto* tree = new vnNaviTreeBase_;
        tree->rebuildForCurrentMode();
        vn_setNaviTree(tree);
        m_case = std::make_unique<CaseFixture>();
    }

    void cleanup()
    {
        // The fixture goes first, so its destructor still runs with the mode and tree of the test.
        m_case.reset();
        FenuTest::resetGlobalState();
    }

    // The RTF writer: tables as rows with their cell edges in twips, font
    // sizes, bold, escapes and characters outside ASCII.
    void printTextAsRtf()
    {
        zPrintString text;
        text.font(8, 0);
        text.bold(true);
        psTable table(QStringLiteral("L5,R10"), 0, 0, 0, 3);
        // The expected cell edges are running sums of the widths in millimetres, in whole twips (1
        // mm is 1440/25.4, about 56.7): 5 mm gives 283, 5 + 10 = 15 mm gives 850.
        psRow row(QStringLiteral("L5,R10"));
        // Braces and the backslash each get a backslash, and ä leaves as its code point 228. The
        // null second cell must still produce a \cell, or the row would have fewer cells than
        // edges.
        row.setCells({zPrintString::escape(QStringLiteral("{ä}\\")), QString()});
        table.setHeader(row);
        // With 1 as the last argument each cell is wrapped in its own {\b ...}; the header row has
        // no such group and is marked by \trhdr instead.
        psRow bold(QStringLiteral("L5,R10"), vnColor(), 1);
        bold.setCells({QStringLiteral("x"), QStringLiteral("y")});
        table.appendRow(bold);
        text.appendTable(table);
        text.bold(false);
        text.appendText(QStringLiteral("€"));
        QCOMPARE(text.toString(),
                 QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f4\\fnil Wingdings;}}\n"
                                "\\f0\\fs8 \\b "
                                "{\\trowd\\trgaph60\\trleft0\\trhdr\\cellx283\\cellx850 \\pard\\intbl \\{\\u228?\\}\\\\\\cell \\cell \\row}\n"
                                "{\\trowd\\trgaph60\\trleft0\\cellx283\\cellx850 \\pard\\intbl {\\b x}\\cell {\\b y}\\cell \\row}\n"
                                "\\b0 \\u8364?}\n"));
        // The preview draws the same blocks; bold before the table holds.
        QVERIFY(text.toHtml().contains(QStringLiteral("<b>{ä}\\</b>")));
    }

    // Grouped under the top-level title, the first heading without the gap,
    // each note a bullet paragraph; notes are text, never macros.
    void groupsUnderTopics()
    {
        FormMarks_* marks = m_case->steuer()->FormMarks();
        // Holds the characters RTF reserves, plus a macro call that would write X into the
        // taxpayer's name if the note were expanded.
        marks->setNote(kTaxpayerForm, QStringLiteral("Erste {Notiz} \\ $VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,X))"));
        marks->setNote(kSpouseForm, QStringLiteral("Zweite Notiz"));
        marks->setNote(kWageForm, QStringLiteral("Lohn, Gehalt"));
        // A bookmark adds no entry of its own: three notes still give three bullets below.
        marks->setBookmark(kWageForm, true);
        const QString rtf = notes();
        // Two of the notes belong to this topic, yet its heading may appear just once. The ö is
        // written as code point 246.
        QCOMPARE(rtf.count(QStringLiteral("Pers\\u246?nliche Angaben\\cell")), 1);
        QCOMPARE(rtf.count(QStringLiteral("Arbeitnehmer\\cell")), 1);
        QCOMPARE(rtf.count(kBullet), 3);
        QVERIFY(rtf.contains(QStringLiteral("Erste \\{Notiz\\} \\\\ $VAL(set(Aa_[M]\\\\Aa0001_\\\\aa1_Name,X))\\cell")));
        // The name field is still empty, which proves that the call inside the note was not run.
        QVERIFY(m_case->value(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name")).isEmptyValue());
        // The gap (a table of three empty cells at size 8 before a heading)
        // stands before the second heading only.
        const QString gap = QStringLiteral("\\f0\\fs8 {\\trowd\\trgaph60\\trleft0\\cellx0\\cellx0\\cellx9865 ");
        QCOMPARE(rtf.count(gap), 1);
        QVERIFY(rtf.indexOf(gap) > rtf.indexOf(QStringLiteral("Zweite Notiz")));
        QVERIFY(rtf.indexOf(gap) < rtf.indexOf(QStringLiteral("Arbeitnehmer")));
        // Notes indented by one level.
        QVERIFY(rtf.contains(QStringLiteral("\\cellx283\\cellx567\\cellx9865 \\pard\\intbl \\cell ") + kBullet));
    }

    void ownerFilter_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<bool>("taxpayer");
        QTest::addColumn<bool>("spouse");
        // Leaving the owner out has the same effect as 2: both persons' notes are printed.
        QTest::newRow("none") << QString() << true << true;
        QTest::newRow("taxpayer") << "0" << true << false;
        QTest::newRow("spouse") << "1" << false << true;
        QTest::newRow("both") << "2" << true << true;
    }
    void ownerFilter()
    {
        QFETCH(QString, args);
        m_case->steuer()->FormMarks()->setNote(kTaxpayerForm, QStringLiteral("Notiz Person"));
        m_case->steuer()->FormMarks()->setNote(kSpouseForm, QStringLiteral("Notiz Ehegatte"));
        const QString rtf = notes(args);
        QTEST(rtf.contains(QStringLiteral("Notiz Person")), "taxpayer");
        QTEST(rtf.contains(QStringLiteral("Notiz Ehegatte")), "spouse");
    }

    void longNoteIsCut()
    {
        // Of these 1500 characters the first 1000 stay, that is 999 a and a single b, followed by
        // three dots. A second b in the output would mean the cut came too late.
        m_case->steuer()->FormMarks()->setNote(kTaxpayerForm, QString(999, QLatin1Char('a')) + QString(501, QLatin1Char('b')));
        const QString rtf = notes();
        QVERIFY(rtf.contains(QString(999, QLatin1Char('a')) + QStringLiteral("b...\\cell")));
        QVERIFY(!rtf.contains(QStringLiteral("bb")));
    }

    void badArguments_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("logged");
        // The messages must match the logged text letter for letter, spelling included.
        QTest::newRow("owner 3") << "3"
                                 << "RepStrFuncNotizen GETNOTIZENRTF: Im 1 Paramter muss eine Zahl für den Besitzer angegeben "
                                    "werden. Funktion wird abgebrochen.";
        QTest::newRow("no number") << "M"
                                   << "RepStrFuncNotizen GETNOTIZENRTF: Im 1 Paramter muss eine Zahl für den Besitzer "
                                      "angegeben werden. Funktion wird abgebrochen.";
        QTest::newRow("two values") << "0,1"
                                    << "RepStrFuncNotizen GETNOTIZENRTF: es wird z.Z. nur 1 Paramter untersützt. Funktion "
                                       "wird abgebrochen.";
    }
    void badArguments()
    {
        QFETCH(QString, args);
        QFETCH(QString, logged);
        m_case->steuer()->FormMarks()->setNote(kTaxpayerForm, QStringLiteral("Notiz"));
        // The capture has to exist before the macro is expanded, since the message is written
        // during the expansion.
        KvoPlatformApi::LogCapture log;
        QCOMPARE(notes(args), QString());
        QVERIFY(log.contains(logged));
    }

    // A form without a visible node is left out; with no note the text holds
    // the opening table alone.
    void hiddenFormsAndNoNotes()
    {
        QVERIFY(!notes().contains(kBullet));
        m_case->steuer()->FormMarks()->setNote(kTaxpayerForm, QStringLiteral("Notiz"));
        // Form keys and data paths are spelled differently: the note sits under AA[M]\AA0001, its
        // node is found by Aa_[M]\Aa0001_.
        vn_getNaviTree()->getNodeByDataPath(vnPath(QStringLiteral("Aa_[M]\\Aa0001_")))->setVisible(false);
        QVERIFY(!notes().contains(QStringLiteral("Notiz")));
    }

    // The print page "Notizen" among the general annexes.
    void notesPage()
    {
        FormularType empty(ProjektIndex::defaultIndex());
        QVERIFY(empty.makePage(2690, BesitzerBeide).content().isEmpty());
        m_case->steuer()->FormMarks()->setNote(kTaxpayerForm, QStringLiteral("<script>x</script>"));
        // A second object is built after the note is set, so the result does not hang on the first
        // one noticing the change.
        const FormularType type(ProjektIndex::defaultIndex());
        const FormularSeite page = type.makePage(2690, BesitzerBeide);
        QCOMPARE(page.content().title, QStringLiteral("Notizen"));
        QVERIFY(page.content().html.contains(QStringLiteral("<b>Persönliche Angaben</b>")));
        QVERIFY(page.content().html.contains(QStringLiteral("&lt;script&gt;x&lt;/script&gt;")));
        // The page exists for both owners together only; asked for the husband it stays empty,
        // although the note is on the taxpayer's form.
        QVERIFY(type.makePage(2690, BesitzerMann).content().isEmpty());
    }

private:
    // Filled by init() and emptied by cleanup(), so no note carries over from one test or data row
    // to the next.
    std::unique_ptr<CaseFixture> m_case;
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included here, after
// the definition.
FENU_TEST_MAIN(NotesMacroTest)
#include "tst_repdefnotizen.moc"
