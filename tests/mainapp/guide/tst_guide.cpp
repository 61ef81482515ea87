// The guide toggle: where the guide starts, what it asks, and how the
// option "Lotse" and the case's "FallPilotAktiv" follow.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/guide/vnhelppage.h"
#include "gui/guide/vnpilotdata.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "widgets/dialog/dialogbutton.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QTemporaryDir>

using KvoServices::AskKind;
using KvoServices::ScriptedUserInteraction;

namespace {

// Paths of three forms: the one where the interview starts, and two of the wages topic that follow
// each other on the route, as route() checks.
const QString kFirst = QStringLiteral("AA[M]\\AA0001");
const QString kWages = QStringLiteral("N[M]\\N0001");
const QString kExpenses = QStringLiteral("N[M]\\N0002");

// Sets a mark in the private section for this run only. The tests use it for the two marks that
// steer a switch of the guide.
void setPrivate(const QString& key, bool on)
{
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(on), key, OptionSection::Private);
}

// The program's side of the guide state. The case keeps its own in caseGuide(), and a successful
// switch has to set both.
bool guideOption()
{
    return vnOptionsGlobal::getBoolOption(OptionKey::Lotse);
}

bool caseGuide()
{
    return vnOptionsGlobal::getBoolOption(QStringLiteral("FallPilotAktiv"), OptionSection::FileProperties);
}

// The path of the uppermost dialog, or an empty string when none is open. The data rows use the
// empty string in the same sense.
QString topPath()
{
    const zWinDialog* top = GetFensterStack(1)->GetTop();
    return top ? top->getDlgPath() : QString();
}

} // namespace

// Each test gets a new window and a new state from ModeFixture. The guide is off at the start, and
// nothing is open until a test calls openDialog() or the guide opens a form.
class GuideTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FenuTest::RecordingWindow> m_window;

    void openDialog(const QString& path)
    {
        // An empty path means that no dialog is wanted. A failing QVERIFY in this helper leaves
        // only the helper; the test is marked as failed but goes on.
        if (!path.isEmpty())
            QVERIFY(m_window->mainWidgetFactory()->openDialogByDlgPath(path));
    }

