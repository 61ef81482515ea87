// The planning mode: switching on parks the case and its name, switching
// off discards or keeps the what-if entries and gives the name back.
#include "casefilefixture.h"
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/dirs/directories.h"
#include "base/files/localprocess.h"
#include "core/case/casestore.h"
#include "core/case/lockfile.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/fenuplanning.h"
#include "widgets/dialog/dialogbutton.h"
#include "widgets/dialog/kvodialog.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QPushButton>
#include <QTemporaryDir>

using KVO::DialogButton;
using KvoServices::ScriptedUserInteraction;

namespace {

const QString kIncome = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");

// Answers the hint before switching on.
ScriptedUserInteraction::DialogStep answerHint(DialogButton::ButtonType button)
{
    return [button](QDialog& dialog) {
        auto& box = static_cast<KVO::Dialog&>(dialog);
        box.button(button)->click();
        return box.result();
    };
}

bool planningOption()
{
    return vnOptionsGlobal::getBoolOption(OptionKey::PlanspielModus);
}

double income()
{
    return ModeFixture::activeCase()->getValue(kIncome).toDouble();
}

} // namespace

class PlanningTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_case;

    // A window with the case open under its name and the income 30000.
    void openCase(FenuTest::RecordingWindow& window)
    {
        m_case = m_dir.filePath(QStringLiteral("fall.tolm2017"));
        ModeFixture::activeCase()->setValue(kIncome, DatenTyp(30000.0));
        ModeFixture::activeCase()->ClearSichernNoetig();
        window.setFName(m_case);
    }

    // Switched on with the hint answered yes; the case then gets a what-if
    // entry.
    void switchOn(FenuTest::RecordingWindow& window, ScriptedUserInteraction& script)
    {
        script.answerDialog(answerHint(DialogButton::Yes));
        window.endPlanspielModus(nullptr, CommandId::PlanningOn);
        QVERIFY(window.isPlanspielModusActive());
        ModeFixture::activeCase()->setValue(kIncome, DatenTyp(45000.0));
    }

