// The takeover wizard: its data object (description of the earlier case,
// icons, family-status rules), the page XML of both pages and the takeover
// run with its persons and themes.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"
#include "takeoverfixture.h"

#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/macro/macrotext.h"
#include "core/model/datenbasebuildlist.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/script/parserfunction.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavinode.h"
#include "gui/navigation/vntreedlgpixmap.h"
#include "gui/style/vnicons.h"
#include "gui/widgets/vntoggle.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/takeoverwizard/dunavibuttonset.h"
#include "mainapp/takeoverwizard/dutakeoverrun.h"
#include "mainapp/takeoverwizard/duwizzarddata.h"
#include "mainapp/takeoverwizard/duwizzarddialog.h"
#include "mainapp/takeoverwizard/duwizzardpages.h"
#include "mainapp/takeoverwizard/vastretrievalcarry.h"
#include "elster/history/kvovastdaten.h"
#include "steuer/assfunc.h"

#include <QLabel>

using KvoServices::ScriptedUserInteraction;
using TakeoverFixture::Connector;

namespace {

// Drives the takeover wizard from the outside in: first its data object and the macros it relies
// on, then the XML of the theme page, then the takeover run, and last the whole dialog with
// scripted answers. The tests share one main window and one earlier case, written to disk once;
// each test starts with an empty case in the active slot. Those that need the couple load that
// file, run the wizard on it and read the result back from the active slot. The first constants
// are path prefixes ending in a backslash, so a field name can be appended directly.
const QString kTaxpayer = QStringLiteral("Aa_[M]\\Aa0001_\\");
// The spouse's personal record also lies under the [M] form, whereas the spouse's wage has its own
// [F] path. Code that finds the owner by path alone would get this record wrong.
const QString kSpouse = QStringLiteral("Aa_[M]\\Aa0006_\\");
const QString kSpouseWage = QStringLiteral("N_[F]\\N0001_\\n1_Bruttoarbeitslohn");
const QString kWage = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");

// Asks for the pointer at every call instead of keeping it, so checks after a load or a wizard run
// read what is in the active slot then.
Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

QString value(const QString& path)
{
    return activeCase()->getValue(path).toQString();
}

// The option carries the isWizzardActive property, the mark that a wizard is running. The tests
// read it through wizardActive(), and results() sets it by hand to play a second wizard.
vnOption* multiProperty()
{
    return vnOptionsGlobal::getOption(QStringLiteral("MultiProperty"), QStringLiteral("Private"));
}

QString wizardActive()
{
    vnOption* option = multiProperty();
    // An option that is absent gives a text of its own. An empty string would look like a mark
    // properly cleared, and the checks after a run would pass for the wrong reason.
    return option ? option->property("isWizzardActive").toString() : QStringLiteral("missing");
}

// Builds the object by class name through the factory rather than with new, so the tests also
// depend on the class being known there. A null result means the factory gave nothing or another
// type.
std::unique_ptr<DUWizzardData> makeData()
{
    std::unique_ptr<DatenBase> made = vn_buildDatenBase(DUWizzardData::className());
    return std::unique_ptr<DUWizzardData>(dynamic_cast<DUWizzardData*>(made.release()));
}

bool isShown(QWidget* control)
{
    // Asks for the widget's own hidden state. isVisible() would also require each ancestor to be
    // on screen, which does not hold for a page that is only built and read. A missing control
    // counts as not shown.
    return control && !control->isHidden();
}

vnToggleSwitch* toggleOf(kvoOverlayWizzardPage* page, const QString& name)
{
    QWidget* control = page->xmlControl(name);
    // The page's control is a container around the switch, so the switch is searched among its
    // children. The result is null when the control is missing or has no switch.
    return control ? control->findChild<vnToggleSwitch*>() : nullptr;
}

// A fixture navigation: two topics of one title, a spouse's topic and a
// list topic.
struct FixtureTree
{
    FixtureTree()
    {
        // Adds one node and returns it, so that a topic can take its forms next. Topics pass no
        // data path and get an empty one; only the forms below them point to a record.
        const auto add = [](vnNaviBaseNode* parent, int id, const char* dlg, const char* title, const char* data) {
            return parent->addChild(std::make_unique<vnNaviBaseNode>(id, QLatin1String(dlg), QString::fromUtf8(title),
                                                                     data ? vnPath(QLatin1String(data)) : vnPath(), 0));
        };
        vnNaviBaseNode* personal = add(&base, 1, "AA[M]", "Person", nullptr);
        add(personal, 2, "AA[M]\\AA0001", "Allgemeine Angaben", "Aa_[M]\\Aa0001_");
        vnNaviBaseNode* work = add(&base, 3, "N[M]", "Arbeit", nullptr);
        // The title holds markup, a macro and the end mark of a CDATA section. Copied raw into the
        // page XML, it would close the section early; themePageXml() checks that it arrives as
        // plain text.
        add(work, 4, "N[M]\\N0001", "Lohn <b>$VAL(1)</b> ]]>", "N_[M]\\N0001_");
        // Bears the same title as the first topic but another node name. The two must share one
        // group on the page while keeping separate flags, and only the first counts as personal.
        vnNaviBaseNode* again = add(&base, 5, "SO[M]", "Person", nullptr);
        add(again, 6, "SO[M]\\SO0001", "Sonstiges", "So_[M]\\So0001_");
        vnNaviBaseNode* spouse = add(&base, 7, "N[F]", "Arbeit Ehegatte", nullptr);
        add(spouse, 8, "N[F]\\N0001", "Lohn Ehegatte", "N_[F]\\N0001_");
        vnNaviBaseNode* lists = add(&base, 9, "FW[M]", "Freiwillige", nullptr);
        // The form names the list's record Fw0000_. The fixture case also fills Fw0002_, which no
        // node mentions, to show that switching the list off reaches beyond the node's own path.
        add(lists, 10, "FW[M]\\FW0000", "Liste", "Fw_[M]\\Fw0000_");
        root = std::make_unique<vnNaviNode>(&base);
        buildNodes(root.get(), &base);
    }

    // Mirrors the base tree depth first, one navigation node per base node, with the children in
    // the same order. The flag indexes follow this order: 0 for AA0001, 1 for N0001, 2 for SO0001,
    // 3 for the spouse's wage and 4 for the list.
    static void buildNodes(vnNaviNode* node, const vnNaviBaseNode* base)
    {
        for (int i = 0; i < base->childCount(); ++i)
            buildNodes(node->addChild(base->childAt(i)), base->childAt(i));
    }

