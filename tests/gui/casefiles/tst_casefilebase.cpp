// The case-file services of the main-window bases: lock files, the
// recent-project list and menu, the password questions, the messages of load
// and save results and the auto-save.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "casefilefixture.h"

#include "core/global/globalinst.h"
#include "core/case/casefileerror.h"
#include "core/case/casepassword.h"
#include "core/case/casestore.h"
#include "core/case/lockfile.h"
#include "core/case/steuer.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/crypto/passworddigest.h"
#include "core/global/coreglobals.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/recent/recentprojectlist.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vnpassword.h"
#include "gui/cases/kvorestorebackupassistent.h"
#include "gui/mainwindow/autosave.h"
#include "gui/mainwindow/vnsteuermainwindow.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QStatusBar>
#include <QFile>
#include <QLockFile>
#include <QMenu>
#include <QSysInfo>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

using KvoServices::AskKind;
using KvoServices::ScriptedUserInteraction;

namespace {

const QString kPassword = QStringLiteral("Lohnsteuer#2017");

// A process id that no process has now.
qint64 unusedProcessId()
{
    qint64 pid = 4000000;
    while (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
        --pid;
    return pid;
}

// A window that answers the auto-save clock's tick with the save, as the
// program's window does.
class AutoSavingWindow : public vnSteuerMainWindow
{
public:
    AutoSavingWindow() : vnSteuerMainWindow(nullptr, Qt::WindowFlags()) {}

    int dispatch(vnEvent* evt) override
    {
        if (evt->message() == 275) {
            timerWords.append(evt->wParam());
            AutoSave::autoSave(this, 0);
        }
        return vnSteuerMainWindow::dispatch(evt);
    }

    QList<quint32> timerWords;
};

} // namespace

class CaseFileBaseTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_digest;
    std::unique_ptr<vnSteuerMainWindow> m_window;

    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        m_digest = PasswordDigest::makeDigest(kPassword);
    }

    void init()
    {
        CaseFileFixture::startAfresh();
        LockFile::cleanUpLockFile();
        m_window = std::make_unique<vnSteuerMainWindow>(nullptr, Qt::WindowFlags());
    }

    void cleanup()
    {
        m_window.reset();
        LockFile::cleanUpLockFile();
    }

    void lockFileBesideTheCase()
    {
        const QString casePath = filePath(QStringLiteral("fall.tolm2017"));
        const QString lockPath = casePath + QStringLiteral(".lck");
        QVERIFY(LockFile::lockFile(casePath));
        QVERIFY(QFile::exists(lockPath));
        QCOMPARE(LockFile::lockedPath(), casePath);
        // Our own lock never stops our own save.
        QVERIFY(!LockFile::isLocked(casePath));

        // Locking another file gives up the first lock.
        const QString otherPath = filePath(QStringLiteral("andere.tolm2017"));
        QVERIFY(LockFile::lockFile(otherPath));
        QVERIFY(!QFile::exists(lockPath));
        LockFile::cleanUpLockFile();
        QVERIFY(!QFile::exists(otherPath + QStringLiteral(".lck")));
        QVERIFY(LockFile::lockedPath().isEmpty());
    }

    void lockFilesOfOthers_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<bool>("locked");
        QTest::newRow("running program") << "running" << true;
        QTest::newRow("program that ended") << "ended" << false;
        QTest::newRow("unreadable lock file") << "garbage" << true;
        QTest::newRow("no lock file") << "none" << false;
    }

    void lockFilesOfOthers()
    {
        QFETCH(QString, holder);
        QFETCH(bool, locked);
        const QString casePath = filePath(QStringLiteral("gesperrt.tolm2017"));
        const QString lockPath = casePath + QStringLiteral(".lck");
        QLockFile other(lockPath);
        if (holder == QLatin1String("running"))
            QVERIFY(other.tryLock(0));
        else if (holder == QLatin1String("ended"))
            CaseFileFixture::writeBytes(lockPath, QStringLiteral("%1\n%2\n%3\n")
                                    .arg(unusedProcessId())
                                    .arg(QCoreApplication::applicationName(), QSysInfo::machineHostName())
                                    .toUtf8());
        else if (holder == QLatin1String("garbage"))
            CaseFileFixture::writeBytes(lockPath, "gesperrt von Hand\n");

        QCOMPARE(LockFile::isLocked(casePath), locked);
        QCOMPARE(LockFile::lockFile(casePath), !locked);
        // A stale lock file is gone; a held one stays with its holder.
        QCOMPARE(QFile::exists(lockPath), true);
        LockFile::cleanUpLockFile();
        QCOMPARE(QFile::exists(lockPath), locked);
        if (other.isLocked())
            other.unlock();
        QFile::remove(lockPath);
    }

    void recentListKeepsTheLatestFirst()
    {
        QStringList files;
        for (int i = 0; i < RecentProjectList::kMaxEntries + 2; ++i)
            files.append(filePath(QStringLiteral("fall%1.tolm2017").arg(i)));
        for (const QString& file : files)
            QCOMPARE(m_window->updateLastProject(file), 1);
        QCOMPARE(RecentProjectList::count(), RecentProjectList::kMaxEntries);
        QCOMPARE(RecentProjectList::path(1), files.last());
        QVERIFY(!RecentProjectList::paths().contains(files.first()));

        // Opening a listed file again moves it up instead of doubling it.
        const QString again = files.at(5);
        m_window->updateLastProject(QDir(m_dir.path()).filePath(QStringLiteral("./fall5.tolm2017")));
        QCOMPARE(RecentProjectList::count(), RecentProjectList::kMaxEntries);
        QCOMPARE(RecentProjectList::path(1), again);
        QCOMPARE(RecentProjectList::path(2), files.last());
        QCOMPARE(FenuIni().getString(IniKey::LastProject), again);
        QCOMPARE(m_window->updateLastProject(QString()), 0);
        QCOMPARE(RecentProjectList::count(), RecentProjectList::kMaxEntries);

        // The list is kept for the next run.
        vnOptionsGlobal::releaseStore();
        QCOMPARE(RecentProjectList::path(1), again);
        QCOMPARE(RecentProjectList::count(), RecentProjectList::kMaxEntries);
    }

    void recentMenuPostsItsEntries()
    {
        // A name that would set the case's name if it were read as a macro.
        const QString first = filePath(QStringLiteral("x$VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,Mallory))<b>k</b>.tolm2017"));
        const QString second = filePath(QStringLiteral("Meier & Co.tolm2017"));
        m_window->updateLastProject(first);
        m_window->updateLastProject(second);
        const QList<QAction*> actions = m_window->lastProjectMenu()->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(second).replace(
                                                                     QLatin1Char('&'), QLatin1String("&&")));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("&2 ") + QDir::toNativeSeparators(first));

        vnCommandEvt entry(m_window.get(), CommandId::RecentProjectFirst + 1);
        QCOMPARE(m_window->MenuLastProject_Index(&entry), 2);
        vnCommandEvt beyond(m_window.get(), CommandId::RecentProjectFirst + 2);
        QCOMPARE(m_window->MenuLastProject_Index(&beyond), 0);

        // An entry whose file is gone is reported, named as written, and
        // leaves the list; the open case is untouched.
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        steuer->ClearSichernNoetig();
        ScriptedUserInteraction script;
        QVERIFY(!m_window->MenuLastProject_FileCheck(2));
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        QVERIFY(script.last().text.contains(QStringLiteral("wurde nicht gefunden")));
        QVERIFY2(script.last().text.contains(QDir::toNativeSeparators(first).toHtmlEscaped()),
                 qPrintable(script.last().text));
        QVERIFY(steuer->getValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name")).toQString().isEmpty());
        QCOMPARE(steuer->SichernNoetig(), 0);
        QCOMPARE(RecentProjectList::paths(), QStringList{second});
        QCOMPARE(m_window->lastProjectMenu()->actions().size(), 1);

        // The entry of the open case opens nothing and says that it is open.
        QFile open(second);
        QVERIFY(open.open(QIODevice::WriteOnly));
        open.close();
        m_window->setFName(second);
        script.clearTranscript();
        QVERIFY(!m_window->MenuLastProject_FileCheck(1));
        QVERIFY(script.transcript().isEmpty());
        QCOMPARE(m_window->statusBar()->currentMessage(),
                 QStringLiteral("Der Fall \"Meier & Co.tolm2017\" ist bereits geöffnet."));
        m_window->setFName(QString());

        // A sample case shows its title, not its file's name.
        m_window->updateLastProject(filePath(QStringLiteral("konfigurator_ledig.conf2017")));
        QCOMPARE(m_window->lastProjectMenu()->actions().at(0)->text(), QStringLiteral("&1 Musterfall: Ledig, Arbeitnehmerin"));
    }

    void passwordQuestion_data()
    {
        QTest::addColumn<bool>("protectedCase");
        QTest::addColumn<QStringList>("answers"); // a null entry cancels
        QTest::addColumn<QString>("master");       // digest of the master password setting
        QTest::addColumn<bool>("installation");    // the setting is in the installation's ini, not the user's
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("questions");
        const QStringList right{kPassword};
        QTest::newRow("no password") << false << QStringList() << QString() << true << int(PasswordNotNeeded) << 0;
        QTest::newRow("right") << true << right << QString() << true << int(PasswordAccepted) << 1;
        QTest::newRow("wrong, then right") << true << QStringList{QStringLiteral("falsch"), kPassword} << QString()
                                           << true << int(PasswordAccepted) << 2;
        QTest::newRow("cancelled") << true << QStringList{QString()} << QString() << true << int(PasswordCancelled)
                                   << 1;
        QTest::newRow("wrong three times")
            << true << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")} << QString() << true
            << int(PasswordWrong) << 4;
        const QString master = PasswordDigest::makeDigest(QStringLiteral("Hauptschluessel"));
        QTest::newRow("master password") << true << QStringList{QStringLiteral("Hauptschluessel"), QString()}
                                         << master << true << int(PasswordAccepted) << 1;
        // A user cannot give themself the master password in their own file.
        QTest::newRow("master password in the user's ini")
            << true << QStringList{QStringLiteral("Hauptschluessel"), QString()} << master << false
            << int(PasswordCancelled) << 2;
    }

    void passwordQuestion()
    {
        QFETCH(bool, protectedCase);
        QFETCH(QStringList, answers);
        QFETCH(QString, master);
        QFETCH(bool, installation);
        QFETCH(int, status);
        QFETCH(int, questions);
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        if (protectedCase)
            steuer->setProperty(CasePassword::kDigestProperty, DatenTyp(m_digest));
        const QString installationIni = filePath(QStringLiteral("installation.ini"));
        QFile::remove(installationIni);
        FenuIni::setSystemIniPathForTests(installationIni);
        if (!master.isEmpty() && installation)
            FenuIni(FenuIni::getDefaultMainSection(), FenuIni::systemIniPath())
                .writeString(QStringLiteral("MasterPasswortDigest"), master);
        else if (!master.isEmpty())
            FenuIni().writeString(QStringLiteral("MasterPasswortDigest"), master);
        ScriptedUserInteraction script;
        CaseFileFixture::answerInOrder(script, answers);
        QCOMPARE(askPassword(m_window.get(), filePath(QStringLiteral("Muster.tolm2017"))), status);
        QCOMPARE(script.transcript().size(), questions);
        if (questions > 0) {
            QCOMPARE(script.transcript().first().kind, AskKind::Password);
            QVERIFY(script.transcript().first().text.contains(QStringLiteral("\"Muster\"")));
        }
        if (status == PasswordWrong)
            QCOMPARE(script.last().text, QStringLiteral("Das Passwort ist falsch. Die Datei wird nicht geöffnet.<br>Datei: ")
                                             + filePath(QStringLiteral("Muster.tolm2017")));
    }

    void passwordOfAFileNotLoadedYet()
    {
        // The question before a load checks the file's digest, not the open case's.
        GetSteuerPtr(ProjektIndex::activeIndex())->setProperty(CasePassword::kDigestProperty,
                                                              DatenTyp(PasswordDigest::makeDigest(QStringLiteral("x"))));
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(m_digest), OptionKey::TempPasswort,
                                                       OptionSection::Private);
        ScriptedUserInteraction script;
        script.answerText(kPassword);
        QCOMPARE(askPassword(m_window.get(), QString()), int(PasswordAccepted));
        CasePassword::clearQueryState();
        QVERIFY(CasePassword::vettedDigest().isEmpty());
        QVERIFY(!CasePassword::wasQueryPassed());
    }

    void newPasswordIsKeptAsDigest_data()
    {
        QTest::addColumn<QStringList>("answers"); // a null entry cancels
        QTest::addColumn<bool>("protectedAfter");
        QTest::addColumn<int>("errors");
        QTest::newRow("twice the same") << QStringList{kPassword, kPassword} << true << 0;
        // The null entry after the mismatch closes its error box.
        QTest::newRow("mismatch, then the same")
            << QStringList{kPassword, QStringLiteral("anders"), QString(), kPassword, kPassword} << true << 1;
        QTest::newRow("cancelled") << QStringList{QString()} << false << 0;
        QTest::newRow("repetition cancelled") << QStringList{kPassword, QString()} << false << 0;
    }

    void newPasswordIsKeptAsDigest()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, protectedAfter);
        QFETCH(int, errors);
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        steuer->setProperty(CasePassword::kProtectionProperty, DatenTyp(CasePassword::kProtectionOn));
        ScriptedUserInteraction script;
        CaseFileFixture::answerInOrder(script, answers);
        setPassword(m_window.get());
        QCOMPARE(script.pendingAnswers(), 0);
        int shownErrors = 0;
        for (const auto& entry : script.transcript())
            shownErrors += entry.title == QLatin1String("Fehler") ? 1 : 0;
        QCOMPARE(shownErrors, errors);
        const QString digest = CasePassword::digestOf(steuer);
        QCOMPARE(!digest.isEmpty(), protectedAfter);
        QCOMPARE(steuer->property(CasePassword::kProtectionProperty).toQString() == CasePassword::kProtectionOn,
                 protectedAfter);
        if (protectedAfter) {
            QVERIFY(digest != kPassword && !digest.contains(kPassword));
            QVERIFY(CasePassword::matches(digest, kPassword));
        }

        // A case that has its password is not asked again.
        ScriptedUserInteraction again;
        setPassword(m_window.get());
        QCOMPARE(again.transcript().size(), 0);
    }

    void ioErrorMessages_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title"); // empty: nothing is shown
        QTest::addColumn<int>("answer");
        QTest::newRow("success") << 0 << QString() << 0;
        QTest::newRow("newer version, tolerated") << int(CaseFileNewerVersion) << "Hinweis" << 0;
        QTest::newRow("declined") << int(CaseFileDeclined) << QString() << int(CaseFileDeclined);
        QTest::newRow("other mode") << int(CaseFileOtherMode) << "Fehler" << int(CaseFileOtherMode);
        QTest::newRow("damaged") << int(CaseFileDamaged) << "Fehler" << int(CaseFileDamaged);
        QTest::newRow("write failed") << int(CaseFileWriteFailed) << "Fehler" << int(CaseFileWriteFailed);
        QTest::newRow("unknown code") << -999 << "Fehler" << -999;
    }

    void ioErrorMessages()
    {
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(int, answer);
        ScriptedUserInteraction script;
        QCOMPARE(m_window->showIoError(code), answer);
        QCOMPARE(script.transcript().size(), title.isEmpty() ? 0 : 1);
        if (title.isEmpty())
            return;
        QCOMPARE(script.last().title, title);
        const QString expected = CaseFileErrors::message(code);
        QVERIFY(script.last().text.startsWith(expected.isEmpty() ? QStringLiteral("Die Datei konnte nicht") : expected));
    }

    void fileTypesOfTheModes_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("description");
        QTest::newRow("income tax") << quint32(PROGRAM_MODE::EST) << ".tolm2017"
                                    << "ESt 2017";
        QTest::newRow("second edition's income tax") << quint32(PROGRAM_MODE::EST_KORVENNA) << ".tolm2017"
                                                     << "ESt 2017";
        QTest::newRow("VAT") << quint32(PROGRAM_MODE::UST) << ".umsatz2017"
                             << "USt 2017";
        QTest::newRow("trade tax") << quint32(PROGRAM_MODE::GEWST) << ".gewerbe2017"
                                   << "GewSt 2017";
        QTest::newRow("profit") << quint32(PROGRAM_MODE::EUE) << ".eur2017"
                                << "EÜR 2017";
        QTest::newRow("logbook") << quint32(PROGRAM_MODE::FAHRTENBUCH) << ".fabu2017"
                                 << "Fahrtenbuch 2017";
    }

    void fileTypesOfTheModes()
    {
        QFETCH(quint32, mode);
        QFETCH(QString, extension);
        QFETCH(QString, description);
        const PROGRAM_MODE programMode = PROGRAM_MODE(mode);
        QCOMPARE(vnCommonApplication::getCurrentFileExtensionWithPoint(&programMode), extension);
        QCOMPARE(vnCommonApplication::getCurrentFileModiShortFileDescription(programMode), description);
        QCOMPARE(vnCommonApplication::getCurrentFileModiShortFileDescription(QStringLiteral("Muster, Max"), programMode),
                 QStringLiteral("Muster, Max - ") + description);
    }

    // The file dialog of a takeover offers the mode's files of last year
    // first; opening offers this year's.
    void fileDialogFilters_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("filter");
        QTest::newRow("open, income tax") << quint32(PROGRAM_MODE::EST) << 1
                                          << "Falldateien (*.tolm2017);;Alle Dateien (*)";
        QTest::newRow("takeover, income tax")
            << quint32(PROGRAM_MODE::EST) << 2
            << "ESt-Dateien 2016 (*.tolm2016);;ESt-Dateien 2017 (*.tolm2017);;Alle Dateien (*)";
        QTest::newRow("takeover, VAT")
            << quint32(PROGRAM_MODE::UST) << 2
            << "USt-Dateien 2016 (*.umsatz2016);;USt-Dateien 2017 (*.umsatz2017);;Alle Dateien (*)";
        QTest::newRow("takeover, profit")
            << quint32(PROGRAM_MODE::EUE) << 2
            << "EÜR-Dateien 2016 (*.eur2016);;EÜR-Dateien 2017 (*.eur2017);;Alle Dateien (*)";
    }
    void fileDialogFilters()
    {
        QFETCH(quint32, mode);
        QFETCH(int, kind);
        KVO::Project::setCurrentModi(mode);
        ScriptedUserInteraction script;
        QString path;
        QVERIFY(!m_window->fOpenForm(path, kind));
        QCOMPARE(script.last().kind, AskKind::OpenFile);
        QTEST(script.last().filter, "filter");
        KVO::Project::reset();
    }

    // The folder of a case opened is where "Speichern unter" proposes the
    // next; the folder of a takeover's source is not.
    void openedFolderIsProposed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("a case opened") << 1;
        QTest::newRow("a takeover's source") << 2;
    }

    void openedFolderIsProposed()
    {
        QFETCH(int, kind);
        const QString before = GetGlobal()->getDefaultFileDir();
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath(QStringLiteral("vorjahr.tolm2016"));
        ScriptedUserInteraction script;
        script.answerFiles({source});
        QString path;
        QVERIFY(m_window->fOpenForm(path, kind));
        QCOMPARE(path, source);
        QCOMPARE(QDir(GetGlobal()->getDefaultFileDir()) == QDir(elsewhere.path()), kind == 1);
        if (kind == 2)
            QCOMPARE(GetGlobal()->getDefaultFileDir(), before);
        GetGlobal()->SetfileDir(QString());
    }

    void autoSaveWritesItsOwnFile()
    {
        const QString casePath = filePath(QStringLiteral("offen.tolm2017"));
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Muster"));
        QCOMPARE(vn_sichernDB(casePath, ProjektIndex::activeIndex()), int(CaseFileOk));
        const QByteArray saved = CaseFileFixture::contentsOf(casePath);
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Geändert"));

        AutoSavingWindow window;
        AutoSave::initAutoSave(CommandId::AutoSaveDue);
        AutoSave::autoSaveTime(QTime(0, 5));
        AutoSave::autoSave(&window, -1);
        QVERIFY(AutoSave::isClockRunning());
        // Nothing is due between the clock's ticks.
        AutoSave::autoSave(&window, 0);
        QVERIFY(!QFile::exists(AutoSave::getAutoSaveName()));

        // The tick comes to the window as the timer message with the command.
        AutoSave::tick();
        QCOMPARE(window.timerWords, QList<quint32>{CommandId::AutoSaveDue});
        QVERIFY(QFile::exists(AutoSave::getAutoSaveName()));
        QVERIFY(!AutoSave::getAutoSaveName().startsWith(m_dir.path()));
        QCOMPARE(CaseFileFixture::contentsOf(casePath), saved);
        QVERIFY(AutoSave::isClockRunning());

        AutoSave::cleanUpAutoSave();
        QVERIFY(!QFile::exists(AutoSave::getAutoSaveName()));
        QVERIFY(!AutoSave::isClockRunning());
    }

    // The copies left behind are listed (this run's own auto-save and files
    // that are no case are not); the one chosen is written under a new
    // name, never over the open case.
    void backupCopiesAreRestoredUnderANewName()
    {
        const QString extension = QFileInfo(AutoSave::getAutoSaveName()).suffix();
        const QString autoSaveFolder = QFileInfo(AutoSave::getAutoSaveName()).absolutePath();
        const QString leftBehind = QDir(autoSaveFolder).filePath(QStringLiteral("autosave-1.") + extension);
        CaseFileFixture::writeCase(leftBehind, {PROGRAM_MODE::EST, 2017, QStringLiteral("Max"), QStringLiteral("Absturz"), QString()});
        CaseFileFixture::writeCase(AutoSave::getAutoSaveName());
        CaseFileFixture::writeBytes(QDir(autoSaveFolder).filePath(QStringLiteral("notiz.txt")), "keine Falldatei");
        const QString backup = QDir(vnTolmCloudUtils::cloudBackupFileDirectory(true)).filePath(QStringLiteral("7.") + extension);
        CaseFileFixture::writeCase(backup, {PROGRAM_MODE::EST, 2017, QStringLiteral("Erika"), QStringLiteral("Wolke"), QString()});
        QFile aged(backup);
        QVERIFY(aged.open(QIODevice::ReadWrite));
        QVERIFY(aged.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        aged.close();

        const QList<BackupCopy> copies = BackupCopy::find();
        QCOMPARE(copies.size(), 2);
        QCOMPARE(copies.at(0).path, leftBehind);
        QCOMPARE(copies.at(0).caseName, QStringLiteral("Max Absturz"));
        QCOMPARE(copies.at(1).kind, BackupCopy::CloudBackup);

        const QString open = filePath(QStringLiteral("geoeffnet.") + extension);
        const QString restored = filePath(QStringLiteral("zurück.") + extension);
        ScriptedUserInteraction script;
        script.answerDialog([](QDialog&) { return int(QDialog::Accepted); }).answerFiles({open});
        QString path = open;
        QCOMPARE(kvoRestoreBackupAssistent::start(nullptr, 999999, path), 0);
        QVERIFY(script.last().text.contains(QStringLiteral("nie über den geöffneten Fall")));
        QVERIFY(!QFile::exists(open));

        script.answerDialog([](QDialog&) { return int(QDialog::Accepted); }).answerFiles({filePath(QStringLiteral("zurück"))});
        QCOMPARE(kvoRestoreBackupAssistent::start(nullptr, 999999, path), 1);
        QCOMPARE(path, restored);
        QCOMPARE(CaseFileFixture::lastNameIn(restored), QStringLiteral("Absturz"));
        QVERIFY(QFile::exists(leftBehind));
        QVERIFY(FenuTest::isPrivateFile(restored));
        QFile::remove(leftBehind);
        QFile::remove(AutoSave::getAutoSaveName());
        QFile::remove(backup);
    }
};

FENU_TEST_MAIN(CaseFileBaseTest)
#include "tst_casefilebase.moc"
