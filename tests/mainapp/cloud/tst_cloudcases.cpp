/*
 * Runs the main window's cloud commands against a real folder-based storage in a temporary
 * directory and checks files, locks, recent lists, options and messages afterwards. Before a test
 * a fresh store with one account is set up, the shared access manager is logged in to it and a
 * recording window is made. A test then puts a case into the store, issues a command as text or
 * calls the window's method, and compares the state on both sides: the local copy and what the
 * storage lists. User questions are answered by a script that must exist before the command runs.
 * Mode selections are recorded, not carried out, so a case handed over is never really opened
 * here. Two tests replace the storage by a scripted backend to force particular answers or none.
 */
#include "casefilefixture.h"
#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"
#include "scriptedcloudbackend.h"

#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "core/case/casehandover.h"
#include "core/case/projektindex.h"
#include "core/case/casefileerror.h"
#include "core/case/hortelprojectinfo.h"
#include "core/cloud/foldercloudstorage.h"
#include "core/cloud/onlinestorefolder.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptiongroup.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/recent/kvodateixml.h"
#include "core/recent/recentprojectlist.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/fenucloud.h"
#include "widgets/dialog/kvodialog.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using KvoServices::ScriptedUserInteraction;
using Error = vnCloudAccessError;

namespace {

// The client name tells installations apart, not users: both names work on the same store and with
// the same account. A lock taken as client-b is therefore foreign to the manager, which runs as
// client-a, although the user is the same.
const QString ClientA = QStringLiteral("client-a");
const QString ClientB = QStringLiteral("client-b");
// The number in modi(...) arrives as the program mode of the selection, which is why the tests
// expect recorded entries beginning with "1 ".
const QString OpenFile = QStringLiteral("backstage.tolmcloud.modi(1).openfile");

// The main window with the mode selection and the take-over start recorded.
class CloudWindow : public FenuTest::RecordingWindow
{
public:
    // One entry per selection, in call order, as "mode command" with both numbers in decimal.
    // Tests compare the whole list, so an additional or reordered selection fails them too.
    QStringList selections;

    // Does not call the base class, so the selection ends here: no case is loaded and the window's
    // file name stays as it was. Tests that need an open case set the name themselves.
    void slotHandleModiSelection(PROGRAM_MODE mode, ulong command, QString) override
    {
        selections << QStringLiteral("%1 %2").arg(ulong(mode)).arg(command);
    }

    // The second way into the mode selection. It leads to the same list, so a test need not know
    // which of the two the code under test used; the passage itself is not recorded.
    void handleModeSelection(const CasePassage&, PROGRAM_MODE mode, ulong command) override
    {
        slotHandleModiSelection(mode, command, QString());
    }
};

QByteArray readFile(const QString& path)
{
    // A file that cannot be opened reads the same as an empty one. A comparison of two results
    // means something only after the existence of the files has been checked, as closeCloudFile
    // does.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

kvoDateiXmlEntry registryEntryOf(const QString& path)
{
    // The registry is keyed by a hash of the path, so the path must be spelled as the code under
    // test spells it. For a path without an entry the result reports isValid() as false and a
    // cloud file id of 0.
    return kvoDateiXml::instance().getEntryByFilepathHash(kvoDateiXmlEntry::filePathHash(path));
}

bool anyTextContains(const ScriptedUserInteraction& script, const QString& part)
{
    // Looks through the whole transcript, because the wanted message need not be the last one, for
    // example when closing both reports the kept copy and logs out.
    for (const auto& entry : script.transcript()) {
        if (entry.text.contains(part))
            return true;
    }
    return false;
}

// Answers the time-out question with the button.
ScriptedUserInteraction::DialogStep press(KVO::DialogButton::ButtonType button)
{
    // The button is captured by value because the step runs later, when the dialog appears. The
    // cast requires a KVO::Dialog that has this button. Accepted is returned for Yes and No alike,
    // so only the click tells the two answers apart.
    return [button](QDialog& dialog) {
        static_cast<KVO::Dialog&>(dialog).button(button)->click();
        return int(QDialog::Accepted);
    };
}

} // namespace

// Qt Test uses one object for all tests and calls init before and cleanup after each data row, so
// rows share no window, account or store. A slot whose name ends in _data supplies the rows for
// the slot without that ending.
class CloudCasesTest : public QObject
{
    Q_OBJECT

private:
    // Holds the store and the tests' local cases. cleanup leaves it alone; the directory goes when
    // the next init replaces it or the test object ends.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CloudWindow> m_window;
    // The account as the store created it. Its id is needed where a test acts past the access
    // manager, such as locking from the other computer or scripting a login answer.
    CloudAccount m_anna;

    // Fetched anew at each use instead of being kept, since cleanup releases the instance and a
    // stored pointer would dangle in the next test.
    vnCloudAccessManager* cloud() const { return vnCloudAccessManager::getInstance(); }
    QString storeRoot() const { return m_dir->filePath(QStringLiteral("store")); }
    QString cloudFolder() const { return vnTolmCloudUtils::cloudFileDirectory(true); }
    // The result has forward slashes, while the window keeps the native form after an open.
    // Comparisons with the window's file name or the handed-over file convert it with
    // toNativeSeparators first.
    QString copyOf(const cloudFile& file) const { return QDir(cloudFolder()).filePath(file.fileName()); }