    // Must stay declared before root, whose nodes point into it. Members are destroyed in reverse
    // order, so root goes first and has no dangling pointers while it lives.
    vnNaviBaseNode base{0, QString(), QString(), vnPath(), 0};
    std::unique_ptr<vnNaviNode> root;
};

// Gives each form of FixtureTree at least one value, so a value missing from the stripped copy can
// only have been removed by the run. The list gets two entries, and Fw0002_ is filled although it
// has no form in the tree.
void fillFixtureCase(Steuer* steuer)
{
    steuer->setValue(kTaxpayer + QStringLiteral("aa1_Vorname"), DatenTyp(QStringLiteral("Thomas")));
    steuer->setValue(kWage, DatenTyp(1000.0));
    steuer->setValue(QStringLiteral("So_[M]\\So0001_\\so1_Betrag"), DatenTyp(7.0));
    steuer->setValue(kSpouseWage, DatenTyp(500.0));
    steuer->setValue(QStringLiteral("Fw_[M]\\Fw0000_\\Fw0001_{1}\\fw_Name"), DatenTyp(QStringLiteral("eins")));
    steuer->setValue(QStringLiteral("Fw_[M]\\Fw0000_\\Fw0001_{2}\\fw_Name"), DatenTyp(QStringLiteral("zwei")));
    steuer->setValue(QStringLiteral("Fw_[M]\\Fw0002_\\fw2_Betrag"), DatenTyp(3.0));
}

} // namespace

// Qt Test calls initTestCase() once, then init() before every test function and again before every
// data row, and cleanupTestCase() at the end. A slot named like a test plus _data supplies its
// rows. No row can therefore rely on the case another one left behind.
class TakeoverWizardTest : public QObject
{
    Q_OBJECT

private:
    // Created by the first start() and kept for the tests after it; each start() only rebuilds its
    // navigation.
    std::unique_ptr<FenuTest::RecordingWindow> m_window;
    // Path of the couple's file for 2016. The tests read or copy it and change only the loaded
    // case, so one file serves them all.
    QString m_couple;

    // Brings the program to a known state before each test: mode, script functions, window, an
    // empty case and a navigation that belongs to that case.
    void start()
    {
        ModeFixture::startWith({});
        // The program's script functions (the persons' genders).
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"),
                                                                         new AssiUserParserfunction, 3);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        if (!m_window) {
            m_window = std::make_unique<FenuTest::RecordingWindow>();
            m_window->createMainNaviView();
        }
        // Replaces whatever the previous row left in the active slot. The navigation is rebuilt
        // only afterwards, since it has to follow the new case and not the old one.
        vn_neuesProjekt(ProjektIndex::activeIndex());
        m_window->rebuildNaviView();
    }

    // A failing QCOMPARE marks the test as failed but returns only from this helper; the calling
    // test carries on with its next line.
    void loadCouple(const QString& path)
    {
        HortelProjectInfoInfoCollection infos;
        QCOMPARE(CaseStore::load(path, ProjektIndex::activeIndex(), 1, &infos, 0), int(CaseFileOk));
        // The takeover year comes from the file: initTestCase() wrote the example for 2016. The
        // navigation is rebuilt after the load for the same reason as in start().
        QCOMPARE(activeCase()->getDatenuebernahmeVeranlagungsjahr(), 2016);
        m_window->rebuildNaviView();
    }

    // Runs the wizard on the file with the step; the run's progress bar is
    // closed afterwards (the main window's follow-up closes it in the program).
    int runWizard(const QString& path, const ScriptedUserInteraction::DialogStep& step)
    {
        // The step has to be queued before start(), because the dialog opens and ends inside that
        // call. The step acts as the user and returns the dialog's result.
        ScriptedUserInteraction script;
        script.answerDialog(step);
        // The tests pin these answers: 0 when another wizard is active, 1 when finished, 2 when
        // cancelled and 4 for scope 2 with the help association connected.
        const int result = DUWizzardDialog::start(nullptr, path);
        vnMainProgressBar::close();
        return result;
    }