private slots:
    void init()
    {
        // The fixture comes first here and last in cleanup(), so the window exists only while the
        // fixture's state is in place.
        ModeFixture::startWith();
        m_window = std::make_unique<FenuTest::RecordingWindow>();
        m_window->rebuildNaviView();
    }
    void cleanup()
    {
        m_window.reset();
        ModeFixture::cleanUp();
    }

    // Columns: the stored place, the dialog on screen, switch without a
    // question, switch from a file, the answer (position; -1 none); then
    // what was asked, the dialog on screen afterwards and the guide state.
    void switchOn_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("withoutQuestion");
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("on");
        const QStringList none;
        const QStringList choice{"Frage"};
        // With nothing on screen there is no choice to offer, so no question comes.
        QTest::newRow("nothing stored, nothing open: the first form")
            << "" << "" << false << false << -1 << none << kFirst << true;
        QTest::newRow("at the start page: the first form") << "VORB[M]" << "UEBER[M]" << false << false << -1 << none
                                                           << kFirst << true;
        // This row and the two below differ only in the answer: 0 goes to the stored place, 1
        // stays with the form on screen, and closing the box leaves the guide off and the form
        // where it is.
        QTest::newRow("left elsewhere: continue") << kExpenses << kWages << false << false << 0 << choice << kExpenses
                                                  << true;
        QTest::newRow("left elsewhere: current topic") << kExpenses << kWages << false << false << 1 << choice << kWages
                                                       << true;
        QTest::newRow("left elsewhere: box closed") << kExpenses << kWages << false << false << -1 << choice << kWages
                                                    << false;
        QTest::newRow("where it was left: no question") << kExpenses << kExpenses << false << false << -1 << none
                                                        << kExpenses << true;
        QTest::newRow("without a question: the form on screen") << kExpenses << kWages << true << false << -1 << none
                                                                << kWages << true;
        // The mark for a file is stronger than both reasons not to ask: the switch without a
        // question is set, and the stored place is already on screen.
        QTest::newRow("from a file: asked even so") << kExpenses << kExpenses << true << true << 0 << choice
                                                    << kExpenses << true;
        // An empty stored place counts as the beginning: position 0 leads to the first form
        // instead of a stored one.
        QTest::newRow("at the beginning: start from the beginning") << "" << kWages << false << false << 0 << choice
                                                                     << kFirst << true;
        // The guide has nowhere to start, so it stays off and opens nothing, without asking.
        QTest::newRow("stored path names no node") << "XY[M]\\XY0001" << "" << false << false << -1 << none << ""
                                                   << false;
        QTest::newRow("guide's page: opened after switching on") << "PILOT[M]" << kWages << false << false << 0
                                                                 << choice << "PILOT[M]" << true;
    }
    void switchOn()
    {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        QFETCH(bool, withoutQuestion);
        QFETCH(bool, fromFile);
        QFETCH(int, answer);
        // The stored place and the marks are read during the switch, so they have to be set before
        // toggleLotse().
        vnOptionsGlobal::updateOptionData(DatenTyp(stored), QStringLiteral("FallPilotData"),
                                          OptionSection::FileProperties);
        setPrivate(QStringLiteral("switchLotseOhneFrage"), withoutQuestion);
        setPrivate(QStringLiteral("switchLotseFromFile"), fromFile);
        openDialog(current);

        // Created after the dialog was opened, so that its transcript holds only what the switch
        // itself asks.
        ScriptedUserInteraction script;
        if (answer >= 0)
            script.answerChoice(answer);
        // True either way: the guide is on, or the switch failed.
        QVERIFY(m_window->toggleLotse(false));
        QStringList asked;
        for (const auto& entry : script.transcript())
            asked.append(entry.title);
        QTEST(asked, "asked");
        QTEST(topPath(), "after");
        // The same column is compared with the program's option and with the case's property: they
        // may not drift apart.
        QTEST(guideOption(), "on");
        QTEST(caseGuide(), "on");
    }

    // While the form entry runs, switching on asks to end it first: yes ends
    // it and runs the toggle again from the event queue; no leaves all as
    // it was.
    void formEntryEndsFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void formEntryEndsFirst()
    {
        QFETCH(bool, yes);
        ViewControllerBase* controller = m_window->getViewControllerBase();
        // Starts the form entry; the check after it makes sure that it really runs, since
        // otherwise the switch would have nothing to end.
        QVERIFY(controller->selectViewer(DirectFormEntryViewer, nullptr, nullptr, false, true));
        QVERIFY(m_window->mainWidgetFactory()->getFormularApp());
        ScriptedUserInteraction script;
        script.answerChoice(yes ? KVO::DialogButton::Yes : KVO::DialogButton::No);
        // True in both rows although the guide is not on afterwards, so the result cannot be used
        // as the guide's state.
        QVERIFY(m_window->toggleLotse(false));
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Frage"));
        QVERIFY(script.last().text.contains(QStringLiteral("wird die Formularerfassung beendet")));
        QVERIFY(!guideOption());
        QCOMPARE(!m_window->mainWidgetFactory()->getFormularApp(), yes);
        // After a yes the second switch is only posted. It has not run here, and that is why the
        // option is still off in both rows.
        QCOMPARE(m_window->postedCommands().contains(CommandId::ToggleGuide), yes);
    }

    // Switching off asks nothing but shows the closing hint until it is
    // ticked away; the guide's page shows no hint.
    void switchOff()
    {
        // Sets the option directly, without the start of the guide and its questions.
        vnOptionsGlobal::updateOptionData(DatenTyp(true), OptionKey::Lotse);
        openDialog(kWages);
        ScriptedUserInteraction script;
        QVERIFY(!m_window->toggleLotse(false));
        QVERIFY(!guideOption());
        QVERIFY(!caseGuide());
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, AskKind::Dialog);

        // The first switch turned the guide off, so it has to be on again before the second can
        // show anything.
        vnOptionsGlobal::updateOptionData(DatenTyp(true), OptionKey::Lotse);
        openDialog(QStringLiteral("PILOT[M]"));
        // Drops the hint of the first part; otherwise the check for an empty transcript would fail
        // on it.
        script.clearTranscript();
        QVERIFY(!m_window->toggleLotse(false));
        QVERIFY(script.transcript().isEmpty());
    }

    // A case saved with the guide on switches it on when it is opened, and
    // the loader's marks are cleared afterwards.
    void openedCaseSwitchesTheGuide()
    {
        const QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lotse.tolm2017"));
        // The case is built at a free index, so the active case stays untouched while the file is
        // prepared.
        const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
        vn_neuesProjekt(work)->setProperty(QStringLiteral("FallPilotAktiv"), DatenTyp(true));
        QCOMPARE(CaseStore::save(path, work), int(CaseFileOk));
        // Removed before the file is opened, so that the property can only come from the file.
        DeleteSteuerPtr(work);

        ScriptedUserInteraction script;
        // Answers the file selection that the open command brings up.
        script.answerFiles({path});
        vnCommandEvt open(m_window.get(), CommandId::OpenCaseFile);
        QCOMPARE(m_window->fOpen(&open, 0, ProjektIndex::activeIndex(), 0, QString()), 1);
        QVERIFY(guideOption());
        // The file carries no stored place, so the guide begins at the first form.
        QCOMPARE(topPath(), kFirst);
        // A mark left behind would act on the next switch by hand: the one for a file, for
        // instance, would bring the question even where the guide was left.
        QVERIFY(!vnOptionsGlobal::getBoolOption(QStringLiteral("switchLotseOhneFrage"), OptionSection::Private));
        QVERIFY(!vnOptionsGlobal::getBoolOption(QStringLiteral("switchLotseFromFile"), OptionSection::Private));
    }

    // Where a start at a stored place lands: the place itself, the further
    // income-related expenses once the overview holds input; for that page
    // itself nothing (it opens from the overview), so the interview starts
    // at its first form.
    void landing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("withInput");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("on");
        const QString overview = QStringLiteral("EA[M]\\WK0000");
        const QString further = QStringLiteral("EA[M]\\WK0000\\WK0042");
        QTest::newRow("empty form") << kExpenses << false << kExpenses << true;
        QTest::newRow("income overview, empty") << overview << false << overview << true;
        // The two overview rows store the same place; only the input decides between staying there
        // and going on to the further expenses.
        QTest::newRow("income overview with input") << overview << true << further << true;
        QTest::newRow("further expenses themselves") << further << true << kFirst << true;
    }
    void landing()
    {
        QFETCH(QString, stored);
        QFETCH(bool, withInput);
        vnOptionsGlobal::updateOptionData(DatenTyp(stored), QStringLiteral("FallPilotData"),
                                          OptionSection::FileProperties);
        // A single amount on the expenses form is enough for the overview to count as filled.
        if (withInput)
            ModeFixture::activeCase()->setValue(QStringLiteral("N_[M]\\N0002_\\n2_Arbeitsmittel"), DatenTyp(120.0));
        ScriptedUserInteraction script;
        m_window->toggleLotse(false);
        // No dialog was opened before, so there is nothing to choose between and the stored place
        // is used without a question.
        QVERIFY(script.transcript().isEmpty());
        QTEST(topPath(), "after");
        QTEST(guideOption(), "on");
    }

    // Refreshing changes nothing.
    void refreshOnly()
    {
        ScriptedUserInteraction script;
        // False is the guide's state here, not a failure: it was off and stays off.
        QVERIFY(!m_window->toggleLotse(true));
        QVERIFY(!guideOption());
        QVERIFY(script.transcript().isEmpty());
    }

    // Outside the interview (tips, checks, filing) the user is only asked
    // whether to start; no means no.
    void outsideAreaAsksYesOrNo_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("on");
        QTest::newRow("yes") << int(KVO::DialogButton::Yes) << true;
        QTest::newRow("no") << int(KVO::DialogButton::No) << false;
    }
    void outsideAreaAsksYesOrNo()
    {
        QFETCH(int, answer);
        // The tips page puts the window outside the interview; the help page checked next is the
        // sign of it.
        openDialog(QStringLiteral("TIPPS[B]"));
        QVERIFY(m_window->mainWidgetFactory()->getHelpPage());
        ScriptedUserInteraction script;
        script.answerChoice(answer);
        m_window->toggleLotse(false);
        // A yes/no question, not the choice of places that switchOn() gets. Yes starts at the
        // first form, since no place is stored; no leaves the tips page open.
        QCOMPARE(script.last().kind, AskKind::Question);
        QTEST(guideOption(), "on");
        QFETCH(bool, on);
        QCOMPARE(topPath(), on ? kFirst : QStringLiteral("TIPPS[B]"));
    }

    // The route: the forms in the tree's order, the first of a topic a
    // question (type 1).
    void route()
    {
        // The second argument is the query type of the present step. From the first form with type
        // 1 the next step has type 0, so a topic's question is followed by a plain form.
        const vnPilotData first = vnPilotData::getNextPilotData(QStringLiteral("AA[B]"), 0, false);
        QCOMPARE(first.getPath(), kFirst);
        QCOMPARE(first.getQueryType(), 1);
        const vnPilotData next = vnPilotData::getNextPilotData(kFirst, 1, false);
        QCOMPARE(next.getQueryType(), 0);
        // The type decides the step from the same path: with 0 the next step is a question, with 1
        // the route goes on to the expenses.
        QCOMPARE(vnPilotData::getNextPilotData(kWages, 0, false).getQueryType(), 1);
        QCOMPARE(vnPilotData::getNextPilotData(kWages, 1, false).getPath(), kExpenses);
        // The current step follows the dialog on screen: it is empty while none is open and takes
        // the path of the form once it is.
        QVERIFY(vnPilotData::getCurrentPilotData().isEmpty());
        openDialog(kExpenses);
        QCOMPARE(vnPilotData::getCurrentPilotData().getPath(), kExpenses);
    }
};

FENU_TEST_MAIN(GuideTest)

#include "tst_guide.moc"