    // A case in the storage as anna saved it from this computer; with
    // content false it is stored without content yet.
    cloudFile storedCase(const QString& name, bool content = true)
    {
        // The source file lies in the temporary directory and not in the cloud folder. After this
        // call there is no local copy yet, so a copy found later was put there by the command
        // under test.
        const QString local = m_dir->filePath(name + QStringLiteral(".tolm2017"));
        CaseFileFixture::writeCase(local);
        int id = -1;
        // getFileId fills in the id before upload uses it. With content false the upload is
        // skipped by the short circuit, which leaves an entry that has an id but no content. If a
        // step fails, the caller gets a default cloudFile, not a test failure.
        if (!cloud()->getFileId(id, local, QStringLiteral("EST"), true).isOk()
            || (content && !cloud()->upload(id, local).isOk()))
            return cloudFile();
        return listed(id);
    }

    cloudFile listed(int id)
    {
        // Asks for the list at each call, so lock state and existence are those after the command.
        // An error of the request is not reported: a failed request and a missing file both end in
        // the default cloudFile, whose isValid() is false. Tests that must tell them apart check
        // loadFileList themselves.
        QList<cloudFile> files;
        cloud()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles);
        for (const cloudFile& file : files) {
            if (file.id == id)
                return file;
        }
        return cloudFile();
    }

    void chooseInOpenDialog(const cloudFile& file)
    {
        // The open command takes its file from this window property, so no dialog has to be shown.
        // The command clears the property, therefore it must be set again before another command
        // that needs a file.
        m_window->setProperty("CloudFileFromOpenDialog", QVariant::fromValue(file));
    }

    // The stored case opened here through the open dialog's command.
    cloudFile openedCase(const QString& name)
    {
        // Since the selection is only recorded, the window would still have no file after the
        // command. Setting the name by hand gives the state that loading the copy would leave: the
        // case is locked for client-a, the copy and its companion are in the cloud folder, and the
        // window names the copy.
        const cloudFile file = storedCase(name);
        chooseInOpenDialog(file);
        m_window->tolmcloudAction(OpenFile);
        m_window->setFName(QDir::toNativeSeparators(copyOf(file)));
        return file;
    }