private slots:
    void init() { ModeFixture::startWith(); }
    void cleanup()
    {
        CaseStore::setSaveInterruptionForTests(nullptr);
        QFile::remove(PlanningMode::temporaryFile());
        ModeFixture::cleanUp();
    }

    // A program that ended in the mode (a crash, a kill) left its parked
    // case behind: the next start removes it, never that of a program that
    // still runs.
    void leftParkedCasesGoAtTheStart()
    {
        const qint64 pid = FenuTest::endedProcessId();
        QVERIFY(pid > 0);
        const QString folder = KVO_ApplicationDirectories::getWriteableHomeDir();
        const QString left = folder + QStringLiteral("TMPPSM_%1-%2-Planen").arg(pid).arg(vn_computerId());
        const QString running = folder + QStringLiteral("TMPPSM_1-%1-Planen").arg(vn_computerId());
        for (const QString& path : {left, running, PlanningMode::temporaryFile()}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        FenuTest::RecordingWindow window;
        QVERIFY(!QFile::exists(left));
        QVERIFY(QFile::exists(running));
        QVERIFY(QFile::exists(PlanningMode::temporaryFile()));
        QFile::remove(running);
    }

    void onParksCaseAndName()
    {
        FenuTest::RecordingWindow window;
        openCase(window);
        ScriptedUserInteraction script;
        switchOn(window, script);
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(planningOption());
        QVERIFY(window.getFName().isEmpty());
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("oldPlanspielFileName")).toQString(), m_case);
        QVERIFY(QFile::exists(PlanningMode::temporaryFile()));
        QVERIFY(PlanningMode::temporaryFile().contains(QString::number(QCoreApplication::applicationPid())));
        QVERIFY(window.mainWidgetFactory()->getCentralWidget()->isPlanspielmodusHinweisShown());
    }

    void declinedHintLeavesTheModeOff()
    {
        FenuTest::RecordingWindow window;
        openCase(window);
        ScriptedUserInteraction script;
        script.answerDialog(answerHint(DialogButton::No));
        window.endPlanspielModus(nullptr, CommandId::PlanningOn);
        QVERIFY(!window.isPlanspielModusActive());
        QVERIFY(!planningOption());
        QCOMPARE(window.getFName(), m_case);
        QVERIFY(!QFile::exists(PlanningMode::temporaryFile()));
    }

    // Switching off: discard reloads the parked case, keep leaves the
    // what-if entry; a closed box keeps the mode on.
    void off_data()
    {
        QTest::addColumn<int>("answer"); // position; -1 closes the box
        QTest::addColumn<bool>("stillOn");
        QTest::addColumn<double>("incomeAfter");
        QTest::newRow("discard") << 0 << false << 30000.0;
        QTest::newRow("keep") << 1 << false << 45000.0;
        QTest::newRow("box closed") << -1 << true << 45000.0;
    }
    void off()
    {
        QFETCH(int, answer);
        FenuTest::RecordingWindow window;
        openCase(window);
        ScriptedUserInteraction script;
        switchOn(window, script);
        script.answerChoice(answer);
        window.endPlanspielModus(nullptr, CommandId::PlanningOff);
        QCOMPARE(script.last().title, QStringLiteral("Planspielmodus beenden"));
        QTEST(bool(window.isPlanspielModusActive()), "stillOn");
        QTEST(income(), "incomeAfter");
        QFETCH(bool, stillOn);
        QCOMPARE(planningOption(), stillOn);
        QCOMPARE(window.getFName(), stillOn ? QString() : m_case);
        QCOMPARE(QFile::exists(PlanningMode::temporaryFile()), stillOn);
        QCOMPARE(window.mainWidgetFactory()->getCentralWidget()->isPlanspielmodusHinweisShown(), stillOn);
        if (answer == 1)
            QVERIFY(ModeFixture::activeCase()->SichernNoetig() != 0);
    }

    // A second "on" while on changes nothing: the parked name stays.
    void doubleOnKeepsTheParkedName()
    {
        FenuTest::RecordingWindow window;
        openCase(window);
        ScriptedUserInteraction script;
        switchOn(window, script);
        window.endPlanspielModus(nullptr, CommandId::PlanningOn);
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(planningOption());
        script.answerChoice(0);
        window.endPlanspielModus(nullptr, CommandId::PlanningOff);
        QCOMPARE(window.getFName(), m_case);
        QVERIFY(!planningOption());
    }

    // Without the parked case a discard must not leave the what-if data
    // under the case's name: the mode, the parked name and the file stay.
    void failedReloadKeepsTheMode_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("parked file gone") << true;
        QTest::newRow("parked file damaged") << false;
    }
    void failedReloadKeepsTheMode()
    {
        QFETCH(bool, removed);
        FenuTest::RecordingWindow window;
        openCase(window);
        ScriptedUserInteraction script;
        switchOn(window, script);
        QFile file(PlanningMode::temporaryFile());
        if (removed) {
            file.remove();
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("kein Fall");
            file.close();
        }
        script.answerChoice(0);
        window.endPlanspielModus(nullptr, CommandId::PlanningOff);
        QVERIFY(window.isPlanspielModusActive());
        QVERIFY(planningOption());
        QVERIFY(window.getFName().isEmpty());
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("oldPlanspielFileName")).toQString(), m_case);
        QCOMPARE(QFile::exists(PlanningMode::temporaryFile()), !removed);
        QCOMPARE(income(), 45000.0);
        QCOMPARE(script.last().kind, KvoServices::AskKind::Message);
    }

    void failedParkingLeavesTheModeOff()
    {
        FenuTest::RecordingWindow window;
        openCase(window);
        CaseStore::setSaveInterruptionForTests([](CaseStore::SaveStep) { return true; });
        ScriptedUserInteraction script;
        script.answerDialog(answerHint(DialogButton::Yes));
        window.endPlanspielModus(nullptr, CommandId::PlanningOn);
        QVERIFY(!window.isPlanspielModusActive());
        QVERIFY(!planningOption());
        QCOMPARE(window.getFName(), m_case);
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(script.last().kind, KvoServices::AskKind::Message);
    }

    // Functions that need the mode off ask first; "no" keeps everything.
    void checkAsksBeforeSwitchingOff_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stillOn");
        QTest::newRow("no") << int(DialogButton::No) << true;
        QTest::newRow("yes, discard") << int(DialogButton::Yes) << false;
    }
    void checkAsksBeforeSwitchingOff()
    {
        QFETCH(int, answer);
        FenuTest::RecordingWindow window;
        openCase(window);
        ScriptedUserInteraction script;
        switchOn(window, script);
        script.answerChoice(answer).answerChoice(0);
        QTEST(window.checkPlanspielModus(false), "stillOn");
        QTEST(bool(window.isPlanspielModusActive()), "stillOn");
        QCOMPARE(script.transcript().at(1).title, QStringLiteral("Planspielmodus aktiv"));
    }

    // The case opened from its file keeps the file's lock and stamp through
    // the planning mode and its end, whichever way it ends: another program
    // meets the lock, and a later change of the file by another program is
    // still noticed before this one saves over it.
    void theCaseKeepsItsLockAndStamp_data()
    {
        QTest::addColumn<int>("answer"); // position; -2: nothing entered, no question
        QTest::newRow("discard") << 0;
        QTest::newRow("keep") << 1;
        QTest::newRow("nothing entered") << -2;
    }
    void theCaseKeepsItsLockAndStamp()
    {
        QFETCH(int, answer);
        m_case = m_dir.filePath(QStringLiteral("offen.tolm2017"));
        ModeFixture::writeCase(m_case, PROGRAM_MODE::EST);
        FenuTest::RecordingWindow window;
        QCOMPARE(FenuTest::loadThroughGate(window, m_case, 0, false), 1);
        QVERIFY(LockFile::holds(m_case));
        const CaseFileStamp opened = window.fileStamp();
        QCOMPARE(opened.path, QFileInfo(m_case).absoluteFilePath());

        ScriptedUserInteraction script;
        script.answerDialog(answerHint(DialogButton::Yes));
        window.endPlanspielModus(nullptr, CommandId::PlanningOn);
        QVERIFY(window.isPlanspielModusActive());
        if (answer >= 0) {
            ModeFixture::activeCase()->setValue(kIncome, DatenTyp(45000.0));
            script.answerChoice(answer);
        } else {
            ModeFixture::activeCase()->ClearSichernNoetig();
        }
        window.endPlanspielModus(nullptr, CommandId::PlanningOff);
        QVERIFY(!window.isPlanspielModusActive());

        QCOMPARE(window.getFName(), m_case);
        QVERIFY(LockFile::holds(m_case));
        QVERIFY(QFile::exists(LockFile::lockFileName(m_case)));
        QCOMPARE(window.fileStamp().path, opened.path);
        QCOMPARE(window.fileStamp().digest, opened.digest);
        // Another program saves the case meanwhile: the save asks first.
        CaseFileFixture::CaseContents other;
        other.last = QStringLiteral("Anders");
        CaseFileFixture::writeCase(m_case, other);
        QVERIFY(window.caseFileChangedOnDisk());
    }

    void offWhileOffOnlyRefreshes()
    {
        FenuTest::RecordingWindow window;
        openCase(window);
        ScriptedUserInteraction script;
        QVERIFY(!window.checkPlanspielModus(false));
        QCOMPARE(window.endPlanspielModus(nullptr, CommandId::PlanningOff), 1);
        QVERIFY(script.transcript().isEmpty());
        QCOMPARE(window.getFName(), m_case);
    }
};

FENU_TEST_MAIN(PlanningTest)

#include "tst_planning.moc"
