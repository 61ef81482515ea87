// The takeover of an earlier case: the presets and the selection page
// (doDatenuebernahme), the takeover from a file (startDueFromFile), the run
// with its persons, statuses and protocol, the save question after it, the
// selection dialog and the full selection routine (runDueAuswahlDialog).
#include "casefilefixture.h"
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "noticefixture.h"
#include "recordingwindow.h"
#include "takeoverfixture.h"

#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/navigation/vnduestatus.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/navigation/vnnaviview.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/fenuiov1.h"
#include "mainapp/filter/vndueauswahl.h"
#include "mainapp/oldfilinglist.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QProcess>
#include <QSignalSpy>

using KvoServices::ScriptedUserInteraction;
using TakeoverFixture::Connector;
using TakeoverFixture::writeExample;

namespace {

// The paths consist of a record and a field behind the last backslash. Values are read and set
// with the full path, while GetDB takes the record part: kPersonal is kFirstName without its
// field.
const QString kFirstName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname");
const QString kSpouseFirstName = QStringLiteral("Aa_[M]\\Aa0006_\\aa6_Vorname");
const QString kWage = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");
const QString kIllness = QStringLiteral("Agb_[M]\\Agb0001_\\agb1_Krankheitskosten");
const QString kChild = QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Vorname");
const QString kPersonal = QStringLiteral("Aa_[M]\\Aa0001_");

// Takes the key first, whereas updateOptionData wants the value first. The private section is not
// part of the case, so these values stay when the active case is replaced.
void setPrivate(const QString& key, const DatenTyp& value)
{
    vnOptionsGlobal::updateOptionData(value, key, OptionSection::Private);
}

int privateInt(const QString& key)
{
    return vnOptionsGlobal::getOptionData(key, OptionSection::Private).toInt();
}

// Looked up anew on each call. A takeover run works with several slots and swaps them, so a
// pointer fetched before the run must not be taken for the active case after it.
Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

QString value(const QString& path)
{
    // The tests take an empty text to mean that the field holds nothing, which is how they see
    // that a value was not taken over.
    return activeCase()->getValue(path).toQString();
}

// The takeover texts the protocol of the active case holds (action 800).
QStringList takeoverProtocol()
{
    QStringList texts;
    // A case without a protocol gives an empty list, so a test can compare the result without
    // asking first whether there is one.
    if (Protokoll_* protocol = activeCase()->Protokoll()) {
        for (const ProtokollNode& entry : protocol->entries()) {
            if (entry.action == 800)
                texts.append(entry.text);
        }
    }
    return texts;
}

// A scripted step for the selection page: the link of the action.
KvoServices::ScriptedUserInteraction::DialogStep choosePage(const char* action)
{
    // The step runs later, when the dialog opens. It keeps just the pointer to the action's name,
    // so the name must still exist by then; the string literals used here do.
    return [action](QDialog& dialog) {
        // If another dialog opens in place of the page it is rejected, so the run goes on and the
        // test fails on its checks rather than acting on the wrong dialog.
        auto* page = qobject_cast<vnDueAuswahl*>(&dialog);
        if (!page)
            return int(QDialog::Rejected);
        // Takes the same way as a click in the page: the action travels as the path of a vnaction
        // URL and the dialog sets its own result from it.
        page->linkClicked(QUrl(QStringLiteral("vnaction:///") + QLatin1String(action)));
        return page->result();
    };
}

bool pageShown(const ScriptedUserInteraction& script)
{
    // Kind and title are both compared because the transcript may hold other questions too, such
    // as the one about saving that can follow a takeover.
    return std::any_of(script.transcript().cbegin(), script.transcript().cend(),
                       [](const KvoServices::TranscriptEntry& entry) {
                           return entry.kind == KvoServices::AskKind::Dialog
                               && entry.title == QStringLiteral("Datenübernahme");
                       });
}

// A navigation definition for the partial takeover's tree: a group with the
// personal record, a form whose title holds markup and macro text and a
// third-level form below it, a group whose form has no data in the partner
// case, and a group with a list form (type 4).
struct TreeFixture
{
    // The root owns the whole tree. The fixture has to outlive the use of the tree, since the
    // navigation tree is rebuilt from a plain pointer to this node.
    std::unique_ptr<vnNaviBaseNode> root{new vnNaviBaseNode(0, QString(), QString(), vnPath(), 0)};

    static std::unique_ptr<vnNaviBaseNode> node(int id, const char* dlgPath, const QString& title, const char* data)
    {
        // An empty data text gives a node without a record, which is how the groups are made; a
        // form names the record its row stands for.
        return std::make_unique<vnNaviBaseNode>(id, QLatin1String(dlgPath), title,
                                                *data ? vnPath(QLatin1String(data)) : vnPath(), 0);
    }

    TreeFixture()
    {
        // addChild takes ownership and returns a plain pointer to the added node, which is used to
        // hang the next level below it. The angle brackets in the title have to come out escaped
        // in the page.
        vnNaviBaseNode* persons = root->addChild(node(1, "AA[B]", QStringLiteral("Persönliche <Angaben>"), ""));
        persons->addChild(node(2, "AA[M]\\AA0001", QStringLiteral("Person"), "Aa_[M]\\Aa0001_"));
        vnNaviBaseNode* wage = persons->addChild(
            node(3, "N[M]\\N0001", QStringLiteral("<script>x()</script>$VAL(set(1))"), "N_[M]\\N0001_"));
        // Lies one level too deep for the page. The tree test gives its record an amount of 5,
        // which must show up neither as a row nor in the sum.
        wage->addChild(node(4, "N[M]\\N0001\\X", QStringLiteral("Dritte Ebene"), "N_[M]\\N0002_"));
        vnNaviBaseNode* empty = root->addChild(node(5, "KV[B]", QStringLiteral("Leere Gruppe"), ""));
        empty->addChild(node(6, "KI[M]\\KI0001", QStringLiteral("Kinder"), "Ki_[M]\\Ki0000_"));
        vnNaviBaseNode* other = root->addChild(node(7, "AGB[B]", QStringLiteral("Belastungen"), ""));
        auto list = node(8, "AGB[M]\\AGB0001", QStringLiteral("Krankheit"), "Agb_[M]\\Agb0001_");
        // The type has to be set before the node is handed over, as the local pointer is empty
        // after the move.
        list->setType(4);
        other->addChild(std::move(list));
    }
};

class Window : public FenuTest::RecordingWindow
{
public:
    // Parts of a takeover follow through the event loop, so the tests call this after a run and
    // before they look at the protocol, the questions or the case.
    void flush() { QCoreApplication::processEvents(); }
};


} // namespace

class DueTakeoverTest : public QObject
{
    Q_OBJECT

private:
    // Created by the first start and shared by the tests after it, so what a test changes on it
    // stays unless start or the test itself sets it back.
    std::unique_ptr<Window> m_window;
    // Path of the couple's example file, written once in initTestCase. The tests load from it and
    // save under other names, so it stays an earlier case for the next test.
    QString m_couple;

    // A fresh run with an empty case. The one window lives for the whole
    // test: a second window sets the application's style sheet anew, which
    // the widgets a web view leaves behind do not survive.
    void start(const QStringList& args = {}, quint32 mode = PROGRAM_MODE::EST)
    {
        // The order counts: options and modes are in place before the window is built on the first
        // call, and the empty case exists before the navigation view is rebuilt for it.
        ModeFixture::startWith(args);
        // Trade tax is left out of this list on purpose of the mode table further down, where a
        // file of that mode needs no change because the mode is not offered.
        KVO::Project::setAvailibleModi(PROGRAM_MODE::EST | PROGRAM_MODE::FREIBETRAG | PROGRAM_MODE::UST
                                       | PROGRAM_MODE::EST_VORSCHAU | PROGRAM_MODE::EUE);
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        if (!m_window) {
            m_window = std::make_unique<Window>();
            m_window->createMainNaviView();
        }
        // The list is emptied after this call, not before it, so that commands posted by the
        // previous test do not show up among those of the next one.
        m_window->postedCommands();
        m_window->commands.clear();
        m_window->setFName(QString());
        vn_neuesProjekt(ProjektIndex::activeIndex());
        m_window->rebuildNaviView();
        // Starts at 1 so that the save-question test can see it fall to 0.
        setPrivate(OptionKey::KeinFallAngelegt, DatenTyp(1));
    }