    // The second installation sharing the storage.
    OnlineStoreFolder otherComputer() const { return OnlineStoreFolder(storeRoot(), ClientB); }

private slots:
    void init()
    {
        // The order matters: the store needs the directory, the login needs both the account and
        // the backend, and the window comes last so that it starts with a user logged in.
        ModeFixture::startWith();
        m_dir = std::make_unique<QTemporaryDir>();
        // The account is created directly in the store, before the manager has a backend. Root and
        // client name must match those given to the backend below, or the login would look in
        // another store.
        const CloudResult created = OnlineStoreFolder(storeRoot(), ClientA)
                                        .createAccount(QStringLiteral("anna"), QStringLiteral("geheim1"));
        QVERIFY(created.error.isOk());
        m_anna = created.account;
        cloud()->setBackend(std::make_unique<FolderCloudStorage>(storeRoot(), ClientA));
        QVERIFY(cloud()->login(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        m_window = std::make_unique<CloudWindow>();
    }

    void cleanup()
    {
        // The window goes first, while the manager its commands work with still exists.
        m_window.reset();
        vnCloudAccessManager::releaseInstance();
        // These folders are not taken from m_dir and so outlive it. Each fresh store gives out ids
        // from 1 again and copies are named after ids, so a copy left behind would be taken for
        // that of the next test's case.
        QDir(vnTolmCloudUtils::cloudFileDirectory(false)).removeRecursively();
        QDir(vnTolmCloudUtils::cloudBackupFileDirectory(false)).removeRecursively();
        QDir(vnTolmCloudUtils::cloudDueFileDirectory(false)).removeRecursively();
        ModeFixture::cleanUp();
    }

    // openfile downloads the chosen case, locks it for this computer, writes
    // its companion and hands the copy to the mode selection.
    void openFileDownloadsLocksAndOpens()
    {
        const cloudFile file = storedCase(QStringLiteral("Erklärung"));
        chooseInOpenDialog(file);
        ScriptedUserInteraction script;
        // Read before the command, because the check below is that the entry did not change,
        // whatever it holds.
        const QString lastBefore = FenuIni().getString(IniKey::LastProject, QString());
        m_window->tolmcloudAction(OpenFile);
        // No question is expected, as nobody else holds the lock.
        QVERIFY(script.transcript().isEmpty());
        QCOMPARE(m_window->selections, QStringList{QStringLiteral("1 %1").arg(CommandId::ReopenLastCase)});
        QVERIFY(QFileInfo::exists(copyOf(file)));
        // The companion beside the copy is what ties it to the stored case; the next check reads
        // the case's name back from it.
        QVERIFY(vnTolmCloudUtils::isTolmCloudFall(copyOf(file)));
        QCOMPARE(cloudFile::fromAccFile(copyOf(file)).name, QStringLiteral("Erklärung"));
        QVERIFY(listed(file.id).isLockedFromMe());
        QVERIFY(!m_window->property("CloudFileFromOpenDialog").isValid());
        // Handed over, the copy becomes the last case only once it is opened.
        QCOMPARE(CaseHandOver::file(), QDir::toNativeSeparators(copyOf(file)));
        QCOMPARE(FenuIni().getString(IniKey::LastProject, QString()), lastBefore);
        // The recent lists show it as the stored case.
        const kvoDateiXmlEntry recent = registryEntryOf(copyOf(file));
        QCOMPARE(recent.getCloudFileId(), file.id);
        QCOMPARE(recent.cloudFileDisplayText(), file.humanReadableFileName());
    }

    // A case open on the other computer is taken over only with consent.
    void openFileOpenElsewhere_data()
    {
        QTest::addColumn<bool>("takeOver");
        QTest::newRow("refused") << false;
        QTest::newRow("taken over") << true;
    }

    void openFileOpenElsewhere()
    {
        QFETCH(bool, takeOver);
        const cloudFile file = storedCase(QStringLiteral("Erklärung"));
        // Locked past the manager by the other installation with the same account, so the store
        // reports a lock, but isLockedFromMe() is false for the manager.
        QVERIFY(otherComputer().lock(m_anna, file).error.isOk());
        chooseInOpenDialog(file);
        ScriptedUserInteraction script;
        script.answerChoice(takeOver ? KVO::DialogButton::Yes : KVO::DialogButton::No);
        m_window->tolmcloudAction(OpenFile);
        // The first entry is checked, not the last, because further messages may follow the
        // question.
        QVERIFY(script.transcript().first().text.contains(QStringLiteral("auf einem anderen Computer geöffnet")));
        // Copy, lock and selection must go together. Refused: no copy, the lock stays with
        // client-b, 0 selections. Taken over: the copy exists, the lock has changed to client-a, 1
        // selection.
        QCOMPARE(QFileInfo::exists(copyOf(file)), takeOver);
        QCOMPARE(listed(file.id).isLockedFromMe(), takeOver);
        QCOMPARE(m_window->selections.size(), takeOver ? 1 : 0);
    }

    // A refused lock names the other computer only when that is the reason;
    // any other failure is the connection's.
    void openFileLockRefused_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("open elsewhere") << int(Error::LockedByOther) << "auf einem anderen Computer geöffnet";
        QTest::newRow("storage unreachable") << int(Error::ServerUnavailable) << "keine Verbindung";
    }

    void openFileLockRefused()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        auto scripted = std::make_unique<ScriptedCloudBackend>();
        // The manager takes ownership of the backend in the next statement. The raw pointer stays
        // usable as long as the manager keeps this backend, which here is until cleanup.
        ScriptedCloudBackend* backend = scripted.get();
        cloud()->setBackend(std::move(scripted));
        cloudFile file;
        file.id = 4;
        file.name = QStringLiteral("Erklärung");
        CloudResult login;
        login.account = m_anna;
        CloudResult list;
        list.files = {file};
        // The answers are consumed in the order of the calls: login, list, then the lock that
        // fails with the row's error. The list must contain the chosen file, since the command
        // looks at the list before it locks.
        backend->script = {login, list, CloudResult(Error(Error::ErrorType(error)))};
        // The login made in init belonged to the folder storage; after the change of backend the
        // user logs in again, which uses up the first scripted answer.
        QVERIFY(cloud()->login(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        chooseInOpenDialog(file);
        ScriptedUserInteraction script;
        m_window->tolmcloudAction(OpenFile);
        // The exact sequence shows that nothing is requested after the refused lock, in particular
        // no download, so there is no copy to remove.
        QCOMPARE(backend->calls, (QStringList{"login", "listFiles", "lock"}));
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(script.last().text.contains(text));
        QVERIFY(!QFileInfo::exists(copyOf(file)));
        QVERIFY(m_window->selections.isEmpty());
    }

    // A stored case without content yet becomes a new case of the mode,
    // saved as the copy (with its companion) and opened.
    void openFileWithoutContentStartsANewCase()
    {
        // Registered without an upload: the id exists, but there is nothing to download.
        const cloudFile file = storedCase(QStringLiteral("Neu"), false);
        chooseInOpenDialog(file);
        m_window->tolmcloudAction(OpenFile);
        // Two selections in this order: first the new case is created in mode 1, then its saved
        // copy is opened like a downloaded one. The recorded window creates nothing, so the copy
        // checked below was saved by the command itself.
        QCOMPARE(m_window->selections, (QStringList{QStringLiteral("1 %1").arg(CommandId::NewCase),
                                                    QStringLiteral("1 %1").arg(CommandId::ReopenLastCase)}));
        QVERIFY(vnTolmCloudUtils::isTolmCloudFall(copyOf(file)));
        // Reads the copy back as a case, since a companion beside an unreadable file would satisfy
        // the check before.
        QCOMPARE(HortelProjectInfo(copyOf(file)).getErrorValue(0), int(CaseFileOk));
    }

    // A case of another account: the user learns whose it is (as text).
    void openFileOfAnotherAccount()
    {
        // Built by hand and never stored. The account id differing from that of the logged-in user
        // is enough for the refusal, so the file need not exist in the storage.
        cloudFile file;
        file.id = 999;
        file.name = QStringLiteral("Fremd");
        file.accountId = QStringLiteral("other-id");
        // The name contains markup on purpose. The message is shown as rich text, so the name has
        // to arrive escaped, as &lt;b&gt;, to appear letter by letter.
        file.accountName = QStringLiteral("<b>bert</b>");
        chooseInOpenDialog(file);
        ScriptedUserInteraction script;
        m_window->tolmcloudAction(OpenFile);
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(script.last().text.contains(QStringLiteral("gehört zu einem anderen tolm:web-Konto")));
        QVERIFY(script.last().text.contains(QStringLiteral("&lt;b&gt;bert&lt;/b&gt;")));
        QVERIFY(m_window->selections.isEmpty());
    }

    // A failed open removes only a copy the command downloaded: a copy that
    // was already here may hold the only changes of a close that could not upload.
    void failedOpenKeepsAnExistingCopy_data()
    {
        QTest::addColumn<bool>("copyWasHere");
        QTest::newRow("downloaded") << false;
        QTest::newRow("already here") << true;
    }

    void failedOpenKeepsAnExistingCopy()
    {
        QFETCH(bool, copyWasHere);
        const QString broken = m_dir->filePath(QStringLiteral("Kaputt.tolm2017"));
        // Storing does not look into the file, so bytes that are no case can be uploaded; the
        // failure comes only when the downloaded copy is to be opened.
        CaseFileFixture::writeBytes(broken, "kein Steuerfall");
        int id = -1;
        QVERIFY(cloud()->getFileId(id, broken, QStringLiteral("EST"), true).isOk());
        QVERIFY(cloud()->upload(id, broken).isOk());
        const cloudFile file = listed(id);
        // The bytes already here are no case either, so the open fails in both rows. What differs
        // is only whether a copy existed before the command, and that alone decides whether one is
        // left afterwards.
        if (copyWasHere)
            CaseFileFixture::writeBytes(copyOf(file), "ungespeicherte Änderungen");
        chooseInOpenDialog(file);
        ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        m_window->tolmcloudAction(OpenFile);
        QVERIFY(log.contains(QStringLiteral("opened Datei konnte nicht geoeffnet werden")));
        QVERIFY(m_window->selections.isEmpty());
        QCOMPARE(QFileInfo::exists(copyOf(file)), copyWasHere);
        // The registry follows the copy: an entry remains only where the file does, so the recent
        // lists do not offer a case whose copy was removed.
        QCOMPARE(registryEntryOf(copyOf(file)).isValid(), copyWasHere);
        // The lock is given back in both rows; otherwise the failed open would keep the case
        // blocked for the other computer.
        QVERIFY(!listed(id).isLockedFromMe());
    }

    // Closing uploads the copy, unlocks it, keeps a backup and leaves an
    // empty case; a close that could not store the case keeps the copy here,
    // says so and logs out.
    void closeCloudFile_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("uploaded");
        QTest::newRow("success") << "success" << true;
        QTest::newRow("storage unreachable") << "unreachable" << false;
        QTest::newRow("no longer listed") << "removed" << false;
    }

    void closeCloudFile()
    {
        QFETCH(QString, situation);
        QFETCH(bool, uploaded);
        const cloudFile file = openedCase(QStringLiteral("Erklärung"));
        // Changes saved in the copy since it was opened.
        CaseFileFixture::CaseContents changed;
        // A last name different from the one writeCase uses by default, so the content found in
        // the storage later can only come from the changed copy.
        changed.last = QStringLiteral("Geändert");
        CaseFileFixture::writeCase(copyOf(file), changed);
        // Moving the store's folder away makes the backend fail while the manager still counts as
        // logged in. The local copy lies elsewhere and is not touched.
        if (situation == QLatin1String("unreachable"))
            QVERIFY(QDir().rename(storeRoot(), storeRoot() + QStringLiteral(".weg")));
        if (situation == QLatin1String("removed"))
            QVERIFY(cloud()->deleteFile(file.id).isOk());
        // Created only after the case was opened, so the transcript holds just what closing says.
        ScriptedUserInteraction script;
        m_window->closeCloudFile();
        const QString backup = QDir(vnTolmCloudUtils::cloudBackupFileDirectory(false)).filePath(file.sicherungsFileName());
        // The five results turn over together. Stored: copy gone, backup there, no file name,
        // still logged in, no notice. Not stored: copy kept and still named by the window, no
        // backup, logged out, notice given. Removing the copy without a successful upload would
        // lose the changes.
        QCOMPARE(QFileInfo::exists(copyOf(file)), !uploaded);
        QCOMPARE(QFileInfo::exists(backup), uploaded);
        QCOMPARE(m_window->getFName().isEmpty(), uploaded);
        QCOMPARE(cloud()->isLoggedIn(), uploaded);
        QCOMPARE(anyTextContains(script, QStringLiteral("auf Ihrem Computer gesichert")), !uploaded);
        // The storage can be asked only in this row: in the others the close has logged out.
        if (uploaded) {
            QVERIFY(!listed(file.id).isLockedFromMe());
            const QString downloaded = m_dir->filePath(QStringLiteral("zurueck.tolm2017"));
            QVERIFY(cloud()->download(listed(file.id), downloaded).isOk());
            QCOMPARE(CaseFileFixture::lastNameIn(downloaded), QStringLiteral("Geändert"));
            // Byte for byte, the backup is what went into the storage and not an earlier or
            // converted state of the case.
            QCOMPARE(readFile(downloaded), readFile(backup));
        }
    }

    // Only the open cloud case in the cloud folder is closed this way.
    void closeCloudFileLeavesOtherCases_data()
    {
        QTest::addColumn<bool>("withCompanion");
        QTest::newRow("local case") << false;
        QTest::newRow("companion outside the cloud folder") << true;
    }

    void closeCloudFileLeavesOtherCases()
    {
        QFETCH(bool, withCompanion);
        const cloudFile file = storedCase(QStringLiteral("Erklärung"));
        // The path has the very file name of the cloud copy but lies in the temporary directory.
        // Neither the name nor, in the second row, the companion may be enough; the folder decides
        // as well.
        const QString path = m_dir->filePath(file.fileName());
        CaseFileFixture::writeCase(path);
        if (withCompanion)
            QVERIFY(file.saveAsAccFile(m_dir->path()));
        m_window->setFName(path);
        ScriptedUserInteraction script;
        m_window->closeCloudFile();
        QCOMPARE(m_window->getFName(), path);
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(script.transcript().isEmpty());
        QVERIFY(cloud()->isLoggedIn());
    }

    // abmelden logs out at once with a local case; with a cloud case open it
    // closes the case first (command 3079), and closing logs out.
    void abmelden()
    {
        // Only the name counts here; no such file is written.
        m_window->setFName(m_dir->filePath(QStringLiteral("lokal.tolm2017")));
        m_window->tolmcloudAction(QStringLiteral("backstage.tolmcloud.abmelden"));
        QVERIFY(!cloud()->isLoggedIn());

        QVERIFY(cloud()->login(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        openedCase(QStringLiteral("Erklärung"));
        // Opening the case may have recorded commands of its own, so the list is emptied to leave
        // only what abmelden posts.
        m_window->commands.clear();
        m_window->tolmcloudAction(QStringLiteral("backstage.tolmcloud.abmelden"));
        // Still logged in at this point, because closing has yet to upload and unlock the case.
        QVERIFY(cloud()->isLoggedIn());
        QCOMPARE(m_window->postedCommands(), QList<int>{CommandId::CloseCase});
        // The posted command is only recorded, so the test closes the case itself. A successful
        // close alone stays logged in, as the closeCloudFile test checks; the logout that follows
        // shows that the window remembered the request.
        m_window->closeCloudFile();
        QVERIFY(!cloud()->isLoggedIn());
    }

    // The open local case moves into the storage: the caption names it,
    // the old file goes only once the case is stored.
    void moveOpenFileToCloud()
    {
        const QString local = m_dir->filePath(QStringLiteral("Umzug.tolm2017"));
        CaseFileFixture::writeCase(local);
        m_window->setFName(local);
        // No mode selection has run, so the current mode is set by hand to that of the case being
        // moved.
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        ScriptedUserInteraction script;
        m_window->moveOpenFileToCloud(local);
        QCOMPARE(script.last().title, QStringLiteral("Datei verschoben"));
        QVERIFY(!QFileInfo::exists(local));
        const QString copy = m_window->getFName();
        QVERIFY(vnTolmCloudUtils::isTolmCloudFall(copy));
        // The id was given out during the move, so it is read from the companion of the new copy
        // and then used to ask the storage for the lock.
        const cloudFile stored = cloudFile::fromAccFile(copy);
        QVERIFY(listed(stored.id).isLockedFromMe());
        // The caption keeps the name of the old file; the copy itself is named after its id, which
        // would tell the user nothing.
        QVERIFY(m_window->windowTitle().startsWith(QStringLiteral("Umzug - ")));
    }

    // A case never saved cannot be moved: the user is told to save it first,
    // instead of a dialog that offers no case.
    void uploadOpenFileNeedsASavedCase()
    {
        // An empty file name is how the window represents a case that was never saved.
        m_window->setFName(QString());
        ScriptedUserInteraction script;
        m_window->tolmcloudAction(QStringLiteral("backstage.tolmcloud.uploadopenfile"));
        QCOMPARE(script.transcript().size(), 1);
        // The kind is checked too: one plain message, no file dialog.
        QCOMPARE(script.last().kind, KvoServices::AskKind::Message);
        QVERIFY2(script.last().text.contains(QStringLiteral("speichern Sie den Fall zuerst")),
                 qPrintable(script.last().text));
    }

    // When the copy cannot be written, the move is undone: the window keeps the local name, the
    // local file stays and the storage lists no file. An entry left behind would show a case
    // without content.
    void moveOpenFileToCloudWithFailingSave()
    {
        const QString local = m_dir->filePath(QStringLiteral("Umzug.tolm2017"));
        CaseFileFixture::writeCase(local);
        m_window->setFName(local);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        // The storage's first id is 1: a folder in the place of its copy.
        QVERIFY(QDir(cloudFolder()).mkpath(cloudFile::idToFileName(1, true, QStringLiteral("EST"))));
        ScriptedUserInteraction script;
        m_window->moveOpenFileToCloud(local);
        QVERIFY(script.last().text.contains(QStringLiteral("Beim Verschieben der Datei ist ein Fehler aufgetreten")));
        QCOMPARE(m_window->getFName(), local);
        QVERIFY(QFileInfo::exists(local));
        QList<cloudFile> files;
        // The result is checked here instead of going through listed(), because a failed request
        // would also leave the list empty and let the last check pass.
        QVERIFY(cloud()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).isOk());
        QVERIFY(files.isEmpty());
    }

    // The open cloud case moves to this computer: saved at the target before
    // the stored case goes; a failed save keeps it stored and locked.
    void moveOpenFileToLocalRechner_data()
    {
        QTest::addColumn<bool>("targetWritable");
        QTest::newRow("moved") << true;
        QTest::newRow("failing save") << false;
    }

    void moveOpenFileToLocalRechner()
    {
        QFETCH(bool, targetWritable);
        const cloudFile file = openedCase(QStringLiteral("Erklärung"));
        // The folder "fehlt" is never created, so saving to the second target fails.
        const QString target = targetWritable ? m_dir->filePath(QStringLiteral("hier.tolm2017"))
                                              : m_dir->filePath(QStringLiteral("fehlt/hier.tolm2017"));
        ScriptedUserInteraction script;
        m_window->moveOpenFileToLocalRechner(target);
        QCOMPARE(QFileInfo::exists(target), targetWritable);
        // Exactly one place holds the case in each row. Moved: the target exists, copy and stored
        // case are gone. Failed: no target, while the copy is here and the stored case is listed.
        QCOMPARE(QFileInfo::exists(copyOf(file)), !targetWritable);
        QCOMPARE(listed(file.id).isValid(), !targetWritable);
        if (targetWritable) {
            QCOMPARE(m_window->getFName(), target);
            QCOMPARE(script.last().title, QStringLiteral("Datei verschoben"));
        } else {
            // The case is still open after the failed save, so the lock must remain; without it
            // the other computer could open the same case without being asked.
            QVERIFY(listed(file.id).isLockedFromMe());
            QCOMPARE(m_window->getFName(), QDir::toNativeSeparators(copyOf(file)));
        }
    }

    // An uploaded file's recent entries become cloud entries; a save name
    // that is not a bare file name is refused.
    void onCloudCreateUploadDone_data()
    {
        QTest::addColumn<bool>("listedBefore");
        QTest::addColumn<QString>("saveName");
        QTest::addColumn<bool>("recorded");
        // Two conditions have to hold: the local file is in the recent list, and the save name is
        // a bare file name. Each of the last three rows breaks one of them, and nothing may be
        // recorded then.
        QTest::newRow("listed") << true << "12.tolm2017" << true;
        QTest::newRow("not listed") << false << "12.tolm2017" << false;
        QTest::newRow("path as save name") << true << "../12.tolm2017" << false;
        QTest::newRow("dot dot") << true << ".." << false;
    }

    void onCloudCreateUploadDone()
    {
        QFETCH(bool, listedBefore);
        QFETCH(QString, saveName);
        QFETCH(bool, recorded);
        const QString local = m_dir->filePath(QStringLiteral("Hochgeladen.tolm2017"));
        CaseFileFixture::writeCase(local);
        // Puts the local file into the recent list, so that there is an entry to turn into a cloud
        // entry.
        if (listedBefore)
            m_window->updateLastProject(local);
        cloudFile file;
        file.id = 12;
        file.accountName = QStringLiteral("anna");
        file.accountId = m_anna.id;
        // The spy has to be connected before the call, since it counts only signals sent from then
        // on.
        QSignalSpy moved(m_window.get(), &vnFhoMainWindow::localFileMovedToCloud);
        KvoPlatformApi::LogCapture log;
        // Called by name through the meta-object, which returns false if no invokable method
        // matches the name and argument types. Window and test share a thread, so the slot has
        // finished when the call returns and the results can be checked at once.
        QVERIFY(QMetaObject::invokeMethod(m_window.get(), "onCloudCreateUploadDone", Q_ARG(QString, local),
                                          Q_ARG(QString, saveName), Q_ARG(cloudFile, file)));
        QCOMPARE(moved.count(), recorded ? 1 : 0);
        const QString cloudPath = QDir(vnTolmCloudUtils::cloudFileDirectory(false)).filePath(saveName);
        // Positions in the recent list count from 1, and 0 means not found. The options read below
        // with index 1 therefore belong to this same entry.
        QCOMPARE(RecentProjectList::indexOf(cloudPath), recorded ? 1 : 0);
        const kvoDateiXmlEntry entry = kvoDateiXml::instance().getEntryByFilepathHash(kvoDateiXmlEntry::filePathHash(cloudPath));
        QCOMPARE(entry.getCloudFileId(), recorded ? 12 : 0);
        if (recorded) {
            auto* group = dynamic_cast<vnOptionGroup*>(vnOptionsGlobal::getOption(QStringLiteral("LastFilesList")));
            QCOMPARE(group->getOptionData(QStringLiteral("LastFilesListTolmcloudId"), 1).toInt(), 12);
            QCOMPARE(group->getOptionData(QStringLiteral("LastFilesListSaveUserId"), 1).toQString(), m_anna.id);
            QCOMPARE(group->getOptionData(QStringLiteral("LastFilesListTolmcloudFall"), 1).toInt(), 1);
        }
        // Only the two names containing ".." are refused by the name check and logged. The "not
        // listed" row records nothing as well, but for lack of an entry, so its log must not
        // mention the check.
        QCOMPARE(log.contains(QStringLiteral("isBareFileName")), saveName.contains(QStringLiteral("..")));
    }

    // openlastproject finds the case by the registry's hash or by its place
    // in the sorted recent list of the mode.
    void openLastProject_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("opened");
        QTest::newRow("hash") << "hash" << true;
        QTest::newRow("first recent entry") << "xmlnodeindex:0" << true;
        QTest::newRow("index beyond the list") << "xmlnodeindex:5" << false;
    }

    void openLastProject()
    {
        QFETCH(QString, argument);
        QFETCH(bool, opened);
        const cloudFile file = storedCase(QStringLiteral("Erklärung"));
        // The registry gets an entry for a copy that does not exist yet. If the copy is there
        // afterwards, the command has found the entry and downloaded the case by its cloud id.
        kvoDateiXmlEntry entry(copyOf(file), PROGRAM_MODE::EST);
        entry.setCloudFile(file.id, file.accountName, file.accountId);
        entry.setDisplayText(file.humanReadableFileName());
        QVERIFY(kvoDateiXml::instance().addEntry(entry));
        // The row says only "hash", because the real value depends on the path and is known at run
        // time. The other arguments are passed on unchanged.
        const QString text = argument == QLatin1String("hash") ? entry.getFilePathHash() : argument;
        ScriptedUserInteraction script;
        m_window->tolmcloudAction(QStringLiteral("backstage.tolmcloud.modi(1).openlastproject(%1)").arg(text));
        QCOMPARE(QFileInfo::exists(copyOf(file)), opened);
        // xmlnodeindex counts from 0, so with one entry index 0 opens it and index 5 finds
        // nothing. That ends without download, selection or message.
        QCOMPARE(m_window->selections.size(), opened ? 1 : 0);
        QVERIFY(script.transcript().isEmpty());
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE(PROGRAM_MODE::EST));
    }