private slots:
    void initTestCase()
    {
        // Needed here as well as in start(), because initTestCase() runs before the first init()
        // and the example file is written with the program already set up.
        ModeFixture::startWith({});
        m_couple = TakeoverFixture::writeExample(QStringLiteral("vorjahr-familie.case"), QStringLiteral("paar.tolm2016"), 2016,
                                                PROGRAM_MODE::EST);
        QVERIFY(!m_couple.isEmpty());
    }

    void init() { start(); }

    void cleanupTestCase()
    {
        // The window goes first, while the environment it was built in still stands; the fixture
        // is cleaned up after it.
        m_window.reset();
        ModeFixture::cleanUp();
    }

    // The variables in their order with their defaults, and the array bound.
    void dataObject()
    {
        const std::unique_ptr<DUWizzardData> data = makeData();
        QVERIFY(data);
        const QStringList names = DUWizzardData::variableNames();
        // 435 names in all: 300 theme flags, four filter arrays of 30 elements each and 15 single
        // variables.
        QCOMPARE(names.size(), 300 + 4 * 30 + 15);
        // The first 30 indexes are interleaved, with five names per index. Index 30 therefore
        // starts at 30 * 5 = 150, and from there only the theme flags go on.
        QCOMPARE(names.mid(0, 6), (QStringList{"due_Navibutton[0]", "due_ThemenfilterDeletedButton[0]",
                                               "due_ThemenfilterDeletedHide[0]", "due_ThemenfilterButton[0]",
                                               "due_ThemenfilterHide[0]", "due_Navibutton[1]"}));
        QCOMPARE(names.at(150), QStringLiteral("due_Navibutton[30]"));
        QCOMPARE(names.at(151), QStringLiteral("due_Navibutton[31]"));
        // Theme flags 30 to 299 fill the places 150 to 419, so the single variables begin at 420.
        // Comparing the whole rest also proves that nothing follows them.
        QCOMPARE(names.mid(420), (QStringList{"due_Umfang", "due_AlterModiTitle", "due_Passwortschutz", "due_fallpath",
                                              "due_DateiInfo", "due_NameMann", "due_NameFrau", "due_iconStpfl",
                                              "due_iconFrau", "due_UebernehmeStpfl", "due_UebernehmeFrau",
                                              "due_HideUebernehmeStpfl", "due_HideUebernehmeFrau", "due_Geschieden",
                                              "due_Verstorben"}));
        QCOMPARE(data->initVars(), data->fieldNames().size());
        QCOMPARE(data->umfang(), 1);
        QVERIFY(data->flag(QStringLiteral("due_UebernehmeStpfl")));
        QVERIFY(data->flag(QStringLiteral("due_UebernehmeFrau")));
        QVERIFY(!data->naviButton(299));
        // Element 0 is switched on first. Otherwise the read at 300, one past the last index,
        // would return false whether or not it fell back to element 0.
        data->setNaviButton(0, true);
        QVERIFY(data->naviButton(300));  // logged, reads element 0
        // A write below the range lands on element 0 too: the flag just set to true reads false
        // afterwards.
        data->setNaviButton(-1, false);
        QVERIFY(!data->naviButton(0));
    }

    void icons_data()
    {
        QTest::addColumn<QString>("taxpayer");
        QTest::addColumn<QString>("spouse");
        QTest::addColumn<QStringList>("icons");
        // The third icon of each row is the one for both persons together.
        QTest::newRow("man and woman") << "Herr" << "Frau" << QStringList{"ICON_MANN", "ICON_FRAU", "ICON_MANNFRAU"};
        QTest::newRow("two men") << "Herr" << "Herr" << QStringList{"ICON_MANN", "ICON_MANN2", "ICON_MANNMANN"};
        // The plain icon stays in the place it has for a man and a woman, and the other person
        // gets the numbered one. With two women that is the taxpayer, with two men the spouse.
        QTest::newRow("two women") << "Frau" << "Frau" << QStringList{"ICON_FRAU2", "ICON_FRAU", "ICON_FRAUFRAU"};
    }

    void icons()
    {
        QFETCH(QString, taxpayer);
        QFETCH(QString, spouse);
        QFETCH(QStringList, icons);
        activeCase()->setValue(kTaxpayer + QStringLiteral("aa1_Familienstand"), DatenTyp(1));
        activeCase()->setValue(kTaxpayer + QStringLiteral("aa1_VerheiratetSeit"), DatenTyp(QDate(2010, 5, 1)));
        // The same-sex flag follows from the two forms of address, so the case never contradicts
        // itself between this field and the salutations set around it.
        activeCase()->setValue(kTaxpayer + QStringLiteral("aa1_GleichgeschlechtlicheEhe"), DatenTyp(taxpayer == spouse));
        activeCase()->setValue(kTaxpayer + QStringLiteral("aa1_Anrede"), DatenTyp(taxpayer));
        activeCase()->setValue(kTaxpayer + QStringLiteral("aa1_beideEintragen"), DatenTyp(true));
        activeCase()->setValue(kSpouse + QStringLiteral("aa6_Anrede"), DatenTyp(spouse));
        // The argument picks the person: 1 for the taxpayer, 2 for the spouse, 3 for the picture
        // of both.
        QCOMPARE((QStringList{DUWizzardData::getGeschlechterIcon(1), DUWizzardData::getGeschlechterIcon(2),
                              DUWizzardData::getGeschlechterIcon(3)}),
                 icons);
        // A key without a picture would still pass the comparison above, so each key is also
        // looked up among the icons.
        for (const QString& icon : icons)
            QVERIFY2(vn_hasIconKey(icon), qPrintable(icon));
    }

    // The sum text of a topic: per person, both, a record without amounts,
    // a missing record; a person the macro does not know leaves it as written.
    void sumText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("taxpayer") << "$GETSUMTEXT(N_[M]\\N0001_,Mann)" << "Summe der Beträge: 30.000,50 €";
        QTest::newRow("spouse") << "$GETSUMTEXT(N_[M]\\N0001_,Frau)" << "Summe der Beträge: 1.234,00 €";
        // The person argument decides what is added, not the owner in the path: the [F] path with
        // both persons still gives 30,000.50 + 1,234.00 = 31,234.50.
        QTest::newRow("both") << "$GETSUMTEXT(N_[F]\\N0001_,Beide)" << "Summe der Beträge: 31.234,50 €";
        // The person may itself be a macro. The inner one must be resolved first; it yields Frau,
        // hence the spouse's amount.
        QTest::newRow("person as macro") << "$GETSUMTEXT(N_[M]\\N0001_,$IF(1;Frau;Mann))"
                                         << "Summe der Beträge: 1.234,00 €";
        // A record without amounts gives an empty text and not a sum of zero, and so does a record
        // that does not exist.
        QTest::newRow("no amounts") << "$GETSUMTEXT(Aa_[M]\\Aa0001_,Beide)" << "";
        QTest::newRow("no record") << "$GETSUMTEXT(V_[M]\\V0001_,Beide)" << "";
        QTest::newRow("unknown person") << "$GETSUMTEXT(N_[M]\\N0001_,Kind)" << "$GETSUMTEXT(N_[M]\\N0001_,Kind)";
    }

    void sumText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        activeCase()->setValue(kTaxpayer + QStringLiteral("aa1_Anrede"), DatenTyp(QStringLiteral("Herr")));
        activeCase()->setValue(kWage, DatenTyp::amount(30000.5));
        activeCase()->setValue(kSpouseWage, DatenTyp::amount(1234));
        QCOMPARE(vn_replaceMacroText(text), expected);
    }

    // The picture of a form in the navigation by editing status and owner.
    void treePicture_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("owner");
        QTest::addColumn<bool>("withSpouse");
        QTest::addColumn<QString>("key");
        QTest::newRow("nothing entered, taxpayer") << 2 << 1 << true << "ICON_MANN";
        QTest::newRow("nothing entered, spouse") << 2 << 2 << true << "ICON_FRAU";
        QTest::newRow("nothing entered, both") << 2 << 3 << true << "ICON_MANNFRAU";
        // Without a spouse the owner no longer matters: owner 2 gets the neutral person icon
        // instead of the woman's.
        QTest::newRow("nothing entered, single") << 2 << 2 << false << "ICON_PERSON";
        // Only status 2, nothing entered, shows the owner. The other known statuses have one
        // picture each, whoever the form belongs to.
        QTest::newRow("entered") << 1 << 2 << true << "ICON_AUSGEFUELLT";
        QTest::newRow("generated") << 3 << 1 << false << "ICON_GENERIERT";
        QTest::newRow("taken over") << 5 << 1 << false << "ICON_DUE";
        QTest::newRow("unknown status") << 9 << 1 << true << "";
    }

    void treePicture()
    {
        QFETCH(int, status);
        QFETCH(int, owner);
        QFETCH(bool, withSpouse);
        QFETCH(QString, key);
        QCOMPARE(vn_getTreeDlgPixmapName(status, 1, owner, withSpouse, false, false), key);
        // The unknown status answers with an empty key, which has no picture to look up; every
        // other key must exist.
        QVERIFY(key.isEmpty() || vn_hasIconKey(key));
        QVERIFY(vn_hasIconKey(QStringLiteral("ICON_DIALOGPLUS")));
    }

    // The description of the earlier case: title of mode 4 as mode 1, the
    // persons, the file; names shown as written.
    void description()
    {
        loadCouple(m_couple);
        vnOptionsDict* properties = vnOptionsGlobal::getOptionsDict(OptionSection::FileProperties);
        // These entries are set after the load, so the description is built from known values:
        // original mode 4 and a fixed date and time of the last change.
        properties->setData(QStringLiteral("FallUrspruenglicherModi"), DatenTyp(4));
        properties->setData(QStringLiteral("FallGeaendertAmDatum"), DatenTyp(QStringLiteral("14.03.2017")));
        properties->setData(QStringLiteral("FallGeaendertAmUhrzeit"), DatenTyp(QStringLiteral("10:12:00")));
        const std::unique_ptr<DUWizzardData> data = makeData();
        data->setText(QStringLiteral("due_fallpath"), m_couple);
        data->buildDateiInfo();
        // The expected title comes from the same macro with mode 1 written out, so the check does
        // not depend on the wording of the title.
        QCOMPARE(data->text(QStringLiteral("due_AlterModiTitle")),
                 vn_replaceMacroText(QStringLiteral("$MODITITLE(1,1) 2016")));
        const QString info = data->text(QStringLiteral("due_DateiInfo"));
        // The label stands only in the first person's row; the second person follows with an empty
        // label cell.
        QVERIFY2(info.startsWith(QStringLiteral("<table><tr><td>Personen:&nbsp;</td><td>Thomas Krüger</td></tr>\n"
                                                "<tr><td></td><td>Sabine Krüger</td></tr>\n")),
                 qPrintable(info));
        // The name is shown without its extension: paar.tolm2016 becomes paar.
        QVERIFY(info.contains(QStringLiteral("<tr><td>Dateiname:&nbsp;</td><td>paar</td></tr>")));
        QVERIFY(info.contains(QStringLiteral("Verzeichnis:&nbsp;")));
        QVERIFY(info.contains(QStringLiteral("<tr><td>Zuletzt&nbsp;bearbeitet:&nbsp;</td><td>am 14.03.2017 10:12:00</td></tr>")));
        QCOMPARE(data->text(QStringLiteral("due_NameMann")), QStringLiteral("Thomas"));
        QCOMPARE(data->text(QStringLiteral("due_NameFrau")), QStringLiteral("Sabine"));
        QCOMPARE(data->text(QStringLiteral("due_iconStpfl")), QStringLiteral("ICON_MANN"));
        QCOMPARE(data->text(QStringLiteral("due_iconFrau")), QStringLiteral("ICON_FRAU"));

        // No spouse, a name with markup and a macro, a file of the cloud's
        // takeover folder, no last change.
        properties->setData(QStringLiteral("FallGeaendertAmDatum"), DatenTyp(QString()));
        activeCase()->setValue(kTaxpayer + QStringLiteral("aa1_beideEintragen"), DatenTyp(false));
        // The name has to be escaped for the HTML description, and its macro must not be run. The
        // name field itself keeps the raw text, as the check on due_NameMann below shows.
        activeCase()->setValue(kTaxpayer + QStringLiteral("aa1_Vorname"), DatenTyp(QStringLiteral("<b>Max$VAL(set(x))")));
        const QString cloud = QDir(vnTolmCloudUtils::cloudDueFileDirectory(true)).filePath(QStringLiteral("paar.tolm2016"));
        // QFile::copy() does not overwrite, so this also fails if the folder already holds a file
        // of that name.
        QVERIFY(QFile::copy(m_couple, cloud));
        // Clears the name left by the first build. The text found later must then come from this
        // build, which falls back to the general word for the spouse.
        data->setText(QStringLiteral("due_NameFrau"), QString());
        data->setText(QStringLiteral("due_fallpath"), cloud);
        data->buildDateiInfo();
        const QString other = data->text(QStringLiteral("due_DateiInfo"));
        QVERIFY2(other.contains(QStringLiteral("<td>&lt;b&gt;Max$VAL(set(x)) Krüger</td>")), qPrintable(other));
        QVERIFY(!other.contains(QStringLiteral("Dateiname")));
        QVERIFY(!other.contains(QStringLiteral("Verzeichnis")));
        // One row is left, the taxpayer's. The time of the last change is still set, but without a
        // date it produces no row of its own.
        QCOMPARE(other.count(QStringLiteral("<tr>")), 1);
        QCOMPARE(data->text(QStringLiteral("due_NameMann")), QStringLiteral("<b>Max$VAL(set(x))"));
        QCOMPARE(data->text(QStringLiteral("due_NameFrau")), vn_replaceMacroText(QStringLiteral("$EHEPARTNER")));
    }

    void familyStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("spouseEntered");
        QTest::addColumn<int>("takeoverYear");
        QTest::addColumn<int>("scope");
        QTest::addColumn<bool>("divorced");
        QTest::addColumn<bool>("spouse");
        QTest::addColumn<bool>("hidden");
        // Married in 2016, the takeover year.
        QTest::newRow("divorced") << 3 << true << 2016 << 0 << true << false << false;
        QTest::newRow("separated partners") << 7 << true << 2016 << 0 << true << false << false;
        // The same status 3 as in the first row, but with takeover year 2017 the years count as
        // equal. The divorce rule then stays out, and scope 1 with both persons remains.
        QTest::newRow("divorced, equal years") << 3 << true << 2017 << 1 << false << true << false;
        QTest::newRow("married") << 1 << true << 2016 << 1 << false << true << false;
        // With no spouse there is nothing to choose: both person toggles are hidden, the taxpayer
        // stays on and the spouse is off.
        QTest::newRow("no spouse entered") << 0 << false << 2016 << 1 << false << false << true;
    }

    void familyStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, spouseEntered);
        QFETCH(int, takeoverYear);
        QFETCH(int, scope);
        QFETCH(bool, divorced);
        QFETCH(bool, spouse);
        QFETCH(bool, hidden);
        Steuer* steuer = activeCase();
        steuer->setDatenuebernahmeVeranlagungsjahr(takeoverYear);
        steuer->setValue(kTaxpayer + QStringLiteral("aa1_Familienstand"), DatenTyp(status));
        // The wedding falls in the takeover year of the row, so it is 1 May 2016 or 1 May 2017.
        steuer->setValue(kTaxpayer + QStringLiteral("aa1_VerheiratetSeit"), DatenTyp(QDate(takeoverYear, 5, 1)));
        steuer->setValue(kTaxpayer + QStringLiteral("aa1_beideEintragen"), DatenTyp(spouseEntered));
        steuer->setValue(kSpouse + QStringLiteral("aa6_Vorname"), DatenTyp(QStringLiteral("Sabine")));
        const std::unique_ptr<DUWizzardData> data = makeData();
        data->buildDateiInfo();
        data->pruefeFamilienstand();
        QCOMPARE(data->umfang(), scope);
        QCOMPARE(data->flag(QStringLiteral("due_Geschieden")), divorced);
        QVERIFY(data->flag(QStringLiteral("due_UebernehmeStpfl")));
        QCOMPARE(data->flag(QStringLiteral("due_UebernehmeFrau")), spouse);
        QCOMPARE(data->flag(QStringLiteral("due_HideUebernehmeStpfl")), hidden);
        QCOMPARE(data->flag(QStringLiteral("due_HideUebernehmeFrau")), hidden);

        // A divorced couple's person toggles exclude each other.
        data->setFlag(QStringLiteral("due_UebernehmeStpfl"), false);
        // The test reports the edit itself after setting the flag, as the exclusion is applied in
        // postEditDB().
        data->postEditDB(QStringLiteral("due_UebernehmeStpfl"), 0);
        // For a divorced couple, switching the taxpayer off turns the spouse on. In the other rows
        // the spouse keeps its value: on for a married couple, off where none was entered.
        QCOMPARE(data->flag(QStringLiteral("due_UebernehmeFrau")), divorced || spouse);
        data->setFlag(QStringLiteral("due_UebernehmeFrau"), true);
        data->postEditDB(QStringLiteral("due_UebernehmeFrau"), 0);
        // False in every row. For a divorced couple the spouse now on rules the taxpayer out; for
        // the others the taxpayer was switched off above and nothing turns it on again.
        QCOMPARE(data->flag(QStringLiteral("due_UebernehmeStpfl")), false);
    }

    // Page 2's XML for the fixture tree: groups by title in order of first
    // appearance, own flag indexes, disabled personal toggles, hide
    // conditions by owner, titles as text.
    void themePageXml()
    {
        fillFixtureCase(activeCase());
        const FixtureTree tree;
        DUNaviButtonSet buttons;
        buttons.buildNavibuttons(tree.root.get(), activeCase(), QString(), false);
        QCOMPARE(buttons.groups(), (QStringList{"Person", "Arbeit", "Arbeit Ehegatte", "Freiwillige"}));
        // The second button of the group is 2 and not 1: indexes follow the tree, where the wage
        // form lies between the two topics of this title. Grouping must not renumber them.
        QCOMPARE(buttons.buttonsOf(QStringLiteral("Person")),
                 (QStringList{"due_Navibutton[0]", "due_Navibutton[2]"}));
        QCOMPARE(buttons.button(QStringLiteral("due_Navibutton[2]")).path, QStringLiteral("So_[M]\\So0001_"));
        // Personal: under the topic of base node "AA" only, not under its namesake.
        QVERIFY(buttons.button(QStringLiteral("due_Navibutton[0]")).personal);
        QVERIFY(!buttons.button(QStringLiteral("due_Navibutton[2]")).personal);
        // The owner is 2 because the form belongs to the [F] side; the hide condition checked
        // further down depends on it.
        QCOMPARE(buttons.button(QStringLiteral("due_Navibutton[3]")).owner, 2);

        // One marker is written with blanks inside the comment signs and one without. Both forms
        // have to be found and replaced.
        const QString page = QStringLiteral("<page><controls><!--DYNAMISCHECONTROLS--></controls>"
                                            "<layout><!-- DYNAMISCHESLAYOUT --></layout></page>");
        const QString xml = DUWizzardPage02::withButtons(page, buttons);
        QVERIFY(xml.contains(QStringLiteral("<paragraph name=\"duePara0\">\n  <titel><![CDATA[Person]]></titel>\n</paragraph>\n"
                                            "<control varname=\"due_Navibutton[0]\" ctrltype=\"vnOnOffToggle\" ctrlid=\"200\" "
                                            "datatype=\"BOOL_TYPE\" enable=\"false\">\n")));
        // Control ids count in group order while flags count in tree order, so flag 2, second on
        // the page, has id 201.
        QVERIFY(xml.contains(QStringLiteral("<control varname=\"due_Navibutton[2]\" ctrltype=\"vnOnOffToggle\" "
                                            "ctrlid=\"201\" datatype=\"BOOL_TYPE\" enable=\"true\">")));
        QVERIFY(xml.contains(QStringLiteral("<![CDATA[get(due_UebernehmeStpfl) == 0]]></condition></control>")));
        QVERIFY(xml.contains(QStringLiteral("<![CDATA[get(due_UebernehmeFrau) == 0]]></condition></control>")));
        // The layout refers to the paragraph by the name given among the controls, duePara0. The
        // two names must match for the title to stand above its toggles.
        QVERIFY(xml.contains(QStringLiteral("<para name=\"duePara0\">\n<row>\n  <ctrl varname=\"due_Navibutton[0]\" col=\"max\" />\n"
                                            "</row>\n<row>\n  <ctrl varname=\"due_Navibutton[2]\" col=\"max\" />\n</row>\n</para>\n")));
        QVERIFY(!xml.contains(QStringLiteral("DYNAMISCH")));

        // Read as a page: the title with markup, macro and "]]>" shows as written.
        const std::unique_ptr<DUWizzardData> data = makeData();
        // The spouse is off before the page is read, so the hide conditions already have to work
        // at the first build and not only on a refresh.
        data->setFlag(QStringLiteral("due_UebernehmeFrau"), false);
        kvoOverlayWizzardPage reader(DUWizzardDialog::kPage2, 0);
        kvoOverlayWizzardDialog wizard(nullptr, QString(), Qt::WindowFlags(), 1, QString());
        // Toggles and hide conditions work on this object: the flags changed below show up on the
        // page, and a click on the page shows up here.
        wizard.setDatenBase(data.get());
        wizard.appendPage(&reader);
        // Takes the generated controls and layout out of the XML and wraps them in a page again.
        // The arg() call with two arguments fills both places in one pass, so a percent sign with
        // a digit in a title would not be taken for a place.
        QVERIFY(reader.readXml(QStringLiteral("<page><controls>%1</controls><layout>%2</layout></page>")
                                   .arg(xml.section(QStringLiteral("<controls>"), 1).section(QStringLiteral("</controls>"), 0, 0),
                                        xml.section(QStringLiteral("<layout>"), 1).section(QStringLiteral("</layout>"), 0, 0)),
                               false));
        QWidget* wage = reader.xmlControl(QStringLiteral("due_Navibutton[1]"));
        QVERIFY(wage);
        const QLabel* label = wage->findChildren<QLabel*>().value(0);
        QVERIFY(label);
        // The dollar sign is written as a character reference, so the label shows the macro's text
        // instead of its value. Angle brackets are escaped, and the CDATA end mark has come
        // through whole.
        QVERIFY2(label->text().contains(QStringLiteral("&lt;b&gt;&#36;VAL(1)&lt;/b&gt; ]]&gt;")), qPrintable(label->text()));
        QVERIFY(!toggleOf(&reader, QStringLiteral("due_Navibutton[0]"))->isEnabled());
        QVERIFY(isShown(reader.xmlControl(QStringLiteral("due_Navibutton[1]"))));
        QVERIFY(!isShown(reader.xmlControl(QStringLiteral("due_Navibutton[3]"))));
        // Searches by text at every call, so no label pointer is kept across refreshXml().
        const auto spouseTitle = [&reader] {
            for (QLabel* title : reader.findChildren<QLabel*>()) {
                if (title->text() == QStringLiteral("<h4>Arbeit Ehegatte</h4>"))
                    return title;
            }
            // The cast gives both return statements the same type; a bare nullptr would keep the
            // lambda's return type from being deduced.
            return static_cast<QLabel*>(nullptr);
        };
        // The title of a group has to disappear along with its toggles, or an empty heading would
        // remain for the spouse.
        QVERIFY(spouseTitle() && spouseTitle()->isHidden());
        data->setFlag(QStringLiteral("due_UebernehmeFrau"), true);
        // Changing a flag on the data object is followed by an explicit refresh, which evaluates
        // the conditions again.
        reader.refreshXml();
        QVERIFY(isShown(reader.xmlControl(QStringLiteral("due_Navibutton[3]"))));
        QVERIFY(!spouseTitle()->isHidden());
        // A toggle writes its flag.
        toggleOf(&reader, QStringLiteral("due_Navibutton[1]"))->click();
        QVERIFY(data->naviButton(1));
        // Takes the page back from the wizard. Both live on the stack and the wizard is destroyed
        // first; as its child, the page would be deleted there and then destroyed a second time.
        reader.setParent(nullptr);

        // Without markers the page stays as written.
        QCOMPARE(DUWizzardPage02::withButtons(QStringLiteral("<page/>"), buttons), QStringLiteral("<page/>"));
    }

    // The stripped copy: themes switched off go with their data (each by its
    // own flag, also under a repeated group title), the list theme empties
    // the whole list, the personal record stays.
    void strippedCopy_data()
    {
        QTest::addColumn<QList<int>>("off");
        QTest::addColumn<QStringList>("gone");
        QTest::addColumn<QStringList>("kept");
        const QString name = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname");
        const QString other = QStringLiteral("So_[M]\\So0001_\\so1_Betrag");
        const QString list = QStringLiteral("Fw_[M]\\Fw0000_\\Fw0001_{2}\\fw_Name");
        QTest::newRow("all on") << QList<int>{} << QStringList{} << QStringList{name, kWage, other, kSpouseWage, list};
        // Flag 2 is the second topic titled Person. Only its amount goes; the first name, under
        // flag 0 of the same group, stays.
        QTest::newRow("repeated title") << QList<int>{2} << QStringList{other} << QStringList{name, kWage, kSpouseWage};
        QTest::newRow("list") << QList<int>{4} << QStringList{list, QStringLiteral("Fw_[M]\\Fw0002_\\fw2_Betrag")}
                              << QStringList{kWage};
        // Flag 0 belongs to the personal record, which is kept even when its flag is off. Flag 1
        // in the same row shows that switching off does work: the wage is gone.
        QTest::newRow("personal record off") << QList<int>{0, 1} << QStringList{kWage} << QStringList{name, other};
    }

    void strippedCopy()
    {
        QFETCH(QList<int>, off);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, kept);
        fillFixtureCase(activeCase());
        activeCase()->setValue(kTaxpayer + QStringLiteral("aa1_beideEintragen"), DatenTyp(true));
        const FixtureTree tree;
        DUNaviButtonSet buttons;
        buttons.buildNavibuttons(tree.root.get(), activeCase(), QString(), false);
        const std::unique_ptr<DUWizzardData> data = makeData();
        // Every button's flag is written, on or off, so the result depends on the row alone and
        // not on the defaults of the data object.
        for (const DUNaviButton& button : buttons.inGroupOrder())
            data->setNaviButton(button.index, !off.contains(button.index));
        DUTakeoverRun run(*data, buttons, nullptr);
        // Returns the slot of a separate copy. The caller owns that slot and has to free it, as
        // done at the end.
        const ProjektIndex work = run.createDueCopy(false);
        QVERIFY(work.isValid());
        Steuer* copy = GetSteuerPtr(work);
        for (const QString& path : gone)
            QVERIFY2(copy->getValue(path).isEmptyValue(), qPrintable(path));
        for (const QString& path : kept)
            QVERIFY2(!copy->getValue(path).isEmptyValue(), qPrintable(path));
        QVERIFY(!value(kWage).isEmpty());  // the default slot untouched
        DeleteSteuerPtr(work);
    }

    // The persons of the copy: the spouse switched off goes (also in scope
    // 1); the taxpayer switched off leaves the spouse as the case's person.
    void persons_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<bool>("taxpayer");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<bool>("spouseData");
        QTest::newRow("spouse off") << 0 << true << "Thomas" << false;
        QTest::newRow("spouse off, scope 1") << 1 << true << "Thomas" << false;
        // The spouse moves into the taxpayer's place: Sabine becomes the first name there. The
        // spouse's own record and wage are empty afterwards, so this column is false here too.
        QTest::newRow("taxpayer off") << 1 << false << "Sabine" << false;
    }

    void persons()
    {
        QFETCH(int, scope);
        QFETCH(bool, taxpayer);
        QFETCH(QString, firstName);
        QFETCH(bool, spouseData);
        loadCouple(m_couple);
        const int result = runWizard(m_couple, [&](QDialog& dialog) {
            auto& wizard = static_cast<DUWizzardDialog&>(dialog);
            DUWizzardData* data = wizard.data();
            data->setValue(QStringLiteral("due_Umfang"), DatenTyp(scope));
            data->setFlag(QStringLiteral("due_UebernehmeStpfl"), taxpayer);
            data->setFlag(QStringLiteral("due_UebernehmeFrau"), !taxpayer);
            // The scope was set on the data object directly, so the page is told as if its radio
            // button had been used: scope 0 gives radio100, scope 1 gives radio101.
            static_cast<kvoOverlayWizzardPage*>(wizard.currentPage())->postEditGui(QStringLiteral("radio10%1").arg(scope));
            // In scope 1 this step already finishes the wizard. In scope 0 it only opens the theme
            // page, and a second step is needed there.
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            if (scope == 0)
                wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizard.result();
        });
        QCOMPARE(result, 1);
        QCOMPARE(value(kTaxpayer + QStringLiteral("aa1_Vorname")), firstName);
        QCOMPARE(!value(kSpouse + QStringLiteral("aa6_Vorname")).isEmpty(), spouseData);
        QCOMPARE(!value(kSpouseWage).isEmpty(), spouseData);
        // The field has to hold an explicit no. An empty field would also read as false in the
        // next check.
        QVERIFY(!value(kTaxpayer + QStringLiteral("aa1_beideEintragen")).isEmpty());
        QVERIFY(!activeCase()->getValue(kTaxpayer + QStringLiteral("aa1_beideEintragen")).toBool());
    }

    // The whole wizard on the couple: page 1 shows the case, scope 0 leads
    // to page 2, whose links set the themes; finishing takes over what was
    // chosen and marks it.
    void themesThroughBothPages_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("wageKept");
        QTest::newRow("everything") << "allesuebernehmen" << true;
        QTest::newRow("personal only") << "persoenlichesuebernehmen" << false;
    }

    void themesThroughBothPages()
    {
        QFETCH(QString, link);
        QFETCH(bool, wageKept);
        loadCouple(m_couple);
        QString activeDuringRun;
        QStringList seen;
        const int result = runWizard(m_couple, [&](QDialog& dialog) {
            // Read while the dialog is open; after the run the mark is already cleared.
            activeDuringRun = wizardActive();
            auto& wizard = static_cast<DUWizzardDialog&>(dialog);
            auto* page1 = wizard.currentPage();
            // The step must return an int, so the Qt Test macros cannot be used in it. Leaving
            // with Rejected makes the result differ from 1, and the comparison after the run
            // fails.
            if (!isShown(page1->xmlControl(QStringLiteral("due_UebernehmeFrau"))))
                return int(QDialog::Rejected);
            const auto* info = qobject_cast<QLabel*>(page1->xmlControl(QStringLiteral("due_DateiInfo")));
            seen << (info ? info->text() : QString());
            // Scope 0 through its radio button.
            page1->xmlControl(QStringLiteral("radio100"))->findChild<QAbstractButton*>()->click();
            // In scope 0 the first page offers no finish button, since the theme page still
            // follows. isVisibleTo() asks relative to the wizard, so it does not matter whether
            // the wizard itself is on screen.
            if (wizard.data()->umfang() != 0 || wizard.finishButton()->isVisibleTo(&wizard))
                return int(QDialog::Rejected);
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            auto* page2 = static_cast<DUWizzardPage02*>(wizard.currentPage());
            if (page2->resId() != DUWizzardDialog::kPage2 || wizard.getNaviButtons().isEmpty())
                return int(QDialog::Rejected);
            // All themes are switched off first, so whatever is taken over must have been switched
            // on by the link.
            for (const DUNaviButton& button : wizard.getNaviButtons().inGroupOrder())
                wizard.data()->setNaviButton(button.index, false);
            page2->slot_doLink(link);
            seen << QString::number(wizard.getNaviButtons().size());
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizard.result();
        });
        QCOMPARE(result, 1);
        QCOMPARE(activeDuringRun, QStringLiteral("true"));
        QCOMPARE(wizardActive(), QString());
        QVERIFY2(seen.value(0).contains(QStringLiteral("Thomas Krüger")), qPrintable(seen.join('|')));
        QVERIFY(seen.value(1).toInt() > 3);
        QCOMPARE(value(kTaxpayer + QStringLiteral("aa1_Vorname")), QStringLiteral("Thomas"));
        QCOMPARE(!value(kWage).isEmpty(), wageKept);
        // Forms taken over are marked by their editing status. Scope 2 in results() is the
        // counterpart, where the status stays 0.
        QCOMPARE(activeCase()->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"))->storedEditingStatus(), int(DatenBase::TakenOver));
        QVERIFY(activeCase()->SichernNoetig());
        bool noted = false;
        // The whole protocol is searched, so the entry may stand anywhere among others.
        for (const ProtokollNode& entry : activeCase()->Protokoll()->entries())
            noted = noted || entry.action == 802;
        QVERIFY(noted);
    }

    // The answers of start: another wizard active, cancelled, finished,
    // scope 2 with the help association connected.
    void results()
    {
        loadCouple(m_couple);
        multiProperty()->setProperty("isWizzardActive", QStringLiteral("true"));
        {
            // No answer is queued. With the mark already set, start() has to return before opening
            // anything, which the empty transcript confirms.
            ScriptedUserInteraction script;
            QCOMPARE(DUWizzardDialog::start(nullptr, m_couple), 0);
            QVERIFY(script.transcript().isEmpty());
        }
        // Cleared by hand, because the test set it and the refused start does not count as a run.
        // The following runs would be refused otherwise.
        multiProperty()->setProperty("isWizzardActive", QString());

        // Cancelled; the taxpayer's name shows as written on page 1.
        activeCase()->setValue(kTaxpayer + QStringLiteral("aa1_Vorname"), DatenTyp(QStringLiteral("<b>Max$VAL(set(x))")));
        QString shownName;
        QCOMPARE(runWizard(m_couple,
                           [&shownName](QDialog& dialog) {
                               auto& wizard = static_cast<DUWizzardDialog&>(dialog);
                               QWidget* toggle = wizard.currentPage()->xmlControl(QStringLiteral("due_UebernehmeStpfl"));
                               shownName = toggle ? toggle->findChildren<QLabel*>().last()->text() : QString();
                               return int(QDialog::Rejected);
                           }),
                 2);
        // Only the angle brackets are escaped here; the macro stays as text. The theme titles
        // differ, as they also encode the dollar sign.
        QCOMPARE(shownName, QStringLiteral("&lt;b&gt;Max$VAL(set(x))"));
        QCOMPARE(wizardActive(), QString());
        QVERIFY(!value(kSpouseWage).isEmpty());

        // Chooses scope 2 by its radio button. One forward step is enough, as this scope finishes
        // from the first page.
        const auto scopeTwo = [](QDialog& dialog) {
            auto& wizard = static_cast<DUWizzardDialog&>(dialog);
            wizard.currentPage()->xmlControl(QStringLiteral("radio102"))->findChild<QAbstractButton*>()->click();
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizard.result();
        };
        QCOMPARE(runWizard(m_couple, scopeTwo), 1);
        QVERIFY(!value(kSpouseWage).isEmpty());
        // Status 0 means the record was not marked: in scope 2 the case keeps its data, including
        // the spouse's wage, without the takeover mark.
        QCOMPARE(activeCase()->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"))->storedEditingStatus(), 0);
        {
            // The connection lasts as long as this object, so only the run inside the braces
            // answers 4.
            const Connector connector;
            QCOMPARE(runWizard(m_couple, scopeTwo), 4);
        }
        // No radio button is touched, so the default scope 1 applies and one forward step
        // finishes.
        QCOMPARE(runWizard(m_couple, [](QDialog& dialog) {
                     auto& wizard = static_cast<DUWizzardDialog&>(dialog);
                     wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
                     return wizard.result();
                 }),
                 1);
    }

    // The walk over last year's receipts: one source, one key, an entry per
    // tax identification number of the taxpayer or spouse.
    void receiptWalk_data()
    {
        QTest::addColumn<QStringList>("receipts");  // "source/key/account/idnr/person type"
        QTest::addColumn<bool>("saves");
        QTest::addColumn<QStringList>("entries");  // "person:idnr"
        // The blank in 12 345 is dropped, so the first two receipts name the same person and give
        // one entry. One of them may lack the account because another supplies it. Person types 2
        // and 3 become persons 0 and 1.
        QTest::newRow("both persons") << QStringList{"3/K1/konto/12 345/2", "3/K1//12345/2", "3/K1/konto/678/3"} << true
                                      << QStringList{"0:12345", "1:678"};
        // Sources 3 and 0 are mixed, so nothing is kept, not even for the receipt that would be
        // fine alone.
        QTest::newRow("older receipt") << QStringList{"3/K1/konto/1/2", "0/K1/konto/2/3"} << false << QStringList{};
        QTest::newRow("other key") << QStringList{"3/K1/konto/1/2", "3/K2/konto/2/3"} << false << QStringList{};
        QTest::newRow("no account") << QStringList{"3/K1//1/2"} << false << QStringList{};
        // Person type 1 is neither the taxpayer nor the spouse here, so no entry results and there
        // is nothing to save.
        QTest::newRow("other person type") << QStringList{"3/K1/konto/1/1"} << false << QStringList{};
        QTest::newRow("none") << QStringList{} << false << QStringList{};
    }

    void receiptWalk()
    {
        QFETCH(QStringList, receipts);
        QFETCH(bool, saves);
        QFETCH(QStringList, entries);
        QList<kvoVaStBeleg> list;
        for (const QString& text : receipts) {
            // split() keeps empty parts, so a missing account in 3/K1//1/2 still leaves five parts
            // and the later fields stay in place.
            const QStringList part = text.split(QLatin1Char('/'));
            kvoVaStBeleg receipt;
            receipt.setDataSource(part.at(0).toInt());
            receipt.setPublicKey(part.at(1));
            receipt.setAccountName(part.at(2));
            receipt.setSteuerIdNr(part.at(3));
            receipt.setPersonType(part.at(4).toInt());
            receipt.setBelegID(QStringLiteral("b"));
            kvoVaStBeleg read;
            // Each receipt goes through JSON and back before the walk, so a field lost in storing
            // would show up in the result.
            QVERIFY(kvoVaStBeleg::fromJson(receipt.toJson(), &read));
            list.append(read);
        }
        VaStRetrievalCarry carry;
        QCOMPARE(carry.collect(list), saves);
        // Rows without a result end here. The checks below take the first entry and the first
        // receipt, which the empty row does not have.
        if (!saves)
            return;
        QStringList found;
        for (const VaStRetrievalCarry::Entry& entry : carry.entries())
            found << QStringLiteral("%1:%2").arg(entry.person).arg(entry.steuerIdNr);
        QCOMPARE(found, entries);
        QCOMPARE(carry.key(), QStringLiteral("K1"));
        QCOMPARE(carry.account(), QStringLiteral("konto"));
        QCOMPARE(carry.entries().first().status, QStringLiteral("genehmigt"));

        // A receipt stored before the source was kept reads as source 0.
        kvoVaStBeleg older;
        // Takes a valid stored receipt and removes only the source. Reading must still succeed,
        // with 0 as the value, the same source the mixed row above uses.
        QJsonObject json = list.first().toJson();
        json.remove(QStringLiteral("dataSource"));
        QVERIFY(kvoVaStBeleg::fromJson(json, &older));
        QCOMPARE(older.getDataSource(), 0);
    }

    // A run that finds no free slot tells the user, keeps the wizard open
    // and the case as it was; the mark is gone after the wizard.
    void noFreeSlot()
    {
        loadCouple(m_couple);
        QList<ProjektIndex> taken;
        // Fills the slots one by one until the index returned is no longer valid. Each slot has to
        // be occupied at once, or the same one would be offered again and the loop would not end.
        for (ProjektIndex slot = vn_getNextFreeSteuerPtrIndex(); slot.isValid(); slot = vn_getNextFreeSteuerPtrIndex()) {
            vn_neuesProjekt(slot);
            taken.append(slot);
        }
        ScriptedUserInteraction script;
        bool stayed = false;
        script.answerDialog([&](QDialog& dialog) {
            auto& wizard = static_cast<DUWizzardDialog&>(dialog);
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            // A result of 0 with a page still showing means the forward step neither finished nor
            // closed the wizard. The step then cancels it.
            stayed = wizard.result() == 0 && wizard.currentPage() != nullptr;
            return int(QDialog::Rejected);
        });
        // Queued as a second answer for the message that the failed run shows. This is why the
        // test sets up its own script instead of using runWizard(), and closes the progress bar
        // itself.
        script.answerNothing();
        QCOMPARE(DUWizzardDialog::start(nullptr, m_couple), 2);
        vnMainProgressBar::close();
        QVERIFY(stayed);
        QCOMPARE(wizardActive(), QString());
        QVERIFY(!value(kSpouseWage).isEmpty());
        // Frees the slots taken above; the tests that follow need one for their takeover copy.
        for (ProjektIndex slot : taken)
            DeleteSteuerPtr(slot);
    }
};

// The class with Q_OBJECT is defined in a source file, so moc's output has to be included below,
// after the class is complete.
FENU_TEST_MAIN(TakeoverWizardTest)
#include "tst_takeoverwizard.moc"