    // The couple's case of 2016 loaded by the takeover load, as
    // startDueFromFile leaves it.
    void loadCouple()
    {
        HortelProjectInfoInfoCollection infos;
        // The 1 makes this a takeover load, where an ordinary load passes 0. It fills infos with
        // what the caller should show and turns the case of 2016 into one of 2017 that remembers
        // 2016.
        QCOMPARE(CaseStore::load(m_couple, ProjektIndex::activeIndex(), 1, &infos, 0), int(CaseFileOk));
        // A failed check in this helper ends the helper but not the test that called it. The
        // failure is recorded, and the caller goes on with whatever case is loaded.
        QCOMPARE(infos.showAuswahldialog(), 1);
        QCOMPARE(activeCase()->taxYear(), 2017);
        QCOMPARE(activeCase()->getDatenuebernahmeVeranlagungsjahr(), 2016);
        m_window->rebuildNaviView();
    }

private slots:
    void initTestCase()
    {
        ModeFixture::startWith({});
        m_couple = writeExample(QStringLiteral("vorjahr-familie.case"), QStringLiteral("paar.tolm2016"), 2016,
                                PROGRAM_MODE::EST);
        QVERIFY(!m_couple.isEmpty());
        // The examples carry no sample-case mark: a takeover keeps them.
        HortelProjectInfo info(m_couple);
        // The file is looked at as text, and the second check makes the first one count: finding
        // FallName proves that the text was read at all.
        QVERIFY(!info.getXmlInfo().contains(QStringLiteral("Musterfall")));
        QVERIFY(info.getXmlInfo().contains(QStringLiteral("FallName")));
    }

    // Runs before each data row with the default mode and no switches. Tests that need others call
    // start a second time, which replaces the case but keeps the window.
    void init() { start(); }

    void cleanupTestCase()
    {
        // The window goes before the environment is cleaned up, because it was built on the
        // options and modes that the clean-up takes down.
        m_window.reset();
        ModeFixture::cleanUp();
    }

    // The takeover load: an earlier case becomes one of this year with its
    // year kept, saved and read back; a current-year file loads as it is.
    void takeoverLoad()
    {
        loadCouple();
        const QString saved = QDir(FenuTest::homeDir()).filePath(QStringLiteral("neu.tolm2017"));
        // Marks the whole case as taken over and one topic as accepted, so that there is a status
        // of both kinds for the file to carry through saving and loading.
        activeCase()->setEditingStatusAllChilds(DatenBase::TakenOver);
        // Written in small letters here and read back in capitals below, which shows that the
        // topic's path is compared without regard to case.
        activeCase()->setDueStatus(QStringLiteral("aa[m]\\aa0001"), DueStatusAccept);
        QCOMPARE(CaseStore::save(saved, ProjektIndex::activeIndex()), int(CaseFileOk));
        // The saved file no longer counts as one with the previous year's data, although the case
        // inside still remembers that it came from 2016.
        QCOMPARE(HortelProjectInfo(saved).getDatenVorjahrValue(), 0);

        QCOMPARE(CaseStore::load(saved, ProjektIndex::activeIndex(), 0, nullptr, 0), int(CaseFileOk));
        QCOMPARE(activeCase()->taxYear(), 2017);
        QCOMPARE(activeCase()->getDatenuebernahmeVeranlagungsjahr(), 2016);
        QCOMPARE(activeCase()->GetDB(kPersonal)->storedEditingStatus(), int(DatenBase::TakenOver));
        QCOMPARE(activeCase()->dueStatus(QStringLiteral("AA[M]\\AA0001")), int(DueStatusAccept));

        HortelProjectInfoInfoCollection infos;
        QCOMPARE(CaseStore::load(saved, ProjektIndex::activeIndex(), 1, &infos, 0), int(CaseFileOk));
        // Even with the takeover flag set, this file is of the current year already, so the load
        // asks for neither the selection page nor the marks.
        QCOMPARE(infos.showAuswahldialog(), 0);
        QCOMPARE(infos.showGelbeHaken(), 0);
    }