    // Without the storage, recent entry n opens its local copy when there is
    // one; the user is logged out either way.
    void openLastProjectOffline_data()
    {
        QTest::addColumn<bool>("copyHere");
        QTest::newRow("copy here") << true;
        QTest::newRow("no copy") << false;
    }

    void openLastProjectOffline()
    {
        QFETCH(bool, copyHere);
        const QString copy = QDir(cloudFolder()).filePath(QStringLiteral("7.tolm2017"));
        if (copyHere)
            CaseFileFixture::writeCase(copy);
        // The list's first entry, addressed below as openlastproject(1): a plain number counts
        // from 1, unlike xmlnodeindex.
        RecentProjectList::add(copy, PROGRAM_MODE::EST);
        // The storage disappears after the login, so the manager still believes it is logged in
        // when the command starts.
        QVERIFY(QDir().rename(storeRoot(), storeRoot() + QStringLiteral(".weg")));
        ScriptedUserInteraction script;
        m_window->tolmcloudAction(QStringLiteral("backstage.tolmcloud.modi(1).openlastproject(1)"));
        QCOMPARE(m_window->selections.size(), copyHere ? 1 : 0);
        // The connection is reported only where it stops the user: with a copy here the case opens
        // and no such message appears.
        QCOMPARE(anyTextContains(script, QStringLiteral("keine Verbindung")), !copyHere);
        QVERIFY(!cloud()->isLoggedIn());
    }

