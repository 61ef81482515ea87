// The program mode selection: the steps of handelModiSelection, the start of
// a mode with an action (slotHandleModiSelection), the switch itself and the
// reopening of a handed-over case.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "core/options/optionnames.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "core/commands/wmcommand.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/navigation/vnnavidefinition.h"
#include "gui/navigation/vnnavinode.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/util/vnkeyboard.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/fenu.h"
#include "widgets/dialog/dialogbutton.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

using KVO::DialogButton;
using KvoServices::ScriptedUserInteraction;
using TestWindow = FenuTest::RecordingWindow;

namespace {

// The password protects the case file in passwordOfTheHandedOverFile and is also the answer typed
// in its accepted row, so both uses must keep the same text.
const QString kPassword = QStringLiteral("Lohnsteuer#18");
// Start parameters that set both options to 0. Rows given an empty list instead run with the
// defaults, which the table calls ribbon.
const QStringList kClassic{QStringLiteral("-COMPONENTSDB_OPTION_FEAT_RIBBON=0"),
                           QStringLiteral("-COMPONENTSDB_OPTION_FEAT_BACKSTAGE=0")};

// The enum is unscoped so that its values convert to int for the "entry" column. selection()
// compares against HandelModiSelection and sends any other value to slotHandleModiSelection.
enum Entry { HandelModiSelection, SlotHandleModiSelection };

// Replaces the global modifier query, so the result does not depend on the real keyboard. The
// lambda copies held, because it is called long after this function has returned. The replacement
// stays in force until cleanup() resets it.
void holdCtrl(bool held)
{
    vn_setKeyboardModifierQuery(
        [held] { return held ? Qt::KeyboardModifiers(Qt::ControlModifier) : Qt::KeyboardModifiers(); });
}

// Reads an option of the Private section as text. The tests use it for the handed-over file name
// and the held password digest, where an empty result means that nothing is held.
QString privateText(const QString& key)
{
    return vnOptionsGlobal::getOptionData(key, OptionSection::Private).toQString();
}

} // namespace

// Each test calls ModeFixture::startWith before it builds its window, because options, edition,
// current case and navigation tree are global and would otherwise carry over from the test before.
// A function ending in _data supplies the rows for the test of the same name. Qt Test runs
// cleanup() after each row, even when a check has failed and left the test early.
class ModeSelectionTest : public QObject
{
    Q_OBJECT

private slots:
    // A switch from the menu arrives as the start page's "Neu" does: the
    // mode's own navigation, opened on the mode's first page (not the
    // income tax's overview that was open).
    void menuSwitchOpensTheModesTree_data()
    {
        QTest::addColumn<bool>("fromStartPage");
        // Used only by rows that come from the menu. Rows from the start page call the slot with
        // the mode itself, so their id has no effect.
        QTest::addColumn<int>("id");
        QTest::addColumn<quint32>("mode");
        // Compared exactly, including upper and lower case, while the dialog paths in the test are
        // compared in upper case.
        QTest::addColumn<QString>("topic"); // the navigation's first entry
        // Left empty for modes whose first page shows no greeting to check. The test then skips
        // the label.
        QTest::addColumn<QString>("greeting"); // the overview's, in the mode's terms
        using namespace CommandId;
        QTest::newRow("logbook from the start page") << true << int(SwitchToLogbook) << quint32(PROGRAM_MODE::FAHRTENBUCH) << "AA[B]" << QString();
        QTest::newRow("VAT from the start page") << true << int(SwitchToVat) << quint32(PROGRAM_MODE::UST) << "KONT[B]" << QString();
        QTest::newRow("logbook") << false << int(SwitchToLogbook) << quint32(PROGRAM_MODE::FAHRTENBUCH) << "AA[B]" << QString();
        QTest::newRow("profit") << false << int(SwitchToProfitDetermination) << quint32(PROGRAM_MODE::EUE) << "AA[B]" << QString();
        QTest::newRow("VAT") << false << int(SwitchToVat) << quint32(PROGRAM_MODE::UST) << "KONT[B]" << QString();
        QTest::newRow("trade tax") << false << int(SwitchToTradeTax) << quint32(PROGRAM_MODE::GEWST) << "KONT[B]" << QString();
        QTest::newRow("VAT advance") << false << int(SwitchToVatAdvanceReturns) << quint32(PROGRAM_MODE::UST_VA) << "KONT[B]" << QString();
        QTest::newRow("determination") << false << int(SwitchToDetermination) << quint32(PROGRAM_MODE::GEF_ONLY) << "GEF_AA[B]" << QString();
        // The text is compared as a beginning only, so the label may go on after it. The year in
        // it is part of the comparison and has to match the year the program works with.
        QTest::newRow("forecast") << false << int(SwitchToIncomeTaxPreview) << quint32(PROGRAM_MODE::EST_VORSCHAU) << "UEBER[M]"
                                  << "Willkommen bei Ihrer Einkommensteuer-Prognose 2018.";
        QTest::newRow("reduction") << false << int(SwitchToReductionApplication) << quint32(PROGRAM_MODE::FREIBETRAG) << "UEBER[M]"
                                   << "Willkommen bei Ihrer Lohnsteuer-Ermäßigung 2018.";
        QTest::newRow("gross-net") << false << int(SwitchToGrossNet) << quint32(PROGRAM_MODE::BRUTTO_NETTO) << "AA[B]" << QString();
    }