    // The preset decides without the page, by mode and test run; 7 (left by
    // a merge) asks anew.
    void presets_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("preset");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("protocol");
        // The number in brackets of the protocol text is the code that was really used. Here
        // preset 3 goes straight through as code 3.
        QTest::newRow("spouse preset") << QStringList() << 3 << false << "due_est_2017(3)";
        QTest::newRow("test run, wizard preset") << QStringList{"-test=DUE"} << 8 << false << "due_est_2017(8)";
        // In a test run a missing preset does not open the page but falls back to code 1,
        // everything for both persons.
        QTest::newRow("test run, no preset") << QStringList{"-test=DUE"} << 0 << false << "due_est_2017(1)";
        // Presets 7 and 12 are not used as codes. The page opens, the script picks the personal
        // data of the taxpayer, and so the protocol shows 5.
        QTest::newRow("merge's partial preset") << QStringList() << 7 << true << "due_est_2017(5)";
        QTest::newRow("preset out of range") << QStringList() << 12 << true << "due_est_2017(5)";
    }

    void presets()
    {
        QFETCH(QStringList, args);
        QFETCH(int, preset);
        QFETCH(bool, asks);
        QFETCH(QString, protocol);
        // Starts again with the row's switches, since init has started without them. The preset is
        // set after the load so that nothing in between can change what the run finds.
        start(args);
        loadCouple();
        setPrivate(OptionKey::DatenuebernahmeAusProgrammAuswahl, DatenTyp(preset));
        ScriptedUserInteraction script;
        if (asks)
            script.answerDialog(choosePage("nur_persoenliche_steuerpflichtiger"));

        // The result is 1 in each row, asked or not; it is the page and the protocol below that
        // tell the rows apart.
        QCOMPARE(m_window->doDatenuebernahme(QString()), 1);
        m_window->flush();

        QCOMPARE(pageShown(script), asks);
        QVERIFY2(takeoverProtocol().contains(protocol), qPrintable(takeoverProtocol().join(", ")));
    }

    // Outside the selection modes the run takes all relevant data of both
    // persons, whatever the preset.
    void otherModesTakeEverything()
    {
        start({}, PROGRAM_MODE::UST);
        const QString vat = writeExample(QStringLiteral("vorjahr-umsatz.case"), QStringLiteral("ust.umsatz2016"), 2016,
                                         PROGRAM_MODE::UST);
        QVERIFY(!vat.isEmpty());
        HortelProjectInfoInfoCollection infos;
        QCOMPARE(CaseStore::load(vat, ProjektIndex::activeIndex(), 1, &infos, 0), int(CaseFileOk));
        m_window->rebuildNaviView();
        // In income tax 5 would mean the taxpayer's personal data alone. The protocol below still
        // says 1, so the preset has no say in this mode.
        setPrivate(OptionKey::DatenuebernahmeAusProgrammAuswahl, DatenTyp(5));
        ScriptedUserInteraction script;

        QCOMPARE(m_window->doDatenuebernahme(QString()), 1);
        m_window->flush();

        QCOMPARE(takeoverProtocol(), QStringList{"due_ust_2017(1)"});
        // The firm's master data are taken over and marked; the year's
        // figures are not relevant.
        QCOMPARE(value(QStringLiteral("Kont_[M]\\Stamm001_\\st1_Firma")), QStringLiteral("Tischlerei Brandt"));
        QCOMPARE(activeCase()->GetDB(QStringLiteral("Kont_[M]\\Stamm001_"))->storedEditingStatus(),
                 int(DatenBase::TakenOver));
        // The group of the year's figures is missing as a whole, not just emptied, while the
        // master data above were kept and marked.
        QVERIFY(!activeCase()->GetDB(QStringLiteral("Ust_[M]")));
        QCOMPARE(script.last().title, QStringLiteral("Jetzt speichern?"));

        // Saved and opened again: a case of this year with the mark.
        const QString saved = QDir(FenuTest::homeDir()).filePath(QStringLiteral("ust.umsatz2017"));
        QCOMPARE(CaseStore::save(saved, ProjektIndex::activeIndex()), int(CaseFileOk));
        // An ordinary load of the file just saved. It must become the window's file, unlike a
        // takeover, after which the case has no file name yet.
        QVERIFY(FenuTest::loadThroughGate(*m_window, saved, 0, false));
        QCOMPARE(m_window->getFName(), saved);
        QCOMPARE(activeCase()->taxYear(), 2017);
        QCOMPARE(activeCase()->GetDB(QStringLiteral("Kont_[M]\\Stamm001_"))->storedEditingStatus(),
                 int(DatenBase::TakenOver));
    }

    // The persons and the scope by code, over the couple (test run: no
    // follow-up); the widowed and the separately assessed couple.
    void codes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("change");  // a value set in the earlier case first
        QTest::addColumn<QString>("taxpayer");
        QTest::addColumn<QString>("spouse");
        QTest::addColumn<QString>("wage");
        QTest::addColumn<bool>("child");
        QTest::addColumn<bool>("illness");
        // The couple's figures tell the persons apart: Thomas earns 51600 and Sabine 21000. The
        // illness costs are gone under each code, as they belong to the year and not to the
        // persons.
        QTest::newRow("1 all, both") << 1 << "" << "Thomas" << "Sabine" << "51600" << true << false;
        QTest::newRow("2 all, taxpayer") << 2 << "" << "Thomas" << "" << "51600" << true << false;
        // With the spouse's data alone, Sabine moves into the taxpayer's place: the first-name
        // path gives her name, the spouse's is empty, and the wage is her 21000. The child does
        // not come along.
        QTest::newRow("3 all, spouse") << 3 << "" << "Sabine" << "" << "21000" << false << false;
        QTest::newRow("4 personal, both") << 4 << "" << "Thomas" << "Sabine" << "" << false << false;
        QTest::newRow("5 personal, taxpayer") << 5 << "" << "Thomas" << "" << "" << false << false;
        QTest::newRow("6 personal, spouse") << 6 << "" << "Sabine" << "" << "" << false << false;
        // A spouse who died in the earlier year is not carried over: code 1 gives the same outcome
        // as code 2 two rows up at "all, taxpayer".
        QTest::newRow("1, widowed in the year of marriage")
            << 1 << "widowed" << "Thomas" << "" << "51600" << true << false;
        // Code 4 asks for both persons, but a couple that is not assessed jointly comes out like
        // code 5, with Thomas alone.
        QTest::newRow("4, not to be assessed jointly") << 4 << "single" << "Thomas" << "" << "" << false << false;
    }

    void codes()
    {
        QFETCH(int, code);
        QFETCH(QString, change);
        QFETCH(QString, taxpayer);
        QFETCH(QString, spouse);
        QFETCH(QString, wage);
        QFETCH(bool, child);
        QFETCH(bool, illness);
        start({QStringLiteral("-test=DUE")});
        loadCouple();
        // The changes are made in the loaded earlier case, before the run, so that the run meets
        // them as facts of 2016: married in February and widowed in September.
        if (change == QLatin1String("widowed")) {
            activeCase()->setValue(kPersonal + QStringLiteral("\\aa1_VerheiratetSeit"), DatenTyp(QDate(2016, 2, 1)));
            activeCase()->setValue(kPersonal + QStringLiteral("\\aa1_Familienstand"), DatenTyp(2));
            activeCase()->setValue(kPersonal + QStringLiteral("\\aa1_VerwitwetSeit"), DatenTyp(QDate(2016, 9, 1)));
        } else if (change == QLatin1String("single")) {
            activeCase()->setValue(kPersonal + QStringLiteral("\\aa1_beideEintragen"), DatenTyp(false));
        }

        vn_runDatenuebernahme(code);

        QCOMPARE(value(kFirstName), taxpayer);
        QCOMPARE(value(kSpouseFirstName), spouse);
        // With no wage expected this compares empty with empty and proves nothing; the next check
        // then makes sure that the field is really empty. A number goes through double, so 51600
        // is compared without any formatting of amounts.
        QCOMPARE(wage.isEmpty() ? QString() : QString::number(activeCase()->getValue(kWage).toDouble()), wage);
        QCOMPARE(value(kWage).isEmpty(), wage.isEmpty());
        QCOMPARE(!value(kChild).isEmpty(), child);
        QCOMPARE(!value(kIllness).isEmpty(), illness);
        // True for codes 2 and 5 and for the widowed and the single couple. Where Sabine has moved
        // up, the record is hers and these two fields are not checked.
        if (taxpayer == QLatin1String("Thomas") && spouse.isEmpty()) {
            // The personal record claims no spouse any more.
            QCOMPARE(activeCase()->getValue(kPersonal + QStringLiteral("\\aa1_beideEintragen")).toInt(), 0);
            QCOMPARE(activeCase()->getValue(kPersonal + QStringLiteral("\\aa1_Veranlagungsart")).toInt(), 4);
        }
        // Taken over and marked; the case is one of this year, to be saved.
        QCOMPARE(activeCase()->GetDB(kPersonal)->storedEditingStatus(), int(DatenBase::TakenOver));
        QVERIFY(activeCase()->SichernNoetig());
        QCOMPARE(activeCase()->taxYear(), 2017);
        // The code used is kept among the file properties, so it belongs to the case and not to
        // the user's private settings.
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("FallDatenuebernahmeArt"), OptionSection::FileProperties)
                     .toInt(),
                 code);
        // Only the default slot holds a case afterwards.
        QCOMPARE(vn_getNextFreeSteuerPtrIndex().slot(), ProjektIndex::kFirstFreeSlot);
    }

    // The statuses by topic: the overview stays untouched, personal data
    // only keeps the "AA" topics; the protocol names mode, year and code and
    // survives the slot swap, the properties keep the earlier case's.
    void statusesAndProtocol()
    {
        start({QStringLiteral("-test=DUE")});
        loadCouple();
        int code = 5;
        vn_runDatenuebernahme(code);

        // Fetched after the run, since the case in the active slot is then the one the run has put
        // there.
        Steuer* steuer = activeCase();
        // Code 5 takes the taxpayer's personal data. The overview keeps 0, which is neither
        // accepted nor rejected, the topics under AA are accepted, and wage and EA are rejected.
        QCOMPARE(steuer->dueStatus(QStringLiteral("UEBER[M]\\Y70")), 0);
        QCOMPARE(steuer->dueStatus(QStringLiteral("AA[M]\\AA0001")), int(DueStatusAccept));
        QCOMPARE(steuer->dueStatus(QStringLiteral("AA[B]")), int(DueStatusAccept));
        QCOMPARE(steuer->dueStatus(QStringLiteral("N[M]\\N0001")), int(DueStatusReject));
        QCOMPARE(steuer->dueStatus(QStringLiteral("EA[B]")), int(DueStatusReject));
        QCOMPARE(takeoverProtocol(), QStringList{"due_est_2017(5)"});
        // Next to the one takeover entry of action 800, the protocol must also hold an entry of
        // action 900, which takeoverProtocol leaves out.
        QVERIFY(std::any_of(steuer->Protokoll()->entries().cbegin(), steuer->Protokoll()->entries().cend(),
                            [](const ProtokollNode& entry) { return entry.action == 900; }));
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("FallName"), OptionSection::FileProperties).toQString(),
                 QStringLiteral("Familie Krüger 2016"));
    }

    // Every slot taken: the user learns so and the case stays as it was.
    void noFreeSlot()
    {
        start({QStringLiteral("-test=DUE")});
        loadCouple();
        QList<ProjektIndex> taken;
        // Takes slots until no valid index comes back. Creating the case is what occupies a slot,
        // so without it the loop would be given the same slot again and not end.
        for (ProjektIndex slot = vn_getNextFreeSteuerPtrIndex(); slot.isValid(); slot = vn_getNextFreeSteuerPtrIndex()) {
            vn_neuesProjekt(slot);
            taken.append(slot);
        }
        ScriptedUserInteraction script;
        int code = 1;
        vn_runDatenuebernahme(code);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        // The illness costs serve as a witness: a completed run drops them under each code, so
        // finding them here shows that the earlier case was left alone.
        QCOMPARE(value(kIllness).isEmpty(), false);
        QVERIFY(takeoverProtocol().isEmpty());
        // The slots outlive the test function. Later tests ask for a free slot of their own and
        // would get none if these stayed occupied.
        for (const ProjektIndex slot : taken)
            DeleteSteuerPtr(slot);
    }

    // A partial takeover's selection on the active case (wage) and the
    // partner's (wage, illness, name). The outcome lists what is left:
    // active case's records / partner's records (W wage, I illness, P
    // personal record).
    void applySelection_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("onlyDrops");
        QTest::addColumn<QString>("left");
        const QString wage = QStringLiteral("N_[M]\\N0001_");
        const QString illness = QStringLiteral("Agb_[M]\\Agb0001_");
        // An item is a letter followed by the path of a record, and items are separated by
        // semicolons. N drops the partner's record, so the partner's W goes and the active case
        // keeps its own.
        QTest::newRow("not taken") << "N" + wage << false << "W/IP";
        // A takes the partner's record in place of the own one. The own wage is dropped here, and
        // the partner's stays to be merged.
        QTest::newRow("taken") << "A" + wage << false << "/WIP";
        // M lets the own record win where there is one. The active case has a wage, so the
        // partner's is dropped; in the next row it has no illness costs, so the partner's record
        // stays.
        QTest::newRow("kept where own") << "M" + wage << false << "W/IP";
        QTest::newRow("taken where no own") << "M" + illness << false << "W/WIP";
        QTest::newRow("empty items") << ";N" + wage + ";;N" + illness + ";" << false << "W/P";
        // With this switch the A and M items have no effect: the wage stays on both sides, and
        // only the N item removes the partner's illness costs.
        QTest::newRow("only drops") << "A" + wage + ";M" + wage + ";N" + illness << true << "W/WP";
        // The partner's personal record stays whichever letter names it, and so it does when the
        // item names the group above it, as in the next row.
        QTest::newRow("personal record") << "N" + kPersonal + ";A" + kPersonal << false << "W/WIP";
        QTest::newRow("above the personal record") << QStringLiteral("NAa_[M]") << false << "W/WIP";
        QTest::newRow("unknown letter") << "X" + wage << false << "W/WIP";
        QTest::newRow("malformed path") << QStringLiteral("NN_[M]\\[[") << false << "W/WIP";
    }

    void applySelection()
    {
        QFETCH(QString, selection);
        QFETCH(bool, onlyDrops);
        QFETCH(QString, left);
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        vn_neuesProjekt(other);
        Steuer* partner = GetSteuerPtr(other);
        activeCase()->setValue(kWage, DatenTyp::amount(100));
        partner->setValue(kWage, DatenTyp::amount(200));
        partner->setValue(kIllness, DatenTyp::amount(300));
        partner->setValue(kFirstName, DatenTyp(QStringLiteral("Eva")));
        vn_applyTeilDueAuswahl(other, selection, onlyDrops);
        // Writes the letters in a fixed order, so "WIP" means the three records are there and an
        // empty text means none of them is.
        const auto records = [](Steuer* steuer) {
            QString text;
            if (steuer->GetDB(QStringLiteral("N_[M]\\N0001_")))
                text += QLatin1Char('W');
            if (steuer->GetDB(QStringLiteral("Agb_[M]\\Agb0001_")))
                text += QLatin1Char('I');
            if (steuer->GetDB(kPersonal))
                text += QLatin1Char('P');
            return text;
        };
        // The personal record of the active case is taken out of the text, so the outcome makes no
        // statement about it; a P behind the slash is the partner's.
        const QString outcome = records(activeCase()).remove(QLatin1Char('P')) + QLatin1Char('/') + records(partner);
        // Released before the check, because a failing QCOMPARE leaves the function at once and
        // the slot would stay occupied for the tests that follow.
        DeleteSteuerPtr(other);
        QCOMPARE(outcome, left);
    }

    // The filing list of cases made by old versions: entries under eleven
    // fields and those marked 22 go, the rest keep their order; a dropped 22
    // clears the filing properties and the version and marks the case.
    void oldFilingList_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("cleaned");
        QTest::addColumn<bool>("cleared");
        // The mark is the eighth of the eleven fields. Entry a has 22 there and goes; b, c and d
        // have 7, 0 and 1 and stay.
        const QString a = QStringLiteral("a,1,2,3,4,5,6,22,8,9,10");
        const QString b = QStringLiteral("b,1,2,3,4,5,6,7,8,9,10");
        const QString c = QStringLiteral("c,1,2,3,4,5,6,0,8,9,10");
        const QString d = QStringLiteral("d,1,2,3,4,5,6,1,8,9,10");
        // Ten fields, one too few. It is dropped for its length alone, which does not count as a
        // dropped 22 and so clears nothing.
        const QString shortEntry = QStringLiteral("e,1,2,3,4,5,6,7,8,9");
        QTest::newRow("22 dropped") << "22.1" << a + "#" + b << b << true;
        QTest::newRow("order kept, short dropped") << "22.0" << b + "#" + shortEntry + "#" + c + "#" + d << b + "#" + c + "#" + d
                                                   << false;
        QTest::newRow("version 5") << "5.3" << b + "#" + a << b << true;
        // From version 23 the list is taken as it is, even with an entry marked 22 and one that is
        // too short.
        QTest::newRow("version 23 untouched") << "23.0" << a + "#" + shortEntry << a + "#" + shortEntry << false;
        // With a letter in front, the version is not recognised as an old one, so the entry marked
        // 22 stays and nothing is cleared.
        QTest::newRow("case-sensitive version") << "v22.1" << a << a << false;
        QTest::newRow("empty entries") << "22.1" << "#" + b + "##" << b << false;
    }

    void oldFilingList()
    {
        QFETCH(QString, version);
        QFETCH(QString, list);
        QFETCH(QString, cleaned);
        QFETCH(bool, cleared);
        // The function works on a dictionary handed to it. The one built here is separate from the
        // active case's own properties, so nothing has to be put back afterwards.
        vnOptionsDict properties(QStringLiteral("FileProperties"));
        properties.setData(QStringLiteral("FallErstelltMitVersion"), DatenTyp(version));
        properties.setData(QStringLiteral("AbgabeAbgabeliste"), DatenTyp(list));
        properties.setData(QStringLiteral("AbgabeDatum"), DatenTyp(QStringLiteral("01.03.2017")));
        properties.setData(QStringLiteral("BelegabrufStatus"), DatenTyp(2));
        properties.setData(QStringLiteral("Letzterbescheid"), DatenTyp(QStringLiteral("x")));
        properties.setData(QStringLiteral("FallName"), DatenTyp(QStringLiteral("Muster")));
        // Clears the mark first, so that a set mark at the end can come only from the cleaning.
        activeCase()->ClearSichernNoetig();
        QCOMPARE(vn_cleanOldFilingList(properties, activeCase()), cleared);
        QCOMPARE(properties.getData(QStringLiteral("AbgabeAbgabeliste")).toQString(), cleaned);
        QCOMPARE(properties.getData(QStringLiteral("AbgabeDatum")).toQString().isEmpty(), cleared);
        QCOMPARE(properties.getData(QStringLiteral("BelegabrufStatus")).toInt() == 0, cleared);
        QCOMPARE(properties.getData(QStringLiteral("Letzterbescheid")).toQString().isEmpty(), cleared);
        QCOMPARE(properties.getData(QStringLiteral("FallErstelltMitVersion")).toQString().isEmpty(), cleared);
        // The case's name is no filing property and has to survive even when the filing properties
        // are cleared.
        QCOMPARE(properties.getData(QStringLiteral("FallName")).toQString(), QStringLiteral("Muster"));
        QCOMPARE(activeCase()->SichernNoetig() != 0, cleared);
    }

    // The tables of the batch takeover's mode check.
    void modeChangeNeeded_data()
    {
        QTest::addColumn<quint32>("current");
        QTest::addColumn<quint32>("file");
        QTest::addColumn<bool>("needed");
        QTest::addColumn<bool>("flag");
        using M = PROGRAM_MODE;
        QTest::newRow("forecast, income tax") << quint32(M::EST_VORSCHAU) << quint32(M::EST) << false << true;
        // A reduction file is the case where the second result is false, in forecast as well as in
        // income tax. The other rows leave it true, whether or not a change is needed.
        QTest::newRow("forecast, reduction") << quint32(M::EST_VORSCHAU) << quint32(M::FREIBETRAG) << false << false;
        QTest::newRow("forecast, VAT") << quint32(M::EST_VORSCHAU) << quint32(M::UST) << true << true;
        QTest::newRow("income tax, reduction") << quint32(M::EST) << quint32(M::FREIBETRAG) << false << false;
        QTest::newRow("income tax, forecast") << quint32(M::EST) << quint32(M::EST_VORSCHAU) << false << true;
        QTest::newRow("income tax, VAT") << quint32(M::EST) << quint32(M::UST) << true << true;
        // Trade tax differs from income tax as much as VAT does, but start does not list it among
        // the offered modes. There is nothing to change to, so the answer is no.
        QTest::newRow("income tax, trade tax not offered") << quint32(M::EST) << quint32(M::GEWST) << false << true;
        QTest::newRow("reduction, income tax") << quint32(M::FREIBETRAG) << quint32(M::EST) << false << true;
        QTest::newRow("VAT, income tax") << quint32(M::UST) << quint32(M::EST) << true << true;
    }

    void modeChangeNeeded()
    {
        QFETCH(quint32, current);
        QFETCH(quint32, file);
        QFETCH(bool, needed);
        QFETCH(bool, flag);
        // Starts as true, so the rows that expect false can pass only if the function writes to
        // it.
        bool kept = true;
        QCOMPARE(dueModusWechselNoetig(PROGRAM_MODE(current), PROGRAM_MODE(file), &kept), needed);
        QCOMPARE(kept, flag);
    }

    // The takeover from a file: each way out, a current-year file, and the
    // earlier couple with the page cancelled or a choice made.
    void fromFile_data()
    {
        QTest::addColumn<QString>("file");    // "couple", "current", "text" or empty: the file dialog is cancelled
        QTest::addColumn<int>("pageAnswer");  // the page's choice; 0 cancels it
        QTest::addColumn<QString>("taxpayer");
        QTest::addColumn<bool>("caseKept");
        // Both ways out before a file has been read leave the open case and its file name alone.
        QTest::newRow("no file chosen") << "" << 0 << "Vorher" << true;
        QTest::newRow("not a case file") << "text" << 0 << "Vorher" << true;
        QTest::newRow("current year") << "current" << 0 << "Max" << false;
        // Once the earlier file has been loaded there is no way back to the previous case:
        // cancelling the page leaves an empty one, with neither the old name nor Thomas in it.
        QTest::newRow("earlier year, page cancelled") << "couple" << 0 << "" << false;
        QTest::newRow("earlier year, both persons") << "couple" << 1 << "Thomas" << false;
    }

    void fromFile()
    {
        QFETCH(QString, file);
        QFETCH(int, pageAnswer);
        QFETCH(QString, taxpayer);
        QFETCH(bool, caseKept);
        const QString previous = QDir(FenuTest::homeDir()).filePath(QStringLiteral("offen.tolm2017"));
        // Gives the open case a file name, a first name and a clean state, so that each of them
        // can show afterwards whether the case was kept or replaced.
        m_window->setFName(previous);
        activeCase()->setValue(kFirstName, DatenTyp(QStringLiteral("Vorher")));
        activeCase()->ClearSichernNoetig();
        QString path;
        if (file == QLatin1String("couple")) {
            path = m_couple;
        } else if (file == QLatin1String("current")) {
            path = QDir(FenuTest::homeDir()).filePath(QStringLiteral("aktuell.tolm2017"));
            CaseFileFixture::writeCase(path);
        } else if (file == QLatin1String("text")) {
            path = QDir(FenuTest::homeDir()).filePath(QStringLiteral("text.tolm2016"));
            // The file name looks like that of an earlier case, so it is the content that has to
            // be found wrong when the file is read.
            CaseFileFixture::writeBytes(path, "kein Fall");
        }
        // A preset left by an earlier test would decide without the page, and the scripted answer
        // for it would go unused.
        setPrivate(OptionKey::DatenuebernahmeAusProgrammAuswahl, DatenTyp(0));
        ScriptedUserInteraction script;
        if (path.isEmpty())
            script.answerNothing();
        else
            script.answerFiles({path});
        // The answers are given in the order of the questions, first the file and then the page.
        // The other files never get as far as the page, so nothing is scripted for them.
        if (file == QLatin1String("couple"))
            script.answerDialog(choosePage(pageAnswer == 0 ? "abbrechen" : "alle_relevanten_beide"));
        // The spy is in place before the call, as the signal is expected for a cancelled file
        // dialog and must stay away in the other rows, including the one with the page cancelled.
        QSignalSpy cancelled(m_window.get(), &vnFhoMainWindow::dueFileDlgCancled);
        vnCommandEvt evt(m_window.get(), CommandId::NewCaseOrTakeover);

        // Returns 1 on each way out, because the command counts as handled even when nothing was
        // taken over.
        QCOMPARE(m_window->startDueFromFile(&evt), 1);
        m_window->flush();

        QCOMPARE(cancelled.count(), path.isEmpty() ? 1 : 0);
        QCOMPARE(value(kFirstName), taxpayer);
        // When the case is replaced, the file name becomes empty and not that of the chosen file.
        // The user has to give the new case a name of its own, so the source file is not written
        // over.
        QCOMPARE(m_window->getFName(), caseKept ? previous : QString());
        // Both marks of a running takeover have to be gone on each way out, or the program would
        // go on believing that one is under way.
        QCOMPARE(privateInt(QStringLiteral("DueLauft")), 0);
        QCOMPARE(m_window->property("vn_StartDue").toString(), QString());
        if (file == QLatin1String("text")) {
            // The message may come after other entries such as the file dialog, so it is searched
            // for, and the end is ruled out before the entry is read. It has to name the file that
            // was refused.
            const auto error = std::find_if(script.transcript().cbegin(), script.transcript().cend(),
                                            [](const KvoServices::TranscriptEntry& entry) {
                                                return entry.kind == KvoServices::AskKind::Message;
                                            });
            QVERIFY(error != script.transcript().cend());
            QVERIFY2(error->text.contains(QStringLiteral("text.tolm2016")), qPrintable(error->text));
        }
        if (file == QLatin1String("couple") && pageAnswer != 0) {
            QCOMPARE(script.last().title, QStringLiteral("Jetzt speichern?"));
            QCOMPARE(privateInt(QStringLiteral("ImportDoneInSession")), 1);
        }
    }

    // "Datenübernahme aus dem Vorjahr …" (its command, and the edit menu's
    // entry) in an open case of this year asks for last year's file: none
    // chosen, the case stays as it was, unmarked; the couple's file chosen,
    // its data come over.
    void lastYearsTakeoverAsksForTheFile_data()
    {
        QTest::addColumn<bool>("editMenu");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("command, no file chosen") << false << false;
        QTest::newRow("edit menu, no file chosen") << true << false;
        QTest::newRow("command, last year's file") << false << true;
    }
    void lastYearsTakeoverAsksForTheFile()
    {
        QFETCH(bool, editMenu);
        QFETCH(bool, chosen);
        activeCase()->setValue(kFirstName, DatenTyp(QStringLiteral("Vorher")));
        activeCase()->ClearSichernNoetig();
        setPrivate(OptionKey::DatenuebernahmeAusProgrammAuswahl, DatenTyp(0));
        // The test needs the commands to take effect, not just to be noted. It is set back right
        // after the run, before the checks, since a failing check would leave it on for the shared
        // window.
        m_window->runCommands = true;
        ScriptedUserInteraction script;
        // Without a file there is no page either, so a single empty answer is enough; with one,
        // the file comes first and the choice second.
        if (chosen)
            script.answerFiles({m_couple}).answerDialog(choosePage("alle_relevanten_beide"));
        else
            script.answerNothing();

        // Two ways to the same command: the menu entry passes the bare id, the other way passes an
        // event. Both must begin by asking for a file.
        if (editMenu) {
            m_window->bearbeiten_activated(CommandId::DataTakeover);
        } else {
            vnCommandEvt evt(m_window.get(), CommandId::DataTakeover, 0);
            m_window->command(&evt);
        }
        m_window->flush();
        m_window->runCommands = false;

        QVERIFY(!script.transcript().isEmpty());
        QCOMPARE(script.transcript().first().kind, KvoServices::AskKind::OpenFile);
        QCOMPARE(value(kFirstName), chosen ? QStringLiteral("Thomas") : QStringLiteral("Vorher"));
        QCOMPARE(takeoverProtocol().isEmpty(), !chosen);
        if (!chosen) {
            // The change mark was cleared above, so 0 here means that the cancelled question has
            // not touched the case.
            QCOMPARE(activeCase()->SichernNoetig(), 0);
            QVERIFY(activeCase()->GetDB(kPersonal)->storedEditingStatus() != int(DatenBase::TakenOver));
        }
    }

    // "Jetzt speichern?": save now posts the save, later or a closed box
    // marks the case as changed; an empty income-tax case is not asked.
    void saveQuestion_data()
    {
        QTest::addColumn<int>("answer");  // -1: closed
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        // Answer 0 is the first choice of the question, save now, and 1 is the second, later.
        // Saving is not done on the spot but posted as a command.
        QTest::newRow("save now") << 0 << false << true << true;
        QTest::newRow("later") << 1 << false << true << false;
        QTest::newRow("closed") << -1 << false << true << false;
        QTest::newRow("empty case") << 0 << true << false << false;
    }

    void saveQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, empty);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        // For the empty row the case is left as start created it, which is what makes the question
        // pointless there.
        if (!empty)
            activeCase()->setValue(kFirstName, DatenTyp(QStringLiteral("Thomas")));
        activeCase()->ClearSichernNoetig();
        ScriptedUserInteraction script;
        if (answer >= 0)
            script.answerChoice(answer);
        else
            script.answerNothing();

        m_window->speichernFrageAfterDatenuebernameDialog();

        QCOMPARE(!script.transcript().isEmpty(), asked);
        QCOMPARE(m_window->postedCommands().contains(CommandId::SaveCase), saved);
        // Works out per row: later and closed are asked and not saved, so the case is marked; save
        // now leaves it unmarked, as does the empty case that was not asked about.
        QCOMPARE(activeCase()->SichernNoetig() != 0, asked && !saved);
        // Falls from the 1 set in start to 0 in each row, even where no question is asked.
        QCOMPARE(privateInt(OptionKey::KeinFallAngelegt), 0);
    }

    // The page's actions give the codes; an unknown one does nothing.
    void dialogActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("accepted");
        // These are the codes that the test of the codes above runs with: 1 to 3 take all relevant
        // data and 4 to 6 the personal data, in the order both, taxpayer, spouse.
        QTest::newRow("alle_relevanten_beide") << "alle_relevanten_beide" << 1 << true;
        QTest::newRow("alle_relevanten_steuerpflichtiger") << "alle_relevanten_steuerpflichtiger" << 2 << true;
        QTest::newRow("alle_relevanten_ehegatte") << "alle_relevanten_ehegatte" << 3 << true;
        QTest::newRow("nur_persoenliche_beide") << "nur_persoenliche_beide" << 4 << true;
        QTest::newRow("nur_persoenliche_steuerpflichtiger") << "nur_persoenliche_steuerpflichtiger" << 5 << true;
        QTest::newRow("nur_persoenliche_ehegatte") << "nur_persoenliche_ehegatte" << 6 << true;
        QTest::newRow("teildatenuebernahme") << "teildatenuebernahme" << 7 << true;
        // The code 0 alone does not tell cancelling from an unknown action; both leave the dialog
        // without an accepted result.
        QTest::newRow("abbrechen") << "abbrechen" << 0 << false;
        QTest::newRow("unknown") << "alles" << 0 << false;
        QTest::newRow("case differs") << "Alle_relevanten_beide" << 0 << false;
    }

    void dialogActions()
    {
        QFETCH(QString, action);
        QFETCH(int, code);
        QFETCH(bool, accepted);
        // The dialog is given the addresses of these two, so they are declared before it and
        // outlive it.
        int mode = 0;
        int flag = 0;
        vnDueAuswahl dialog(QString(), QString(), &mode, ProjektIndex::activeIndex(), &flag, m_window.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Datenübernahme"));
        // Calls the slot directly, so the test does not depend on the page having been loaded; the
        // click in the real page has its own test further down.
        dialog.linkClicked(QUrl(QStringLiteral("vnaction:///") + action));
        QCOMPARE(dialog.getAuswahl(), code);
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    }

    // Cancelling goes back to the client management (1253) or the
    // connector's program (1306); otherwise nowhere.
    void dialogCancelReturns_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("connector");
        QTest::addColumn<QList<int>>("posted");
        QTest::newRow("plain") << QStringList() << false << QList<int>();
        QTest::newRow("client management") << QStringList{"-mv=1"} << false << QList<int>{CommandId::BackToClientManagement};
        QTest::newRow("connector") << QStringList() << true << QList<int>{CommandId::BackToPlatform};
    }

    void dialogCancelReturns()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, connector);
        QFETCH(QList<int>, posted);
        start(args);
        // Exists from here to the end of the row, or not at all. It has to be there before the
        // dialog is cancelled, since that is when the way back is chosen.
        std::unique_ptr<Connector> plh(connector ? new Connector : nullptr);
        int mode = 0;
        int flag = 0;
        vnDueAuswahl dialog(QString(), QString(), &mode, ProjektIndex::activeIndex(), &flag, m_window.get());
        dialog.cancelDialog();
        // Compares the whole list, so a second command posted beside the expected one would fail
        // as well.
        QCOMPARE(m_window->postedCommands(), posted);
        QCOMPARE(dialog.getAuswahl(), 0);
    }

    // A page of 900 pixels on a screen of 1000 available gives 800.
    void dialogHeight()
    {
        int mode = 0;
        int flag = 0;
        vnDueAuswahl dialog(QString(), QString(), &mode, ProjektIndex::activeIndex(), &flag, m_window.get());
        const int available = QApplication::desktop()->availableGeometry(&dialog).height();
        // The dialog adds 110 to the page's height. With 1000 available the page is 790, which
        // makes 900; that is more than 800, the screen less 200, and is cut down to it.
        dialog.updatePos(QSize(600, available - 100 - 110));
        QCOMPARE(dialog.height(), available - 200);
        // A short page is not stretched: 200 and 110 give 310. This needs a screen with at least
        // 510 available, or the limit would apply here too.
        dialog.updatePos(QSize(600, 200));
        QCOMPARE(dialog.height(), 310);
    }

    // The dialog shows the earlier file's properties from its own
    // dictionary; the open case's stay as they are.
    void dialogShowsTheFilesProperties()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(QStringLiteral("Offen")), QStringLiteral("FallName"),
                                          OptionSection::FileProperties);
        // Taken after the name has been set to "Offen", so a dialog that wrote the file's name
        // into the open case would show up as a difference.
        const QMap<QString, DatenTyp> before = vnOptionsGlobal::filePropertiesSnapshot();
        int mode = 0;
        int flag = 0;
        {
            // The inner block ends the dialog's life before the last check, so the properties are
            // compared both while it is open and after its destructor has run.
            vnDueAuswahl dialog(m_couple, QString(), &mode, ProjektIndex::activeIndex(), &flag, m_window.get());
            QCOMPARE(dialog.properties().getData(QStringLiteral("FallName")).toQString(),
                     QStringLiteral("Familie Krüger 2016"));
            QCOMPARE(dialog.properties().getData(QStringLiteral("FallSpeicherort")).toQString(), m_couple);
            QCOMPARE(vnOptionsGlobal::filePropertiesSnapshot(), before);
        }
        QCOMPARE(vnOptionsGlobal::filePropertiesSnapshot(), before);
    }

    // Our page in the web view: a click on its link closes the dialog with
    // the code; nothing of the page comes from outside the resources.
    void pageLinkGivesTheCode()
    {
        int mode = 0;
        int flag = 0;
        vnDueAuswahl dialog(QString(), QString(), &mode, ProjektIndex::activeIndex(), &flag, m_window.get());
        VNQWebKit* browser = dialog.browser();
        QSignalSpy loaded(browser, &VNQWebKit::loadFinished);
        // wait reports only a signal that comes during the wait. The count catches a load that had
        // already finished, for which wait would run into its limit.
        QVERIFY(loaded.wait(5000) || loaded.count() > 0);
        QCOMPARE(loaded.first().first().toBool(), true);
        const auto script = [browser](const char* code) { return browser->evaluateJavaScript(QLatin1String(code)); };
        QVERIFY(script("vnGetContentHeight();").toInt() > 0);
        // The object through which the page calls back into the dialog; without it, the clicks in
        // the page would lead nowhere.
        QCOMPARE(script("typeof vnDueAuswahlBrowser").toString(), QStringLiteral("object"));
        // The dialog was opened with mode 0 here, and this page does not offer the partial
        // takeover.
        QVERIFY(script("document.querySelector('a[href=\"vnaction:///teildatenuebernahme\"]') === null").toBool());
        // The script answers whether the link was found, so a missing link fails right here and
        // not as a timeout of the check below.
        QVERIFY(script("var link = document.querySelector('a[href=\"vnaction:///nur_persoenliche_ehegatte\"]');"
                       "if (link) link.click(); link !== null").toBool());
        // The click may reach the dialog with a delay, so the code is polled for. It is 6, the
        // spouse's personal data.
        QTRY_COMPARE(dialog.getAuswahl(), 6);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // The full selection routine: a cancelled file dialog changes nothing;
    // a file presets the wizard and posts the takeover of the file.
    // The partial takeover's tree: two levels, groups without rows gone,
    // titles as text, the personal record by takeover mode, the sums in the
    // help-association editions; the open case is back in the default slot.
    void teilDueTree_data()
    {
        QTest::addColumn<int>("takeoverMode");
        QTest::addColumn<bool>("sums");
        QTest::addColumn<QString>("personalCells");
        // The cells come in the order M, A, N, as the wage row checked below shows. An empty one
        // offers no choice there, and %1 takes the letter of the cell that does.
        const QString empty = QStringLiteral("<td style=\"width:33px; text-align:center;\"></td>\n");
        const QString checked = QStringLiteral(
            "<td style=\"width:33px; text-align:center;\"><input type=\"radio\" checked=\"checked\" name=\"NodeRadio\" "
            "value=\"%1Aa_[M]\\Aa0001_\" onclick=\"radiobox(this)\"></td>\n");
        // Mode 4 offers just A for the personal record, so the partner's is taken. Mode 5 offers
        // just N, and in mode 6 the record has no row at all.
        QTest::newRow("marriage, taxpayer") << 4 << false << empty + checked.arg('A') + empty;
        QTest::newRow("marriage, spouse") << 6 << false << QString();
        QTest::newRow("takeover, with sums") << 5 << true << empty + empty + checked.arg('N');
    }

    void teilDueTree()
    {
        QFETCH(int, takeoverMode);
        QFETCH(bool, sums);
        QFETCH(QString, personalCells);
        // The sums belong to the editions "HQ*".
        start({QStringLiteral("-edition=2"), sums ? QStringLiteral("-progid=HQ_STD") : QStringLiteral("-progid=ST_STD")});
        Steuer* own = activeCase();
        own->setValue(kFirstName, DatenTyp(QStringLiteral("Anna")));
        // Marks the open case as changed, so that it can be seen afterwards whether building the
        // tree has kept the mark.
        own->SetSichernNoetig();
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        Steuer* partner = vn_neuesProjekt(other);
        partner->setValue(kFirstName, DatenTyp(QStringLiteral("Ben")));
        partner->setValue(kWage, DatenTyp::amount(200));
        // Belongs to the third-level form. A sum that reached down to it would read 205,00 and not
        // the 200,00 expected at the end.
        partner->setValue(QStringLiteral("N_[M]\\N0002_\\n2_Fahrtkosten"), DatenTyp::amount(5));
        partner->setValue(kIllness, DatenTyp::amount(300));
        // A global value that the dialog reads when it builds the tree, so it is set first and put
        // back to 0 after the dialog is gone.
        GetGlobal()->setDatenuebernahmeModus(takeoverMode);

        const TreeFixture fixture;
        // Puts the small tree in place of the program's own. The real one is restored by
        // rebuildNaviView while the fixture is still alive.
        vn_getNaviTree()->rebuild(fixture.root.get());
        vn_getNaviView()->rebuild();
        int mode = 1;
        QString tree;
        {
            vnDueAuswahl dialog(QString(), QString(), &mode, other, nullptr, m_window.get());
            // The tree is read through a static function while the dialog exists, since building
            // the dialog is what creates it.
            tree = vnDueAuswahl::teilDueHtmlTree();
            // The selection is tidied up as it is set: the empty item goes, and so does Agb0002,
            // for which the tree has no row. The A for the personal record stays in mode 4, where
            // that row offers it, and goes in the other two.
            dialog.setTeilDueAuswahl(QStringLiteral("NN_[M]\\N0001_;;NAgb_[M]\\Agb0002_;AAa_[M]\\Aa0001_;MAgb_[M]\\Agb0001_"));
            QCOMPARE(dialog.getTeilDueAuswahl(),
                     takeoverMode == 4 ? QStringLiteral("NN_[M]\\N0001_;AAa_[M]\\Aa0001_;MAgb_[M]\\Agb0001_")
                                       : QStringLiteral("NN_[M]\\N0001_;MAgb_[M]\\Agb0001_"));
        }
        m_window->rebuildNaviView();
        GetGlobal()->setDatenuebernahmeModus(0);

        // The open case is back as it was; the temporary slot is gone.
        QCOMPARE(activeCase(), own);
        QCOMPARE(value(kFirstName), QStringLiteral("Anna"));
        QVERIFY(own->SichernNoetig() != 0);
        QCOMPARE(GetSteuerPtr(other), partner);
        // The slot right behind the partner's is the next one that would have been used for the
        // work, and it must have been released.
        QVERIFY(!GetSteuerPtr(ProjektIndex(other.slot() + 1)));
        QVERIFY(!vnMainProgressBar::isVisible());
        // The partner is no longer needed, as the tree is held as text from here on.
        DeleteSteuerPtr(other);

        QVERIFY(tree.startsWith(QStringLiteral("<div class=\"togglecontentbackground togglecontent\"")));
        QVERIFY(tree.contains(QStringLiteral("<tr><td colspan=\"3\"><b>Persönliche &lt;Angaben&gt;</b></td></tr>\n")));
        // The title comes out as plain text twice over: its markup is escaped, and the macro text
        // stands there as written and has not been evaluated.
        QVERIFY(tree.contains(QStringLiteral("&lt;script&gt;x()&lt;/script&gt;$VAL(set(1))")));
        QVERIFY(!tree.contains(QStringLiteral("<script>")));
        QVERIFY(!tree.contains(QStringLiteral("Dritte Ebene")));
        // The partner has no child, so the form below this group gets no row, and a group without
        // rows is left out together with its title.
        QVERIFY(!tree.contains(QStringLiteral("Leere Gruppe")));
        QVERIFY(!tree.contains(QStringLiteral("Kinder")));
        // The list form, type 4, has its own picture with the plus, whereas the personal record
        // below uses ICON_DUE.
        QVERIFY(tree.contains(QStringLiteral("<img src=\"vnfile:///ICON_DIALOGPLUS\" style=\"width: 16px; height: 16px\"/> Krankheit")));
        // The full row of choices for a record that may go either way. M is checked to begin with,
        // so without a click the own record wins where there is one.
        QVERIFY(tree.contains(QStringLiteral(
            "<td style=\"width:33px; text-align:center;\"><input type=\"radio\" checked=\"checked\" name=\"NodeRadio\" "
            "value=\"MN_[M]\\N0001_\" onclick=\"radiobox(this)\"></td>\n"
            "<td style=\"width:33px; text-align:center;\"><input type=\"radio\" name=\"NodeRadio\" value=\"AN_[M]\\N0001_\" "
            "onclick=\"radiobox(this)\"></td>\n"
            "<td style=\"width:33px; text-align:center;\"><input type=\"radio\" name=\"NodeRadio\" value=\"NN_[M]\\N0001_\" "
            "onclick=\"radiobox(this)\"></td>\n</tr></table></form></td></tr>\n")));
        // The first placeholder takes the sum behind the title and the second the three cells of
        // choices. Both are filled in one call to arg.
        const QString personalRow = QStringLiteral(
            "<tr><td>&nbsp;&nbsp;<img src=\"vnfile:///ICON_DUE\" style=\"width: 16px; height: 16px\"/> Person %1</td>"
            "<td style=\"width:20px;\"></td><td style=\"width:100px;\"><form><table class=\"ohneb\"><tr>\n%2"
            "</tr></table></form></td></tr>\n");
        // A record without amounts has an empty sum.
        const QString personalSum = sums ? QStringLiteral("<div style=\"padding-left: 15px; color:#4d5155; "
                                                          "line-height:115%; font-size:11px;\"></div>")
                                         : QString();
        // An empty expectation means that the row must be missing, so the record's name may not
        // occur anywhere in the page.
        if (personalCells.isEmpty())
            QVERIFY(!tree.contains(QStringLiteral("Aa0001_")));
        else
            QVERIFY(tree.contains(personalRow.arg(personalSum, personalCells)));
        QCOMPARE(tree.contains(QStringLiteral("Summe der Beträge: 200,00 €")), sums);
    }

    // The page shows the stored tree, reports every row's choice, keeps each
    // row's choices apart from the others' and shows the rows' pictures.
    void teilDuePage()
    {
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        Steuer* partner = vn_neuesProjekt(other);
        partner->setValue(kWage, DatenTyp::amount(200));
        partner->setValue(kIllness, DatenTyp::amount(300));
        int mode = 1;
        vnDueAuswahl dialog(QString(), QString(), &mode, other, nullptr, m_window.get());
        VNQWebKit* browser = dialog.browser();
        QSignalSpy loaded(browser, &VNQWebKit::loadFinished);
        QVERIFY(loaded.wait(10000));
        const auto script = [browser](const char* code) { return browser->evaluateJavaScript(QLatin1String(code)); };
        // Two records with three choices each make at least six buttons: the partner's wage and
        // illness costs.
        QVERIFY(script("document.querySelectorAll('input[name=\"NodeRadio\"]').length").toInt() >= 6);
        // Nothing has been clicked yet, so the selection must already hold M for both rows; the
        // page reports its defaults as well as later clicks.
        QVERIFY(dialog.getTeilDueAuswahl().contains(QStringLiteral("MN_[M]\\N0001_")));
        QVERIFY(dialog.getTeilDueAuswahl().contains(QStringLiteral("MAgb_[M]\\Agb0001_")));
        // The path holds one backslash. The selector needs it doubled, the script's string doubles
        // that again and the C++ literal once more, which makes eight here.
        script("document.querySelector('input[value=\"NN_[M]\\\\\\\\N0001_\"]').click()");
        script("document.querySelector('input[value=\"AAgb_[M]\\\\\\\\Agb0001_\"]').click()");
        // Split into items so that whole items are compared, and a path that merely contains
        // another cannot match.
        const QStringList chosen = dialog.getTeilDueAuswahl().split(QLatin1Char(';'));
        QVERIFY(chosen.contains(QStringLiteral("NN_[M]\\N0001_")));
        QVERIFY(chosen.contains(QStringLiteral("AAgb_[M]\\Agb0001_")));
        // The new choice replaces M in the same row, while the click in the other row has not
        // undone it.
        QVERIFY(!chosen.contains(QStringLiteral("MN_[M]\\N0001_")));
        // Pictures load after the page itself, and naturalWidth stays 0 until one has been read,
        // so the check is repeated until it holds.
        QTRY_VERIFY(script("document.querySelector('#baum img').naturalWidth").toInt() > 0);
        DeleteSteuerPtr(other);
    }

    // A bar someone else shows is neither stepped nor closed by the tree.
    void teilDueTreeLeavesAForeignBar()
    {
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        vn_neuesProjekt(other)->setValue(kWage, DatenTyp::amount(200));
        vnMainProgressBar::start(QStringLiteral("Andere Arbeit"), 1, 10, true, true);
        // A value between the two ends, so that a step forward or a reset by the tree would both
        // be noticed.
        vnMainProgressBar::setValue(3);
        int mode = 1;
        {
            vnDueAuswahl dialog(QString(), QString(), &mode, other, nullptr, m_window.get());
            // Shows that a tree was really built while the bar was visible; otherwise an untouched
            // bar would prove nothing.
            QVERIFY(vnDueAuswahl::teilDueHtmlTree().contains(QStringLiteral("value=\"MN_[M]\\N0001_\"")));
        }
        QVERIFY(vnMainProgressBar::isVisible());
        QCOMPARE(vnMainProgressBar::value(), 3);
        // The bar does not belong to the window or the dialog, so the test that started it has to
        // close it for the next one.
        vnMainProgressBar::close();
        DeleteSteuerPtr(other);
    }

    // The partial takeover's selection routine: the dialog's code is kept
    // and its selection applied; cancelled, 0 is kept and nothing changes.
    void partialSelection_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }

    void partialSelection()
    {
        QFETCH(bool, accepted);
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        Steuer* partner = vn_neuesProjekt(other);
        partner->setValue(kWage, DatenTyp::amount(200));
        partner->setValue(kIllness, DatenTyp::amount(300));
        // A value that neither outcome leaves in place: accepting writes 7 and cancelling writes
        // 0.
        setPrivate(OptionKey::DatenuebernahmeAusProgrammAuswahl, DatenTyp(3));
        ScriptedUserInteraction script;
        script.answerDialog([accepted](QDialog& dialog) {
            auto* page = qobject_cast<vnDueAuswahl*>(&dialog);
            if (!page)
                return int(QDialog::Rejected);
            // The selection is set on both ways. When the dialog is cancelled the partner's wage
            // must still be there, so it is the accepted result and not the set text that has it
            // applied.
            page->setTeilDueAuswahl(QStringLiteral("NN_[M]\\N0001_;MAgb_[M]\\Agb0001_"));
            page->linkClicked(QUrl(QStringLiteral("vnaction:///") + (accepted ? "teildatenuebernahme" : "abbrechen")));
            return page->result();
        });
        // With 1 this routine runs the partial takeover on the partner's slot; the full selection
        // below passes 0 and the active slot.
        int kind = 1;
        int value = 0;
        const int result = m_window->runDueAuswahlDialog(PROGRAM_MODE::EST, m_couple, kind, other, value, false);
        QCOMPARE(result, accepted ? 1 : 0);
        QCOMPARE(privateInt(OptionKey::DatenuebernahmeAusProgrammAuswahl), accepted ? 7 : 0);
        // N drops the partner's wage when accepted. The illness costs stay on both ways, as M
        // gives way to an own record and the active case has none.
        QCOMPARE(partner->GetDB(QStringLiteral("N_[M]\\N0001_")) == nullptr, accepted);
        QVERIFY(partner->GetDB(QStringLiteral("Agb_[M]\\Agb0001_")));
        // The partial routine does its work directly, whereas the full one posts a command that
        // carries on with the file.
        QVERIFY(m_window->postedCommands().isEmpty());
        DeleteSteuerPtr(other);
    }

    // After a load: a case the sample-case generator made becomes a sample
    // case without a file, its kind's marks set; any other case keeps what
    // it is and only its old filing list is cleaned.
    void afterLoad_data()
    {
        QTest::addColumn<bool>("generated");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("marks");
        // The marks are listed in the order in which the test collects them: first those on the
        // case, then those on the window.
        QTest::newRow("plain sample case") << true << 1 << 3 << "Musterfall";
        QTest::newRow("with receipts") << true << 3 << 0 << "Musterfall VaStFall mustervast";
        QTest::newRow("with a notice") << true << 4 << 0 << "Musterfall musterbescheid";
        QTest::newRow("with banking") << true << 5 << 0 << "Musterfall BankingFall";
        // Without the generator the window's kind and marks play no part, so neither the case nor
        // the window gets a mark.
        QTest::newRow("a case of the user") << false << 0 << 0 << "";
    }

    void afterLoad()
    {
        QFETCH(bool, generated);
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QString, marks);
        const QString list = QStringLiteral("a,1,2,3,4,5,6,22,8,9,10#b,1,2,3,4,5,6,7,8,9,10");
        Steuer* steuer = activeCase();
        steuer->setValue(kWage, DatenTyp::amount(100));
        steuer->setProperty(QStringLiteral("FallName"), DatenTyp(QStringLiteral("Muster")));
        steuer->setProperty(QStringLiteral("FallErstelltMitVersion"), DatenTyp(QStringLiteral("22.1")));
        steuer->setProperty(QStringLiteral("AbgabeAbgabeliste"), DatenTyp(list));
        // Gives the rows a notice whose date can be moved. Only kind 4 sets it to three days
        // before today; in the other rows it must not become that day.
        addNotice(steuer, 0, {});
        steuer->ClearSichernNoetig();
        m_window->setFName(QStringLiteral("/tmp/muster.tolm2017"));
        // These properties live on the shared window, so each row sets all three of them anew and
        // does not inherit a mark from the one before.
        m_window->setProperty("MusterfallType", kind);
        m_window->setProperty("mustervast", false);
        m_window->setProperty("musterbescheid", false);
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(generated), OptionKey::MusterfallGeneratorAktiv,
                                                       OptionSection::Private);

        m_window->slotDoAfterLaden();

        // The switch is used up by one load. If it stayed on, the next case of the user would be
        // turned into a sample case.
        QVERIFY(!vnOptionsGlobal::getBoolOption(OptionKey::MusterfallGeneratorAktiv, OptionSection::Private));
        QCOMPARE(m_window->getFName().isEmpty(), generated);
        QCOMPARE(steuer->GetDB(QStringLiteral("N_[M]\\N0001_"))->storedEditingStatus(), status);
        QStringList shown;
        for (const char* mark : {"Musterfall", "VaStFall", "BankingFall"}) {
            if (steuer->property(QLatin1String(mark)).toInt() == 1)
                shown.append(QLatin1String(mark));
        }
        for (const char* mark : {"mustervast", "musterbescheid"}) {
            if (m_window->property(mark).toBool())
                shown.append(QLatin1String(mark));
        }
        QCOMPARE(shown.join(QLatin1Char(' ')), marks);
        QCOMPARE(steuer->property(QStringLiteral("FallName")).toQString().isEmpty(), generated);
        // The sample notice came three days ago.
        const QDate noticeDate = steuer->Losst()->GetElsterBDSListe(0)->getBescheid(0)->getBescheiddatum();
        QCOMPARE(noticeDate == QDate::currentDate().addDays(-3), kind == 4);
        // The filing list of a case of version 22 loses its entry marked 22.
        QCOMPARE(steuer->property(QStringLiteral("AbgabeAbgabeliste")).toQString(), list.section(QLatin1Char('#'), 1));
        // The mark was cleared before the call. It is set in the user's row too, because dropping
        // the filing entry has changed that case.
        QVERIFY(steuer->SichernNoetig() != 0);
        m_window->setFName(QString());
    }

    void fullSelection_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("file dialog cancelled") << "" << false;
        QTest::newRow("file dialog") << "" << true;
        QTest::newRow("path given") << "given" << true;
    }

    void fullSelection()
    {
        QFETCH(QString, path);
        QFETCH(bool, chosen);
        // A cancelled file dialog has to leave this 3 alone, while a chosen file replaces it with
        // 8, the wizard's preset.
        setPrivate(OptionKey::DatenuebernahmeAusProgrammAuswahl, DatenTyp(3));
        ScriptedUserInteraction script;
        // With a path given, no answer is scripted, since the file is known and does not have to
        // be asked for.
        if (path.isEmpty())
            script.answer(chosen ? KvoServices::UserAnswer::withFiles({m_couple}) : KvoServices::UserAnswer::none());
        int kind = 0;
        int value = 0;
        const int result = m_window->runDueAuswahlDialog(PROGRAM_MODE::EST, path.isEmpty() ? QString() : m_couple,
                                                         kind, ProjektIndex::activeIndex(), value, false);
        QCOMPARE(result, chosen ? 1 : 0);
        QCOMPARE(privateInt(OptionKey::DatenuebernahmeAusProgrammAuswahl), chosen ? 8 : 3);
        // The routine loads nothing itself. It posts the command that starts the new case, and
        // without a file nothing may be posted.
        QCOMPARE(m_window->postedCommands(), chosen ? QList<int>{CommandId::NewCaseWithTakeover} : QList<int>());
    }
};

// As the class with Q_OBJECT stands in this source file, its moc output is included at the end,
// where the class is complete.
FENU_TEST_MAIN(DueTakeoverTest)
#include "tst_duetakeover.moc"