    // In the profit determination the title says when the accounts' year is
    // not the program's; outside it nothing changes.
    void accountYearInTheTitle_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("hint");
        QTest::newRow("profit, other year") << uint(PROGRAM_MODE::EUE) << 2016 << true;
        QTest::newRow("profit, program's year") << uint(PROGRAM_MODE::EUE) << 2017 << false;
        QTest::newRow("income tax") << uint(PROGRAM_MODE::EST) << 2016 << false;
    }

    void accountYearInTheTitle()
    {
        QFETCH(uint, mode);
        QFETCH(int, year);
        QFETCH(bool, hint);
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        // Changes the year in the accounts of the active project, where the window looks it up;
        // the mode set before decides whether the window cares.
        GetKontoGlobalExternal(ProjektIndex::activeIndex(), true)->setSteuerjahr(year);
        // The result is 1 in all rows, with and without the hint, so it does not tell whether the
        // years differ; accountYearDiffers() does.
        QCOMPARE(m_window->updateTitleForAccountYear(), 1);
        QCOMPARE(m_window->accountYearDiffers(), hint);
        QCOMPARE(m_window->windowTitle().contains(QStringLiteral("Buchungsjahr weicht ab")), hint);
    }

    // due fetches the chosen case into the takeover folder, marks it and
    // hands it to the mode selection as the takeover's source.
    void dueFetchesTheTakeoverSource()
    {
        const cloudFile file = storedCase(QStringLiteral("Vorjahr"));
        chooseInOpenDialog(file);
        ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        m_window->tolmcloudAction(QStringLiteral("backstage.tolmcloud.modi(1).due"));
        const QString source = QDir(vnTolmCloudUtils::cloudDueFileDirectory(false)).filePath(file.fileName());
        // "Muster" is the last name in the cases written by default, so the fetched file has the
        // stored content.
        QCOMPARE(CaseFileFixture::lastNameIn(source), QStringLiteral("Muster"));
        QVERIFY(QFileInfo::exists(source + QStringLiteral(".acc")));
        // The takeover only reads its source, hence no lock: the case stays free for the other
        // computer.
        QVERIFY(!listed(file.id).isLockedFromMe());
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("DUE_FROM_TOLMCLOUD"), QStringLiteral("Private")).toInt(), 1);
        // This option holds only the folder, whereas the one checked last holds the full path of
        // the file.
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("TOLMCLOUD_DUE_PATH"), QStringLiteral("Private")).toQString(),
                 QFileInfo(source).absolutePath());
        QCOMPARE(m_window->selections,
                 QStringList{QStringLiteral("%1 %2").arg(ulong(PROGRAM_MODE::EST)).arg(CommandId::NewCaseOrTakeover)});
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::DatenuebernahmeDateiAusProgrammAuswahl, OptionSection::Private)
                     .toQString(),
                 source);
    }

    // The cloud copy is checked for this program and mode before the mode
    // selection gets it; the modes are the same afterwards.
    void openLocalFileForCloud_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("message");
        QTest::addColumn<uint>("loadMode");
        // The columns belong together: a row that opens has no message and expects loadMode in the
        // selection; for a row that does not open loadMode is unused. With "any mode" the mode
        // comes from the file, so the vat case passed with 0x80000000 is selected as 0x80.
        QTest::newRow("own case") << "case" << 1u << true << "" << 1u;
        QTest::newRow("newer version, readable") << "newer" << 1u << true << "" << 1u;
        QTest::newRow("other program") << "other program" << 1u << false << "Fehler" << 0u;
        QTest::newRow("previous year, checked first") << "previous year" << 1u << false << "Fehler" << 0u;
        QTest::newRow("previous year, any mode") << "previous year" << 0x80000000u << false << "Vorjahresdatei" << 0u;
        QTest::newRow("any mode opens in the file's mode") << "vat" << 0x80000000u << true << "" << 0x80u;
        QTest::newRow("missing") << "missing" << 1u << false << "" << 0u;
    }

    void openLocalFileForCloud()
    {
        QFETCH(QString, kind);
        QFETCH(uint, mode);
        QFETCH(bool, opened);
        QFETCH(QString, message);
        QFETCH(uint, loadMode);
        const QString path = QDir(cloudFolder()).filePath(QStringLiteral("7.tolm2017"));
        CaseFileFixture::CaseContents contents;
        if (kind == QLatin1String("previous year"))
            contents.year = 2016;
        if (kind == QLatin1String("vat"))
            contents.mode = PROGRAM_MODE::UST;
        // In the "missing" row nothing is written, so the path leads to no file.
        if (kind != QLatin1String("missing"))
            CaseFileFixture::writeCase(path, contents);
        // The header is changed in the finished file, since the fixture's contents offer no
        // version here. A newer version alone does not prevent opening.
        if (kind == QLatin1String("newer"))
            CaseFileFixture::runSql(path, {CaseFileFixture::headerUpdate(QStringLiteral("program_version"),
                                                                         QStringLiteral("18.0.9"))});
        if (kind == QLatin1String("other program"))
            CaseFileFixture::runSql(path, {CaseFileFixture::headerUpdate(QStringLiteral("program_id"),
                                                                         QStringLiteral("1"))});
        // Set to 1 beforehand, so that a reset to 0 by the call can be seen.
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("ShowAllFileTypes"), QStringLiteral("Private"));
        // Checking a file may need other modes for a while. Both values are compared after success
        // and after refusal, because a mode left changed would affect the case that is open.
        const unsigned long availableBefore = KVO::Project::getAvailibleModi();
        const PROGRAM_MODE currentBefore = KVO::Project::getCurrentModi();
        ScriptedUserInteraction script;
        QCOMPARE(m_window->openLocalFileForCloud(PROGRAM_MODE(mode), path), opened);
        QCOMPARE(KVO::Project::getAvailibleModi(), availableBefore);
        QCOMPARE(KVO::Project::getCurrentModi(), currentBefore);
        QCOMPARE(m_window->selections,
                 opened ? QStringList{QStringLiteral("%1 %2").arg(loadMode).arg(CommandId::ReopenLastCase)}
                        : QStringList());
        QCOMPARE(script.transcript().size(), message.isEmpty() ? 0 : 1);
        // The word may be in the title or in the text, depending on which message the row leads
        // to.
        if (!message.isEmpty())
            QVERIFY(script.last().title.contains(message) || script.last().text.contains(message));
        // The option becomes 0 in the rows that open, in the "missing" row and in the one
        // reporting "Vorjahresdatei". It stays 1 where the message is "Fehler", because the call
        // ends there before the reset.
        const bool checked = kind == QLatin1String("missing") || opened || message == QLatin1String("Vorjahresdatei");
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("ShowAllFileTypes"), QStringLiteral("Private")).toInt(),
                 checked ? 0 : 1);
        // Handed over, not yet the last case: that it becomes once opened,
        // which the selection here never does.
        QCOMPARE(CaseHandOver::file().isEmpty(), !opened);
        QVERIFY(FenuIni().getString(IniKey::LastProject, QString()).isEmpty());
    }

    // Unknown commands and other part counts are logged or ignored.
    void unknownCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("logged");
        // The parts are those between the dots, so modi(1) counts as one. Three or four parts with
        // an unknown last word are logged. Other counts are dropped silently, even with a known
        // word such as openfile in them.
        QTest::newRow("three parts") << "backstage.tolmcloud.zaubern" << true;
        QTest::newRow("four parts") << "backstage.tolmcloud.modi(1).zaubern" << true;
        QTest::newRow("prefix alone") << "backstage.tolmcloud" << false;
        QTest::newRow("five parts") << "backstage.tolmcloud.modi(1).openfile.x" << false;
    }

    void unknownCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, logged);
        ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        m_window->tolmcloudAction(command);
        QCOMPARE(log.contains(QStringLiteral("Unbekannter Befehl")), logged);
        QVERIFY(script.transcript().isEmpty());
    }

    // A slow request asks whether to wait on: Yes waits another period, No
    // leaves the timer stopped and the request ends.
    void cloudTimeout()
    {
        // The backend gets no scripted answers, so a request stays open until the time-out ends
        // it.
        auto backend = std::make_unique<ScriptedCloudBackend>();
        cloud()->setBackend(std::move(backend));
        cloud()->setRequestTimeout(5);
        ScriptedUserInteraction script;
        // The answers are used in this order: Yes starts a second period, and when that runs out
        // too, No ends the request. Hence exactly two questions.
        script.answerDialog(press(KVO::DialogButton::Yes)).answerDialog(press(KVO::DialogButton::No));
        bool available = true;
        {
            // The watch asks its questions only while it exists. The inner block ends it before
            // the last request, which is why available is declared outside.
            CloudTimeoutWatch watch(*m_window);
            available = cloud()->isServerAvailable();
        }
        QVERIFY(!available);
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(script.transcript().first().kind, KvoServices::AskKind::Dialog);
        // The watch is gone with its scope: no further question.
        QVERIFY(!cloud()->isServerAvailable());
        // The last request ran out of time as well but added no question, so the count is still 2.
        QCOMPARE(script.transcript().size(), 2);
    }
};

// The test class with Q_OBJECT is defined in a .cpp, so the generated moc code has to be included
// after it; without that include the class's meta-object would be missing at link time.
FENU_TEST_MAIN(CloudCasesTest)
#include "tst_cloudcases.moc"