    void menuSwitchOpensTheModesTree()
    {
        QFETCH(bool, fromStartPage);
        QFETCH(int, id);
        QFETCH(quint32, mode);
        QFETCH(QString, topic);
        QFETCH(QString, greeting);
        // The start parameters must be in place before the window is built, since startWith resets
        // the core globals and sets up the program mode from them.
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")});
        TestWindow window(TestWindow::RunsAsTheProgram);
        window.show();
        window.doAfterShowMainWindow();
        // Income tax is opened first so that there is a page and a tree to leave. Without this
        // step, a switch that kept the old navigation could go unnoticed.
        window.slotHandleModiSelection(PROGRAM_MODE::EST, CommandId::NewCase, QString());
        QCoreApplication::sendPostedEvents();
        ScriptedUserInteraction script;
        // The spy is created only after the income tax page has been delivered. Created earlier,
        // it would also record that page, and the loop below would reject it.
        QSignalSpy opened(window.mainWidgetFactory(), &vnMainWidgetFactory::dialogOpened);
        if (fromStartPage)
            window.slotHandleModiSelection(PROGRAM_MODE(mode), CommandId::NewCase, QString());
        else
            SendQtWmCommand(window, unsigned(id), 0);
        // Both ways in can leave work in the event queue. The tree and the open page are
        // meaningful only once that has been delivered.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(quint32(KVO::Project::getCurrentModi()), mode);
        // No page of the case and mode left is built on the way.
        QVERIFY(!opened.isEmpty());
        // Checks each page opened during the switch, not just the last one. For the VAT row, an
        // income tax page that was built and then replaced would still fail here. The isEmpty
        // check above is needed because the loop passes when nothing was opened.
        for (const QList<QVariant>& page : opened)
            QCOMPARE(page.value(0).toString().toUpper(), vnNaviDefinition::instance().defaultDialog(PROGRAM_MODE(mode)).toUpper());
        const vnNaviTreeBase_* tree = vn_getNaviTree();
        // A missing tree or root gives a null pointer here, so the next check fails cleanly
        // instead of the test crashing on the dereference.
        const vnNaviNode* first = tree && tree->getRoot() ? tree->getRoot()->getFirstChild() : nullptr;
        QVERIFY(first);
        QCOMPARE(first->getDlgPath(), topic);
        QCOMPARE(GetFensterStack(1)->topDlgPath().toUpper(),
                 vnNaviDefinition::instance().defaultDialog(PROGRAM_MODE(mode)).toUpper());
        if (!greeting.isEmpty()) {
            // The label is found by its object name, so renaming it in the page breaks this test.
            const QLabel* text = window.findChild<QLabel*>(QStringLiteral("topicText"));
            QVERIFY(text);
            QVERIFY2(text->text().startsWith(greeting), qPrintable(text->text()));
        }
    }

    void cleanup()
    {
        // The query is global. Without the reset, a row that held Ctrl would leave it held for
        // later tests, which do not set it themselves, and a mode choice that should wait would
        // start at once.
        vn_setKeyboardModifierQuery(nullptr);
        ModeFixture::cleanUp();
    }

