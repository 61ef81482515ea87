/*
 * Expands the macros that name forms and records and compares the titles with the German texts
 * expected. A test enters persons into its own CaseFixture, then expands a macro text, either
 * through expand or through vn_replaceMacroText with a context made by hand. Titles from the
 * navigation are looked up in the tree installed before the test, so tree, project mode and case
 * are shared state behind the calls. Path normalising is tested apart from this, on plain strings
 * without a case.
 */
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "personcase.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "core/model/verifydatenpath.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/project/project.h"
#include "core/script/errorstring.h"
#include "core/script/parsestruct.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/navigation/vnnavitree.h"
#include "interview/formcatalog.h"

#include <QMainWindow>

using namespace PersonCase;

namespace {

// The first name is set after the couple has been entered, so the argument is the one that counts.
// The surname Muster and the spouse Erika come with the couple, as the expected titles show.
void enterCouple(CaseFixture& fixture, const QString& firstName = QStringLiteral("Max"))
{
    enter(fixture, couple("Herr", "Frau", 1));
    fixture.set(stpfl + "aa1_Vorname", DatenTyp(firstName));
}

} // namespace

// Qt Test runs init and cleanup around every data row, not just around every test function. A row
// may therefore change a tree node or the edition without the next row seeing it.
class DialogMacrosTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FormCatalog::instance(); }

    void init()
    {
        // The mode comes first because rebuildForCurrentMode goes by it; a tree built earlier
        // would follow whatever mode was set before.
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        auto* tree = new vnNaviTreeBase_;
        tree->rebuildForCurrentMode();
        vn_setNaviTree(tree);
    }

    void cleanup()
    {
        vn_setNaviTree(nullptr);
        KVO::Project::reset();
        // Drops the -progid argument that internetEditionSetsNothing passes in; left in place, it
        // would keep the dialog macros empty in a test run afterwards.
        HortelParameter::release();
    }

    // Blanks and empty parts around separators disappear, a dot is dropped, and a double dot takes
    // the part before it along: Aa0001_\.\x\..\aa1_Name loses the dot, then x, and ends as
    // Aa0001_\aa1_Name. With nothing before it to take, a double dot stays.
    void dataPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<QString>("normal");
        QTest::newRow("absolute") << "\\Aa_[M]\\Aa0001_" << true << "Aa_[M]\\Aa0001_";
        QTest::newRow("blanks and doubled separators") << "  \\Aa_[M]\\\\ Aa0001_ \\" << true << "Aa_[M]\\Aa0001_";
        QTest::newRow("relative with dots") << "Aa0001_\\.\\x\\..\\aa1_Name" << false << "Aa0001_\\aa1_Name";
        QTest::newRow("above the start") << "..\\..\\Aa0006_" << false << "..\\..\\Aa0006_";
        QTest::newRow("empty") << "" << false << "";
    }
    void dataPaths()
    {
        QFETCH(QString, path);
        // The normal form has lost its leading separator, so whether a path is absolute has to be
        // asked of the path as given.
        QTEST(VerifyDatenPath::isAbsolut(path), "absolute");
        QTEST(VerifyDatenPath::normalPathSimple(path), "normal");
    }

    // The navigation title of the form that edits the data: the context's
    // record (also a context built on a path alone), an absolute path, a
    // path relative to the context.
    void dataTitles_data()
    {
        QTest::addColumn<QString>("contextPath");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("context on a path") << "Aa_[M]\\Aa0001_" << "$DBTITEL" << "Persönliche Daten - Steuerpflichtiger";
        QTest::newRow("absolute path") << "Aa_[M]\\Aa0001_" << "$NAVITITEL(\\Aa_[M]\\Aa0006_)"
                                       << "Persönliche Daten - Ehegatte / Lebenspartner";
        // From Aa_[M]\Aa0001_ the double dot leads up to Aa_[M], so this names the same record as
        // the absolute row above.
        QTest::newRow("relative path") << "Aa_[M]\\Aa0001_" << "$DBTITEL(..\\Aa0006_)"
                                       << "Persönliche Daten - Ehegatte / Lebenspartner";
        QTest::newRow("record of a per-person form") << "" << "$DBTITEL(\\N_[F]\\N0001_)" << "Lohnsteuerbescheinigung";
        QTest::newRow("no such record") << "Aa_[M]\\Aa0001_" << "[$DBTITEL(\\Zz_[M]\\Zz0001_)]" << "[]";
        QTest::newRow("no context, no path") << "" << "[$DBTITEL]" << "[]";
    }
    void dataTitles()
    {
        QFETCH(QString, contextPath);
        QFETCH(QString, text);
        CaseFixture fixture;
        enterCouple(fixture);
        fixture.set(QStringLiteral("N_[F]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp(100));
        parseStruct context(contextPath, nullptr, nullptr, parseStruct::DecoPlain, QString());
        QTEST(vn_replaceMacroText(text, &context), "expected");
    }

    // A definition check records a path that names no record, and only
    // such a path.
    void definitionCheckRecordsBadPaths()
    {
        CaseFixture fixture;
        parseStruct context(QString(), nullptr, nullptr, parseStruct::DecoPlain);
        context.getErrorString().setCheckError(true);
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$DBTITEL(\\Aa_[M]\\Aa0001_)"), &context),
                 QStringLiteral("Persönliche Daten - Steuerpflichtiger"));
        QVERIFY(!context.getErrorString().hasError());
        vn_replaceMacroText(QStringLiteral("[$DBTITEL(\\kein Pfad)]"), &context);
        // The entry is the path without its leading separator, directly followed by the macro's
        // form of call.
        QCOMPARE(context.getErrorString().errors(), QStringList{QStringLiteral("kein Pfad$DBTITEL(Path)")});
    }

    // The title line of a form: its person named while both persons are
    // entered; the text given when the navigation has no such node.
    void dialogTitles_data()
    {
        QTest::addColumn<bool>("couple");
        QTest::addColumn<int>("shownFor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("taxpayer word replaced") << true << 1 << "$DLGTITLE(AA[M]\\AA0001,x)" << "Persönliche Daten - Max Muster";
        QTest::newRow("spouse's form") << true << 1 << "$DLGTITLE(AA[M]\\AA0006,x)"
                                       << "Persönliche Daten - Ehegatte / Lebenspartner - Erika Muster";
        QTest::newRow("per-person form, taxpayer") << true << 1 << "$DLGTITLE(N[M]\\N0001,x)" << "Lohnsteuerbescheinigung - Max Muster";
        QTest::newRow("per-person form, spouse") << true << 2 << "$DLGTITLE(N[M]\\N0001,x)" << "Lohnsteuerbescheinigung - Erika Muster";
        QTest::newRow("form of both") << true << 1 << "$DLGTITLE(STEUER[M]\\Y400,x)" << "Berechnung der Einkommensteuer";
        // The first comma ends the key; the later one belongs to the fallback text, which comes
        // out whole.
        QTest::newRow("unknown key") << true << 1 << "$DLGTITLE(XX[M]\\XX01,Ein Titel, mit Komma)" << "Ein Titel, mit Komma";
        QTest::newRow("one person") << false << 1 << "$DLGTITLE(AA[M]\\AA0001,x)" << "Persönliche Daten - Steuerpflichtiger";
        QTest::newRow("no argument") << true << 1 << "[$DLGTITLE]" << "[]";
    }
    void dialogTitles()
    {
        QFETCH(bool, couple);
        QFETCH(int, shownFor);
        QFETCH(QString, text);
        CaseFixture fixture;
        if (couple)
            enterCouple(fixture);
        else
            fixture.set(stpfl + "aa1_Vorname", DatenTyp("Max"));
        vn_getNaviTree()->getNode(QStringLiteral("N[M]\\N0001"))->setShownOwner(BesitzerType(shownFor));
        QTEST(expand(text), "expected");
    }

    // A name goes into the title as written: never markup, never split.
    void dialogTitleNamesAreLiterals()
    {
        CaseFixture fixture;
        enterCouple(fixture, QStringLiteral("Tom (Thomas), <b>jr.</b>"));
        QCOMPARE(expand(QStringLiteral("$DLGTITLE(N[M]\\N0001,x)"), parseStruct::DecoHtml),
                 QStringLiteral("Lohnsteuerbescheinigung - Tom (Thomas), &lt;b&gt;jr.&lt;/b&gt; Muster"));
        // No node answers to XX, so the second literal is the result. It arrives whole although
        // its own brackets and comma would read as syntax had it been pasted into the text.
        QCOMPARE(vn_replaceMacroTextWithLiterals(QStringLiteral("$DLGTITLE(%1,%2)"),
                                                 {QStringLiteral("XX"), QStringLiteral("A (b), c")}, nullptr),
                 QStringLiteral("A (b), c"));
    }

    // Identification numbers more than one person carries.
    void doubleIds()
    {
        CaseFixture fixture;
        enterCouple(fixture, QStringLiteral("<b>Max</b>"));
        QCOMPARE(expand(QStringLiteral("[$DOPPELTEIDS]")), QStringLiteral("[]"));
        // The same number, once with blanks and once without: both count as equal, and the list
        // shows it once in the form without blanks, with the two names in one cell.
        fixture.set(stpfl + "aa1_IdentifikationsnummerString", DatenTyp("41 673 011 925"));
        fixture.set(gatte + "aa6_IdentifikationsnummerString", DatenTyp("41673011925"));
        QCOMPARE(expand(QStringLiteral("$DOPPELTEIDS"), parseStruct::DecoHtml),
                 QStringLiteral("<table><tr><td>Identifikationsnummer&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td><td>Personen</td></tr>"
                                "<tr><td>41673011925</td><td>&lt;b&gt;Max&lt;/b&gt; Muster<br/>Erika Muster</td></table>"));
    }

    // The title of the form opened last; a spouse's form by its node.
    void lastDialog()
    {
        CaseFixture fixture;
        QCOMPARE(expand(QStringLiteral("[$LASTDIALOG]")), QStringLiteral("[]"));
        QMainWindow window;
        vnMainWidgetFactory factory(&window);
        vnOptionsGlobal::updateOptionData(DatenTyp("N[F]\\N0001"), QStringLiteral("LASTDLG"), KvoPlatformApi::OptionStore::filePropertiesSection());
        QCOMPARE(expand(QStringLiteral("$LASTDIALOG")), QStringLiteral("Lohnsteuerbescheinigung"));
        // A key without a node gives the empty text and leaves a log entry. The capture starts
        // after the option is written, so the entry comes from the expansion.
        vnOptionsGlobal::updateOptionData(DatenTyp("XX[M]"), QStringLiteral("LASTDLG"), KvoPlatformApi::OptionStore::filePropertiesSection());
        KvoPlatformApi::LogCapture log;
        QCOMPARE(expand(QStringLiteral("[$LASTDIALOG]")), QStringLiteral("[]"));
        QVERIFY(log.contains(QStringLiteral("nn")));
    }

    // In the edition "HQ_INET_COM" the dialog macros set no result.
    void internetEditionSetsNothing()
    {
        CaseFixture fixture;
        enterCouple(fixture);
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=HQ_INET_COM")});
        // The first two calls give titles in other tests of this class, so their emptiness here
        // comes from the edition. Separate brackets show which macro would break the rule.
        QCOMPARE(expand(QStringLiteral("[$DLGTITLE(AA[M]\\AA0001,x)][$DBTITEL(\\Aa_[M]\\Aa0001_)][$LASTDIALOG]")),
                 QStringLiteral("[][][]"));
    }
};

FENU_TEST_MAIN(DialogMacrosTest)
#include "tst_repdefdialog.moc"
