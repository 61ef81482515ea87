// Reopening the last case: the offer of the next year's program, the case
// password before the load and what a failed load leaves behind.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "casefilefixture.h"
#include "recordingwindow.h"

#include "accounts/konten/eurstartassi.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/crypto/passworddigest.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/recent/recentprojectlist.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/navigation/vnnavinode.h"
#include "gui/navigation/vnnavitree.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/nextyearprogram.h"
#include "widgets/dialog/dialogbutton.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QTemporaryDir>

using CaseFileFixture::CaseContents;
using KvoServices::ScriptedUserInteraction;

namespace {

const QString kCheckOption = QStringLiteral("CheckForNextYearProg");

// The window as the program makes it.
class ProgramWindow : public FenuTest::RecordingWindow
{
public:
    ProgramWindow() : RecordingWindow(RunsAsTheProgram) {}
};

// Answers the next-year box: the answer's position (-1: closed) and the tick.
// An earlier year's file opens the takeover wizard instead, which is cancelled.
ScriptedUserInteraction::DialogStep answerNextYear(int answer, bool tick)
{
    return [answer, tick](QDialog& box) {
        auto* check = box.findChild<QCheckBox*>();
        if (!check)
            return int(QDialog::Rejected);
        check->setChecked(tick);
        return answer;
    };
}

QString lastProject()
{
    return FenuIni().getString(IniKey::LastProject);
}

} // namespace

class ReopenTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_program;
    QStringList m_launched;
    bool m_launchWorks = true;

    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // The next year's program, named by the ini file.
    void installNextYearProgram()
    {
        m_program = filePath(QStringLiteral("fenu2019"));
        QFile file(m_program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        FenuIni(QStringLiteral("Installation")).writeString(QStringLiteral("Program2019"), m_program);
    }

private slots:
    void init()
    {
        CaseFileFixture::startAfresh();
        FenuTest::startWith();
        KVO::Project::setAvailibleModi(PROGRAM_MODE::EST | PROGRAM_MODE::FREIBETRAG);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        GetGlobal()->SetfileDir(m_dir.path());
        m_launched.clear();
        m_launchWorks = true;
        NextYearProgram::setLauncherForTests([this](const QString& program, const QStringList& arguments) {
            m_launched = QStringList{program} + arguments;
            return m_launchWorks;
        });
    }

    void cleanup()
    {
        NextYearProgram::setLauncherForTests(nullptr);
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(filePath(name));
        FenuTest::resetGlobalState();
    }

    // Columns: the option, an empty path, the file's year, the program
    // installed, the answer (position, -1 closed), the tick, the start
    // working; then the box shown, the program started, the case opened here
    // and the option afterwards.
    void nextYearOffer_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("emptyPath");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("startWorks");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("openedHere");
        QTest::addColumn<int>("optionAfter");
        QTest::newRow("handed over") << 0 << false << 2017 << true << 0 << false << true << true << true << false << 0;
        QTest::newRow("opened here, ticked") << 0 << false << 2017 << true << 1 << true << true << true << false << true << 101;
        QTest::newRow("box closed") << 0 << false << 2017 << true << -1 << false << true << true << false << true << 0;
        QTest::newRow("not offered again") << 101 << false << 2017 << true << 0 << false << true << false << false << true << 101;
        QTest::newRow("not installed") << 0 << false << 2017 << false << 0 << false << true << false << false << true << 0;
        QTest::newRow("earlier year's file") << 0 << false << 2016 << true << 0 << false << true << false << false << false << 0;
        QTest::newRow("no last case") << 0 << true << 2017 << true << 0 << false << true << false << false << false << 0;
        QTest::newRow("start fails") << 0 << false << 2017 << true << 0 << true << false << true << true << true << 101;
    }
    void nextYearOffer()
    {
        QFETCH(int, option);
        QFETCH(bool, emptyPath);
        QFETCH(int, year);
        QFETCH(bool, installed);
        QFETCH(int, answer);
        QFETCH(bool, tick);
        QFETCH(bool, startWorks);
        if (installed)
            installNextYearProgram();
        vnOptionsGlobal::updateOptionData(DatenTyp(option), kCheckOption);
        const QString path = filePath(QStringLiteral("fall.tolm2017"));
        CaseContents contents;
        contents.year = year;
        contents.last = QStringLiteral("Zuletzt");
        CaseFileFixture::writeCase(path, contents);
        m_launchWorks = startWorks;
        FenuIni().writeString(IniKey::LastProject, QString());

        ProgramWindow window;
        ScriptedUserInteraction script;
        script.answerDialog(answerNextYear(answer, tick));
        window.reloadLastProject(emptyPath ? QString() : path);

        QFETCH(bool, offered);
        bool boxShown = false;
        for (const auto& entry : script.transcript())
            boxShown = boxShown || (entry.kind == KvoServices::AskKind::Choice && entry.title == QStringLiteral("Datei öffnen"));
        QCOMPARE(boxShown, offered);
        QFETCH(bool, started);
        const QStringList expected = started ? QStringList{m_program, path} : QStringList();
        QCOMPARE(m_launched, expected);
        QTEST(window.getFName() == path, "openedHere");
        QTEST(vnOptionsGlobal::getOptionData(kCheckOption).toInt(), "optionAfter");
    }

    // A refused password loads nothing and goes back to the mode selection.
    void refusedPassword()
    {
        const QString path = filePath(QStringLiteral("geschuetzt.tolm2017"));
        CaseContents contents;
        contents.digest = PasswordDigest::makeDigest(QStringLiteral("Geheim#1"));
        CaseFileFixture::writeCase(path, contents);
        ProgramWindow window;
        ScriptedUserInteraction script;
        script.answerText(QStringLiteral("falsch")).answerNothing().answerNothing().answerNothing();
        QCOMPARE(window.reloadLastProject(path), 0);
        QVERIFY(window.loads.isEmpty());
        QVERIFY(window.getFName().isEmpty());
        QVERIFY(vnOptionsGlobal::getOptionData(OptionKey::TempPasswort, OptionSection::Private).toQString().isEmpty());
    }

    // The last case reopened from the profit mode opens in its own mode: the
    // profit mode's page is gone, the navigation is the case's mode's.
    void reopenFromAnotherMode()
    {
        KVO::Project::setAvailibleModi(PROGRAM_MODE::EST | PROGRAM_MODE::EUE);
        const QString path = filePath(QStringLiteral("einkommensteuer.tolm2017"));
        CaseFileFixture::writeCase(path);
        ProgramWindow window;
        window.show();
        window.doAfterShowMainWindow();
        window.slotHandleModiSelection(PROGRAM_MODE::EUE, CommandId::NewCase, QString());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::EUE);
        window.openDialog(QStringLiteral("KONT[M]\\STAMM001[0]"));
        QVERIFY(GetFensterStack(1)->GetTop());
        ScriptedUserInteraction script;
        window.reloadLastProject(path);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::EST);
        QVERIFY(GetFensterStack(1)->topDlgPath().toUpper() != QStringLiteral("KONT[M]\\STAMM001[0]"));
        const vnNaviTreeBase_* tree = vn_getNaviTree();
        const vnNaviNode* first = tree && tree->getRoot() ? tree->getRoot()->getFirstChild() : nullptr;
        QVERIFY(first);
        QCOMPARE(first->getDlgPath(), QStringLiteral("UEBER[M]"));
    }

    // A file that does not load: the last case is remembered again; the
    // load's takeover mark is gone.
    void failedLoad()
    {
        const QString previous = filePath(QStringLiteral("vorher.tolm2017"));
        CaseFileFixture::writeCase(previous);
        FenuIni().writeString(IniKey::LastProject, previous);
        const QString broken = filePath(QStringLiteral("kaputt.tolm2017"));
        CaseFileFixture::writeBytes(broken, QByteArray("kein Fall"));

        ProgramWindow window;
        ScriptedUserInteraction script;
        QCOMPARE(window.reloadLastProject(broken), 0);
        QCOMPARE(lastProject(), previous);
        QCOMPARE(RecentProjectList::path(1), previous);
        QVERIFY(window.getFName() != broken);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::DueErzwingen, OptionSection::Private).toInt(), 0);
    }

    // A takeover into the profit determination whose case does not load
    // again keeps its mark; a failed reload then leaves the last-case entry
    // alone, and the open case never takes the takeover's temporary name.
    void failedReloadAfterTakeover()
    {
        KVO::Project::setAvailibleModi(PROGRAM_MODE::EST | PROGRAM_MODE::EUE);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        vn_setEurStartAssi([](int, const QString&, QWidget*) {
            GetSteuerPtr(ProjektIndex::activeIndex())->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"),
                                                                DatenTyp(QStringLiteral("Neu")));
            return 1;
        });
        const QString broken = filePath(QStringLiteral("kaputt.tolm2017"));
        CaseFileFixture::writeBytes(broken, QByteArray("kein Fall"));
        ProgramWindow window;
        // The save writes nothing, so the takeover's case does not load again.
        window.realSaves = false;
        ScriptedUserInteraction script;
        QCOMPARE(window.doAfterDueLoad(1, PROGRAM_MODE::EUE, PROGRAM_MODE::EST, QString()), 1);
        vn_setEurStartAssi(nullptr);
        const QString temporary = lastProject();
        QVERIFY(temporary.contains(QLatin1String("eurtmp")));

        // The taken-over case is not saved now.
        script.answerChoice(KVO::DialogButton::Discard);
        QCOMPARE(window.reloadLastProject(broken), 0);
        QCOMPARE(lastProject(), temporary);
        QCOMPARE(window.getFName(), QString());
    }
};

FENU_TEST_MAIN(ReopenTest)

#include "tst_reopen.moc"