    // One table through both entries. Columns: the start parameters, the mode
    // current before, the start page shown, a mode chosen before (kind 1),
    // the call, Ctrl, unsaved changes with the answer to the save question
    // and the save's result; then the mode after, the commands posted or
    // sent, the questions shown and whether the window switched.
    void selection_data()
    {
        QTest::addColumn<QStringList>("args");
        // Qt Test checks the type of each streamed value against its column. That is why the rows
        // write 0ul and 1ul and the modes and commands below are declared as ulong: a plain 0 in
        // this kind of column would stop the test run.
        QTest::addColumn<ulong>("fromMode");
        QTest::addColumn<bool>("startPage");
        QTest::addColumn<ulong>("chosenMode");
        QTest::addColumn<int>("entry");
        QTest::addColumn<ulong>("kindOrMode");
        // The meaning depends on "entry": for handelModiSelection it is the kind of step (0, 1, 2
        // or the unhandled 99), for slotHandleModiSelection it is the mode. "value" is then the
        // mode, action or number for the step, or the command.
        QTest::addColumn<ulong>("value");
        // Passed on only to handelModiSelection. Rows for the slot carry -1 as a filler.
        QTest::addColumn<int>("startFlag");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("answer"); // -1: no unsaved changes
        // What the window's save returns: 0 stands for a save that did not succeed, 1 for one that
        // did. It matters only in rows that answer the question with Save.
        QTest::addColumn<int>("saveResult");
        QTest::addColumn<ulong>("modeAfter");
        QTest::addColumn<QList<int>>("commands");
        QTest::addColumn<int>("questions");
        // Tells whether modeAboutToChanged was emitted, which is not the same as a different mode
        // afterwards. The first row goes from EST to EST and still counts as switched.
        QTest::addColumn<bool>("switched");

        // No start parameters at all, so the options keep their defaults.
        const QStringList ribbon;
        const int h = HandelModiSelection;
        const int s = SlotHandleModiSelection;
        // The save question's answers.
        const int yes = DialogButton::Save;
        const int no = DialogButton::Discard;
        const int cancel = DialogButton::Cancel;
        using L = QList<int>;
        // The modes and commands of the rows.
        constexpr ulong none = PROGRAM_MODE::KEIN_MODUS;
        constexpr ulong est = PROGRAM_MODE::EST;
        constexpr ulong reduction = PROGRAM_MODE::FREIBETRAG;
        constexpr ulong gef = PROGRAM_MODE::GEF_ONLY;
        constexpr ulong vat = PROGRAM_MODE::UST;
        constexpr ulong forecast = PROGRAM_MODE::EST_VORSCHAU;
        constexpr ulong notOffered = PROGRAM_MODE::UNNAMED_800;
        constexpr ulong fromFile = PROGRAM_MODE::MODUS_AUS_DATEI;
        constexpr ulong noCommand = 0;
        constexpr ulong cancelSelection = CommandId::CancelSelection;
        constexpr ulong quit = CommandId::Quit;
        constexpr ulong openFile = CommandId::OpenCaseFile;
        constexpr ulong openCase = CommandId::OpenCase;
        constexpr ulong takeover = CommandId::NewCaseOrTakeover;
        constexpr ulong takeoverFromSelection = CommandId::TakeoverFromSelection;
        constexpr ulong cashBook = CommandId::ImportCashBook;
        constexpr ulong wizard = CommandId::CaseStartWizard;
        constexpr ulong newCase = CommandId::NewCase;
        constexpr ulong closeCase = CommandId::CloseCase;
        constexpr ulong modeOnly = CommandId::ModeOnly;
        constexpr ulong unknownAction = 4711;
        // clang-format off
        QTest::newRow("kind 0 without selection re-enters the mode")
            << kClassic << est << true << none << h << 0ul << 0ul << 0 << false << -1 << 1 << est << L{} << 0 << true;
        // This row and the next differ only in Ctrl. Both start in GEF_ONLY with kind 0 and value
        // 1: without Ctrl the choice is only remembered and the mode stays GEF_ONLY, with Ctrl the
        // program switches to EST at once.
        QTest::newRow("ribbon kind 0 chooses mode 1 and waits")
            << ribbon << gef << true << none << h << 0ul << 1ul << 0 << false << -1 << 1 << gef << L{} << 0 << false;
        QTest::newRow("ribbon kind 0 with Ctrl starts mode 1")
            << ribbon << gef << true << none << h << 0ul << 1ul << 0 << true << -1 << 1 << est << L{} << 0 << true;
        // The same call as the row before with another program variant: value 1 now ends in
        // FREIBETRAG instead of EST.
        QTest::newRow("allowance program chooses mode 2")
            << QStringList{"-variant=3"} << gef << true << none << h << 0ul << 1ul << 0 << true << -1 << 1 << reduction << L{} << 0 << true;
        QTest::newRow("kind 1 waits for the action")
            << ribbon << est << true << none << h << 1ul << gef << -1 << false << -1 << 1 << est << L{} << 0 << false;
        QTest::newRow("kind 1 with Ctrl starts the mode")
            << ribbon << est << true << none << h << 1ul << gef << -1 << true << -1 << 1 << gef << L{} << 0 << true;
        // The start flag is 2 here and -1 in the next row, and the start parameters differ too.
        // Only this row posts Quit; neither switches the mode.
        QTest::newRow("cancel from the start quits")
            << kClassic << est << true << none << h << 1ul << cancelSelection << 2 << false << -1 << 1 << est << L{quit} << 0 << false;
        QTest::newRow("cancel without a mode before keeps the mode")
            << ribbon << est << true << none << h << 1ul << cancelSelection << -1 << false << -1 << 1 << est << L{} << 0 << false;
        // GEF_ONLY is chosen by a kind 1 call before the one under test, so the action both
        // switches and posts. OpenCase turns into OpenCaseFile on the start page, whereas the next
        // row closes the start page and gets OpenCase unchanged.
        QTest::newRow("open on the start page opens a case file")
            << ribbon << est << true << gef << h << 2ul << openCase << -1 << false << -1 << 1 << gef << L{openFile} << 0 << true;
        QTest::newRow("open in the work area posts the open command")
            << ribbon << est << false << gef << h << 2ul << openCase << -1 << false << -1 << 1 << gef << L{openCase} << 0 << true;
        QTest::newRow("takeover on the start page takes over from the selection")
            << ribbon << est << true << gef << h << 2ul << takeover << -1 << false << -1 << 1 << gef << L{takeoverFromSelection} << 0 << true;
        QTest::newRow("cash book import posts its command")
            << ribbon << est << true << gef << h << 2ul << cashBook << -1 << false << -1 << 1 << gef << L{cashBook} << 0 << true;
        // The wizard is not built yet: it says so and does not finish.
        QTest::newRow("case-start wizard never finishes")
            << ribbon << est << true << forecast << h << 2ul << wizard << -1 << false << -1 << 1 << est << L{} << 0 << false;
        // The number matches no known action. The mode chosen before is then not started either:
        // EST stays and nothing is posted.
        QTest::newRow("unknown action")
            << ribbon << est << true << gef << h << 2ul << unknownAction << -1 << false << -1 << 1 << est << L{} << 0 << false;
        // Kind 99 is outside the steps 0 to 2. In contrast to a refused mode arriving through the
        // slot further down, no message is counted here.
        QTest::newRow("switch to a mode not offered keeps the mode")
            << ribbon << est << true << notOffered << h << 99ul << 1ul << -1 << false << -1 << 1 << est << L{} << 0 << false;
        QTest::newRow("same mode posts the command")
            << ribbon << est << true << none << s << est << newCase << -1 << false << -1 << 1 << est << L{newCase} << 0 << false;
        // Mode 0 stands for no change of mode: the current one stays and the command is posted to
        // run in it.
        QTest::newRow("mode 0 posts the command")
            << ribbon << est << true << none << s << none << closeCase << -1 << false << -1 << 1 << est << L{closeCase} << 0 << false;
        // A switch already brings a new case, so NewCase is not posted as well. Compare the next
        // row, where OpenCaseFile still has to run after the switch and is posted.
        QTest::newRow("other mode starts with a new case")
            << ribbon << est << true << none << s << gef << newCase << -1 << false << -1 << 1 << gef << L{} << 0 << true;
        QTest::newRow("other mode starts and opens")
            << ribbon << est << true << none << s << vat << openFile << -1 << false << -1 << 1 << vat << L{openFile} << 0 << true;
        QTest::newRow("mode only waits")
            << ribbon << est << true << none << s << gef << modeOnly << -1 << false << -1 << 1 << est << L{} << 0 << false;
        QTest::newRow("mode only with Ctrl starts")
            << ribbon << est << true << none << s << gef << modeOnly << -1 << true << -1 << 1 << gef << L{} << 0 << true;
        // Without a command a different mode is ignored silently: no switch, no command and no
        // message.
        QTest::newRow("another mode without a command")
            << ribbon << est << true << none << s << gef << noCommand << -1 << false << -1 << 1 << est << L{} << 0 << false;
        // This row and the two after it are refused in the same way. A mode that is not offered, a
        // value with two mode bits such as GEF_ONLY with EST, and the pseudo-mode each show one
        // message, and the command is dropped with the mode.
        QTest::newRow("mode not offered")
            << ribbon << est << true << none << s << notOffered << newCase << -1 << false << -1 << 1 << est << L{} << 1 << false;
        QTest::newRow("two mode bits")
            << ribbon << est << true << none << s << (gef | est) << newCase << -1 << false << -1 << 1 << est << L{} << 1 << false;
        QTest::newRow("the pseudo-mode")
            << ribbon << est << true << none << s << fromFile << newCase << -1 << false << -1 << 1 << est << L{} << 1 << false;
        QTest::newRow("unsaved, cancel")
            << ribbon << est << true << none << s << gef << newCase << -1 << false << cancel << 1 << est << L{} << 1 << false;
        QTest::newRow("unsaved, no")
            << ribbon << est << true << none << s << gef << newCase << -1 << false << no << 1 << gef << L{} << 1 << true;
        QTest::newRow("unsaved, yes and saved")
            << ribbon << est << true << none << s << gef << newCase << -1 << false << yes << 1 << gef << L{} << 1 << true;
        // A failed save counts like a cancel: the mode stays and the changes must not be lost. The
        // row above differs only in the save result and does switch.
        QTest::newRow("unsaved, yes and not saved")
            << ribbon << est << true << none << s << gef << newCase << -1 << false << yes << 0 << est << L{} << 1 << false;
        // The question is asked even though no mode is left, since NewCase would replace the
        // changed case. After a successful save the command is posted and the mode stays EST.
        QTest::newRow("unsaved in the same mode, yes")
            << ribbon << est << true << none << s << none << newCase << -1 << false << yes << 1 << est << L{newCase} << 1 << false;
        QTest::newRow("unsaved, asked before another mode opens a file")
            << ribbon << est << true << none << s << gef << openFile << -1 << false << cancel << 1 << est << L{} << 1 << false;
        // clang-format on
    }

    void selection()
    {
        QFETCH(QStringList, args);
        QFETCH(ulong, fromMode);
        QFETCH(bool, startPage);
        QFETCH(ulong, chosenMode);
        QFETCH(int, entry);
        QFETCH(ulong, kindOrMode);
        QFETCH(ulong, value);
        QFETCH(int, startFlag);
        QFETCH(bool, ctrl);
        QFETCH(int, answer);
        QFETCH(int, saveResult);
        QFETCH(ulong, modeAfter);
        QFETCH(QList<int>, commands);
        QFETCH(int, questions);
        QFETCH(bool, switched);

        ModeFixture::startWith(args);
        TestWindow window;
        window.saveResult = saveResult;
        // Sets the mode directly, without the switch under test and before the spy exists, so this
        // preparation does not count as a switch.
        KVO::Project::setCurrentModi(fromMode);
        if (!startPage)
            window.mainWidgetFactory()->closeBackStage();
        // This has to come before holdCtrl. With Ctrl held, a kind 1 step starts the mode at once
        // instead of waiting for the action that the row wants to test.
        if (chosenMode != 0)
            window.handelModiSelection(1, chosenMode, -1, 0);
        ScriptedUserInteraction script;
        // The case is marked as changed only in rows with an answer. The other rows must not meet
        // the save question, and their count of questions would show it if they did.
        if (answer >= 0) {
            ModeFixture::activeCase()->SetSichernNoetig();
            script.answerChoice(answer);
        }
        holdCtrl(ctrl);
        // Created last, so that only the call under test is counted.
        QSignalSpy modeChanges(&window, &vnFhoMainWindow::modeAboutToChanged);

        if (entry == HandelModiSelection)
            window.handelModiSelection(kindOrMode, value, startFlag, 0);
        else
            window.slotHandleModiSelection(PROGRAM_MODE(kindOrMode), value);

        QCOMPARE(ulong(KVO::Project::getCurrentModi()), modeAfter);
        QCOMPARE(window.postedCommands(), commands);
        QCOMPARE(script.transcript().size(), questions);
        QCOMPARE(modeChanges.count() > 0, switched);
        if (answer == DialogButton::Save)
            QCOMPARE(window.saves, 1);
        // The answer alone is not enough: the question must actually have been shown for the
        // cancel to have taken place.
        const bool cancelled = answer == DialogButton::Cancel && questions > 0;
        const bool notSaved = answer == DialogButton::Save && saveResult == 0;
        // Whoever cancels or fails to save must find the case still marked as changed, or a later
        // close would not ask again.
        if (cancelled || notSaved)
            QVERIFY(ModeFixture::activeCase()->SichernNoetig() != 0);
        // After a failed save the window's fromBackstage property must read "1".
        if (notSaved)
            QCOMPARE(window.property("fromBackstage").toString(), QStringLiteral("1"));
    }

    // A mode refused from a command empties the hand-over and says why.
    void refusedModeEmptiesTheHandOver()
    {
        ModeFixture::startWith({});
        TestWindow window;
        // The hand-over is filled first. Otherwise it would be empty from the start and the check
        // below would prove nothing.
        vnOptionsGlobal::updateOptionData(DatenTyp(QStringLiteral("/tmp/fall.stfl")),
                                          OptionKey::DatenuebernahmeDateiAusProgrammAuswahl, OptionSection::Private);
        ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        window.slotHandleModiSelection(PROGRAM_MODE::UNNAMED_1000, CommandId::NewCaseOrTakeover);
        QVERIFY(privateText(OptionKey::DatenuebernahmeDateiAusProgrammAuswahl).isEmpty());
        // The log names the refused mode in hexadecimal, while the user sees only the general
        // message checked next. Both texts are compared literally and must change together with
        // the program.
        QVERIFY(log.contains(QStringLiteral("Programmmodus 0x1000 wird nicht angeboten")));
        QCOMPARE(script.last().text, QStringLiteral("Dieser Programmteil ist in Ihrer Ausgabe nicht enthalten."));
    }

    void switchModeToRefuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<ulong>("mode");
        QTest::addColumn<bool>("switched");
        constexpr ulong est = PROGRAM_MODE::EST;
        QTest::newRow("no mode") << QStringList() << ulong(PROGRAM_MODE::KEIN_MODUS) << false;
        QTest::newRow("the current mode") << QStringList() << est << false;
        // The same request as the row above, but with -mv=1 entering the current mode again is
        // accepted. The mode alone cannot show this, as it is EST before and after; the signal and
        // the log entry do.
        QTest::newRow("the current mode in client management") << QStringList{"-mv=1"} << est << true;
        QTest::newRow("not offered") << QStringList() << ulong(PROGRAM_MODE::UNNAMED_800) << false;
        QTest::newRow("not offered by the edition") << QStringList{"-edition=3", "-variant=3"} << est << false;
        QTest::newRow("two mode bits") << QStringList() << ulong(PROGRAM_MODE::UST | PROGRAM_MODE::EST) << false;
        QTest::newRow("the pseudo-mode") << QStringList() << ulong(PROGRAM_MODE::MODUS_AUS_DATEI) << false;
        // Being offered is not sufficient: with -TEST=x this mode passes as offered, yet the
        // switch is still refused because the mode has no set-up.
        QTest::newRow("offered in a test mode but without a set-up")
            << QStringList{"-TEST=x"} << ulong(PROGRAM_MODE::STEUERPLANUNG) << false;
        QTest::newRow("another mode") << QStringList() << ulong(PROGRAM_MODE::GEWST) << true;
    }

    void switchModeToRefuses()
    {
        QFETCH(QStringList, args);
        QFETCH(ulong, mode);
        QFETCH(bool, switched);
        ModeFixture::startWith(args);
        TestWindow window;
        // Read from the project instead of assuming EST, because edition and variant can lead to
        // another mode at the start.
        const PROGRAM_MODE before = KVO::Project::getCurrentModi();
        // A database name as the ini file and INSTCOUNT made it.
        GetGlobal()->SetDB_Odbc_Name(QStringLiteral("Hortel7"), 0);
        QSignalSpy modeChanges(&window, &vnFhoMainWindow::modeAboutToChanged);
        KvoPlatformApi::LogCapture log;
        // The result, the single signal, the mode and the log entry must all agree, so a refusal
        // that had already done part of the switch would be noticed.
        QCOMPARE(FenuTest::switchThroughGate(window, PROGRAM_MODE(mode), 0), switched);
        QCOMPARE(modeChanges.count(), switched ? 1 : 0);
        QCOMPARE(ulong(KVO::Project::getCurrentModi()), switched ? mode : ulong(before));
        QCOMPARE(log.contains(QStringLiteral("neuesProjekt();")), switched);
        // A refused switch must leave the database name untouched. For an accepted one the test
        // makes no claim about it.
        if (!switched)
            QCOMPARE(GetGlobal()->GetDB_Odbc_Name(0), QStringLiteral("Hortel7"));
        // The marker for a running initialisation has to be back at 0 once the switch has
        // returned.
        if (switched)
            QCOMPARE(
                vnOptionsGlobal::getOptionData(OptionKey::MainWindowInitInProgress, OptionSection::Private).toInt(), 0);
    }

    // The ribbon start of the program takes the start code's mode and asks
    // for a new case.
    void startCode_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<ulong>("mode");
        QTest::addColumn<QList<int>>("commands");
        constexpr ulong est = PROGRAM_MODE::EST;
        const QList<int> newCase{CommandId::NewCase};
        QTest::newRow("no start code") << QStringList() << est << QList<int>();
        // The code is given in lower case here and in upper case in the next row; both are
        // recognised.
        QTest::newRow("determination") << QStringList{"-start=gef"} << ulong(PROGRAM_MODE::GEF_ONLY) << newCase;
        // A start code does not fix the mode by itself: with this edition, variant and program id,
        // EST leads to a mode of its own rather than to PROGRAM_MODE::EST.
        QTest::newRow("income tax in the Korvenna edition")
            << QStringList{"-start=EST", "-edition=4", "-variant=2", "-progid=DU_ROZEZOZI_STD"}
            << ulong(PROGRAM_MODE::EST_KORVENNA) << newCase;
        QTest::newRow("unknown code") << QStringList{"-start=XYZ"} << est << QList<int>();
        // When the code's mode is not offered, the start keeps the mode the edition begins with,
        // here FREIBETRAG, and does not ask for a new case.
        QTest::newRow("mode not offered") << QStringList{"-start=FABU", "-edition=3", "-variant=3"}
                                          << ulong(PROGRAM_MODE::FREIBETRAG) << QList<int>();
        QTest::newRow("client management ignores it") << QStringList{"-start=GEF", "-mv=1"} << est << QList<int>();
    }

    void startCode()
    {
        QFETCH(QStringList, args);
        QFETCH(ulong, mode);
        QFETCH(QList<int>, commands);
        ModeFixture::startWith(args);
        TestWindow window;
        ScriptedUserInteraction script;
        // The start code is evaluated in this call, so mode and commands can be checked only after
        // it.
        window.doAfterShowMainWindow();
        QCOMPARE(ulong(KVO::Project::getCurrentModi()), mode);
        QCOMPARE(window.postedCommands(), commands);
        // Without a case yet the start page shows.
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::KeinFallAngelegt, OptionSection::Private).toInt(), 1);
        // Holds for all rows, including those that post NewCase: no case exists yet at this point,
        // so the start page must still be active.
        QVERIFY(window.mainWidgetFactory()->isBackStageActive());
        // The navigation shows the mode's tree.
        QVERIFY(vn_getNaviTree() && vn_getNaviTree()->getRoot());
        QCOMPARE(vn_getNaviTree()->getRoot()->getBaseNode(), vnNaviBaseNode::getTree());
    }

    void theCaseStartWizardGivesTheFiltersBack()
    {
        ModeFixture::startWith({});
        TestWindow window;
        // The values are non-zero and the two filters differ, so a filter that was reset or
        // swapped with the other would be noticed.
        ModeFixture::activeCase()->setMainFilter(5);
        ModeFixture::activeCase()->setSubFilter(3);
        GetGlobal()->SetWelcherFreibetrag(1);
        ScriptedUserInteraction script;
        window.handelModiSelection(1, PROGRAM_MODE::EST_VORSCHAU, -1, 0);
        // The result 0 means that the selection was not finished. The filters and the allowance
        // setting must then be as they were before the call.
        QCOMPARE(window.handelModiSelection(2, CommandId::CaseStartWizard, -1, 0), 0);
        QCOMPARE(ModeFixture::activeCase()->getMainFilter(), 5);
        QCOMPARE(ModeFixture::activeCase()->getSubFilter(), 3);
        QCOMPARE(int(GetGlobal()->WelcherFreibetrag()), 1);
    }

    // Reopening the last case opens the handed-over file, in the same mode as a posted command,
    // in another mode as the selection's action.
    void reopenOpensTheHandedOverFile()
    {
        ModeFixture::startWith({});
        // Declared before the window and therefore destroyed after it, so the directory with the
        // case file exists for as long as the window does.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("fall.stfl"));
        ModeFixture::writeCase(file, PROGRAM_MODE::EST);
        TestWindow window;
        // The posted command must really run here, because the file name checked below is set only
        // by opening the case.
        window.runCommands = true;
        vnOptionsGlobal::updateOptionData(DatenTyp(file), OptionKey::DatenuebernahmeDateiAusProgrammAuswahl,
                                          OptionSection::Private);
        window.slotHandleModiSelection(PROGRAM_MODE::KEIN_MODUS, CommandId::ReopenLastCase);
        // postedCommands also delivers the queue, so this line has to stand before the check of
        // the file name.
        QCOMPARE(window.postedCommands(), QList<int>{CommandId::ReopenLastCase});
        QCOMPARE(window.getFName(), file);

        // The file that is open already is not opened again.
        window.commands.clear();
        // The list was cleared just before because it collects commands across calls; the empty
        // result therefore belongs to this call alone.
        window.slotHandleModiSelection(PROGRAM_MODE::KEIN_MODUS, CommandId::ReopenLastCase);
        QCOMPARE(window.postedCommands(), QList<int>());

        // Moves to another mode and empties the file name, so the next call has to both switch
        // back and open the file anew.
        FenuTest::switchThroughGate(window, PROGRAM_MODE::GEF_ONLY, 0);
        QVERIFY(window.getFName().isEmpty());
        window.slotHandleModiSelection(PROGRAM_MODE::EST, CommandId::ReopenLastCase);
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::EST);
        // Checked without delivering posted commands first: with a change of mode, the file must
        // already be open when the slot returns.
        QCOMPARE(window.getFName(), file);
        QVERIFY(privateText(OptionKey::DatenuebernahmeDateiAusProgrammAuswahl).isEmpty());
    }

    void reopenOfABrokenFileLeavesNoName()
    {
        ModeFixture::startWith({});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("kaputt.stfl"));
        QFile broken(file);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("kein Fall");
        // Closing writes the buffered text to disk, so the program finds the invalid content and
        // not an empty file.
        broken.close();
        TestWindow window;
        window.runCommands = true;
        ScriptedUserInteraction script;
        vnOptionsGlobal::updateOptionData(DatenTyp(file), OptionKey::DatenuebernahmeDateiAusProgrammAuswahl,
                                          OptionSection::Private);
        window.reopenHandedOverCase();
        // A failed load must not leave the name behind, or the window would pass for having this
        // file open. The user is told exactly once.
        QVERIFY(window.getFName().isEmpty());
        QCOMPARE(script.transcript().size(), 1);
    }

    // The handed-over file's password: its digest travels for the load, the
    // password never; a refused password leaves case and mode.
    void passwordOfTheHandedOverFile_data()
    {
        // Null and empty differ here: only a null text stands for cancelling, because the test
        // decides with isNull().
        QTest::addColumn<QString>("typed"); // null: the question is cancelled
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right") << kPassword << true;
        QTest::newRow("cancelled") << QString() << false;
    }

    void passwordOfTheHandedOverFile()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        ModeFixture::startWith({});
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("geschuetzt.stfl"));
        // The file belongs to GEF_ONLY while the program starts in EST, so the mode afterwards
        // shows whether the password let the switch through.
        ModeFixture::writeCase(file, PROGRAM_MODE::GEF_ONLY, kPassword);
        TestWindow window;
        vnOptionsGlobal::updateOptionData(DatenTyp(file), OptionKey::DatenuebernahmeDateiAusProgrammAuswahl,
                                          OptionSection::Private);
        ScriptedUserInteraction script;
        if (typed.isNull())
            script.answerNothing();
        else
            script.answerText(typed);
        window.slotHandleModiSelection(PROGRAM_MODE::GEF_ONLY, CommandId::NewCaseOrTakeover);
        QCOMPARE(KVO::Project::getCurrentModi(), accepted ? PROGRAM_MODE::GEF_ONLY : PROGRAM_MODE::EST);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::PasswortAbgefragt, OptionSection::Private).toInt(),
                 accepted ? 1 : 0);
        const QString held = privateText(OptionKey::TempPasswort);
        // What is held must never be the typed text. The next check adds that something is held
        // exactly when the password was accepted.
        QVERIFY(held != kPassword);
        QCOMPARE(held.isEmpty(), !accepted);
        // The held digest is for the running program only. The test searches the stored options
        // for the key's name, so an entry would be found whatever its value.
        QFile options(KvoPlatformApi::OptionStore::defaultPath());
        options.open(QIODevice::ReadOnly);
        QVERIFY(!options.readAll().contains("TempPasswort"));
    }

    // A selection that arrives while one runs its event loop is dropped.
    void nestedSelectionIsDropped()
    {
        ModeFixture::startWith({});
        TestWindow window;
        KvoPlatformApi::LogCapture log;
        // The call is queued and delivered as soon as events are processed, which has to happen
        // inside the direct call below. Calling the slot directly here would run the two
        // selections one after the other instead of nested.
        QMetaObject::invokeMethod(&window, "slotHandleModiSelection", Qt::QueuedConnection,
                                  Q_ARG(PROGRAM_MODE, PROGRAM_MODE::GEWST), Q_ARG(ulong, CommandId::NewCase));
        window.slotHandleModiSelection(PROGRAM_MODE::GEF_ONLY, CommandId::OpenCaseFile);
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::GEF_ONLY);
        // Checked before postedCommands delivers the queue, so the entry proves that the nested
        // call arrived during the first selection. The single command below shows that the dropped
        // one left no NewCase behind.
        QVERIFY(log.contains(QStringLiteral("verworfen: eine Auswahl läuft noch")));
        QCOMPARE(window.postedCommands(), QList<int>{CommandId::OpenCaseFile});
    }
};

// The test class with Q_OBJECT is defined in this source file and not in a header, so its
// generated moc code must be included below, after the class definition.
FENU_TEST_MAIN(ModeSelectionTest)
#include "tst_modeselection.moc"
