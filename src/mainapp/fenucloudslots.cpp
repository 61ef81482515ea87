/*
 * Moves the open case between this computer and the online storage, closes a stored case by
 * uploading its working copy, and handles login, logout and time-out for the window. Both moves
 * run inside runMove, which owns the progress bar and the failure message, while moveToCloud and
 * moveToLocal do the steps and take back earlier ones when a later one fails. The window's file
 * name and the .acc file of the working copy tell which stored case is meant. After a move the
 * recent lists are brought up to date before the start centre is refreshed, since its widgets show
 * them.
 */
#include "mainapp/fenucloudslots.h"

#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "mainapp/backstage/kvo_startcenter.h"
#include "mainapp/backstage/kvo_startcenterwidget.h"
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"
#include "mainapp/cloudcommandrules.h"
#include "mainapp/fenucloud.h"

#include "base/log/vnlog.h"
#include "core/case/casestore.h"
#include "core/case/projektindex.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/files/vnfilepaths.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptiongroup.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/recent/kvodateixml.h"
#include "gui/application/vncommonapplication.h"
#include "gui/cloud/cloudribbonflyout.h"
#include "gui/cloud/vncloudlogindialog.h"
#include "gui/cloud/vncloudserverdlg.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/message/vnmessagebox.h"
#include "gui/ribbon/vnribbonview.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/message/message.h"
#include "widgets/dialog/kvodialog.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const char* const kSource = "mainapp/fenucloudslots";
// Kept with its macro unexpanded. Where it goes to a plain Qt call, as the window title in
// timeout, it has to pass through vn_replaceMacroText first.
const QString kTitle = QStringLiteral("$TR(TOLM_WEB)");
const QString kMoving = QStringLiteral("$TR(TOLM_WEB)-Datei wird verschoben...");
const QString kMoveFailed = QStringLiteral("Beim Verschieben der Datei ist ein Fehler aufgetreten. Bitte versuchen "
                                           "Sie es erneut.");

// All three parts go in with one arg call, so a folder name containing "%3" is not taken for a
// placeholder. With a slash as separator, "/data/cloud" and "a.dat" give "/data/cloud/a.dat".
QString inFolder(const QString& folder, const QString& name)
{
    return QStringLiteral("%1%2%3").arg(folder, QDir::separator(), name);
}

// Removes the working copy together with its account record: for "a.dat" also "a.dat.acc". Results
// are ignored, so it can also be used to undo a move in which one of the two was not written yet.
void removeCopy(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".acc"));
}

// A name that stays inside the folder it is joined to.
bool isBareFileName(const QString& name)
{
    // Both separators are refused on any platform, so "..\a.dat" and "sub/a.dat" fail, while
    // "a..b.dat" passes because only a name that is exactly "." or ".." is special.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// Turns the recent-projects entry of the local file into one for the cloud copy, in its place in
// the list. False when the option is absent or not a group, or when no entry has this path.
bool updateRecentProjectEntry(const QString& localPath, const QString& cloudPath, const cloudFile& file)
{
    auto* group = dynamic_cast<vnOptionGroup*>(vnOptionsGlobal::getOption(QStringLiteral("LastFilesList")));
    if (!group)
        return false;
    // This is a working copy of the list: changes reach the option only through setEntries, and
    // write follows only after a match.
    QVector<vnOptionGroup::Entry> entries = group->entries();
    // Paths are compared with native separators and in lower case. On Windows "C:/Cases/A.dat"
    // thus finds an entry listed as "c:\cases\a.dat". Only the first match is changed.
    const QString wanted = QDir::toNativeSeparators(localPath).toLower();
    for (vnOptionGroup::Entry& entry : entries) {
        const QString listed = QDir::toNativeSeparators(entry.value(QStringLiteral("LastFilesListFile")).toQString());
        if (listed.toLower() != wanted)
            continue;
        entry.insert(QStringLiteral("LastFilesListFile"), DatenTyp(cloudPath));
        entry.insert(QStringLiteral("LastFilesListTolmcloudId"), DatenTyp(file.id));
        entry.insert(QStringLiteral("LastFilesListSaveUser"), DatenTyp(file.accountName));
        entry.insert(QStringLiteral("LastFilesListSaveUserId"), DatenTyp(file.accountId));
        entry.insert(QStringLiteral("LastFilesListTolmcloudFall"), DatenTyp(1));
        group->setEntries(entries);
        group->write();
        return true;
    }
    return false;
}

// The registry's entry of the local path now names the cloud copy with the
// storage's fields, so the start centre and the open dialog open it from
// the storage.
bool updateRegistryEntry(const QString& localPath, const QString& cloudPath, const cloudFile& file)
{
    kvoDateiXml& registry = kvoDateiXml::instance();
    const kvoDateiXmlEntry local = registry.getEntryByFilepathHash(kvoDateiXmlEntry::filePathHash(localPath));
    if (registry.lastError() != kvoDateiXml::NoError || !local.isValid())
        return false;
    // Entries are looked up by a hash of their path, so the new path gets an entry of its own.
    // Mode, pin and modification time are taken over from the local entry, which is then deleted.
    kvoDateiXmlEntry cloud(cloudPath, local.getProgrammMode());
    cloud.setPinned(local.isPinned());
    cloud.setCloudFile(file.id, file.accountName, file.accountId);
    cloud.setDisplayText(file.humanReadableFileName());
    cloud.setLastModified(local.getLastModified());
    registry.deleteEntry(local);
    return registry.addEntry(cloud);
}

// The call is queued and made by name: the toolbar is updated once control is back in the event
// loop, and updateToolbar must stay invokable under exactly this name. Without a main widget
// nothing happens.
void invokeUpdateToolbar()
{
    if (QObject* widget = vnCommonApplication::commonMainWidget())
        QMetaObject::invokeMethod(widget, "updateToolbar", Qt::QueuedConnection);
}

} // namespace

// Ties the registry entry of a working copy to its stored case. An existing entry keeps its mode
// and only gets new storage fields and display text; a new one takes its mode from the file's tax
// kind. If the registry is in an error state, nothing is recorded.
void recordCloudCopy(const QString& copyPath, const cloudFile& file)
{
    kvoDateiXml& registry = kvoDateiXml::instance();
    if (registry.lastError() != kvoDateiXml::NoError)
        return;
    kvoDateiXmlEntry entry = registry.getEntryByFilepathHash(kvoDateiXmlEntry::filePathHash(copyPath));
    if (!entry.isValid())
        entry = kvoDateiXmlEntry(copyPath, CloudCommandRules::modeOfTaxKind(file.taxKind, PROGRAM_MODE::EST));
    entry.setCloudFile(file.id, file.accountName, file.accountId);
    entry.setDisplayText(file.humanReadableFileName());
    registry.addEntry(entry);
}

// Points both recent lists from the local path to the uploaded copy. True when at least one of
// them had the file and was changed.
bool recordUploadInRecentLists(const QString& localPath, const QString& saveName, const cloudFile& file)
{
    const QString path = QDir::toNativeSeparators(localPath);
    if (path.isEmpty() || saveName.isEmpty())
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("!cpyLocalFilePath.isEmpty() && !cpyCloudSaveName.isEmpty() "
                                     "onCloudCreateUploadDone"));
    // The name comes with the upload's signal: it may only name a file in
    // the cloud folder.
    if (!isBareFileName(saveName)) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("isBareFileName(cpyCloudSaveName) onCloudCreateUploadDone"));
        return false;
    }
    const QString cloudPath = inFolder(vnTolmCloudUtils::cloudFileDirectory(false), saveName);
    // Both results are stored before they are combined. Written directly into the return
    // expression, a hit in the first list would short-circuit and leave the registry entry on the
    // old path.
    const bool inRecentProjects = updateRecentProjectEntry(path, cloudPath, file);
    const bool inRegistry = updateRegistryEntry(localPath, cloudPath, file);
    return inRecentProjects || inRegistry;
}

// First half of the logout: closes an open cloud case while the account is still logged in, then
// signals that it is done. The account itself is logged out in logoutStep2.
void CloudCaseSlots::logoutStep1()
{
    if (!vnCloudAccessManager::hasInstance() || !vnCloudAccessManager::getInstance()->isLoggedIn())
        return;
    if (vnTolmCloudUtils::isTolmCloudFall(m_window.getFName())) {
        vnCommandEvt evt(&m_window, CommandId::CloseCase);
        m_window.command(&evt);
    }
    emit m_window.logoutCloudStep1Finished();
}

void CloudCaseSlots::logoutStep2()
{
    if (vnCloudAccessManager::hasInstance() && vnCloudAccessManager::getInstance()->isLoggedIn())
        vnCloudAccessManager::getInstance()->logout();
}

void CloudCaseSlots::moveOpenFileToCloud(const QString& path)
{
    // An empty path ends here without a progress bar or a message. The lambda may hold path by
    // reference because runMove calls it before returning.
    if (path.isEmpty() || !runMove([this, &path] { return moveToCloud(path); }))
        return;
    KvoServices::Message::message(
        nullptr, QStringLiteral("Datei verschoben"),
        KvoServices::MessageText(QStringLiteral("Sie haben die Datei erfolgreich in $TR(TOLM_WEB) verschoben.<br>"
                                                "$SEMIBOLD_ON()Datei: $SEMIBOLD_OFF()%1<br><br>Sie können die Datei "
                                                "jederzeit wieder auf Ihren lokalen Rechner verschieben."))
            .arg(path));
    invokeUpdateToolbar();
}

// Creates a record in the storage, locks it, saves the open case under the record's file name,
// uploads that file and writes its .acc file. Only then is the old file removed and the window
// switched to the new name. False means the move did not take place; runMove reports it.
bool CloudCaseSlots::moveToCloud(const QString& path)
{
    const QString taxKind = cloudFile::modiToTaxType(KVO::Project::getCurrentModi());
    if (taxKind.isEmpty())
        return false;
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    KvoServices::WaitCursor wait;
    CloudTimeoutWatch watch(m_window);
    // Stays -1 when getFileId yields no id, which is how the failure is recognised below.
    int id = -1;
    cloud->getFileId(id, path, taxKind, true);
    vnMainProgressBar::setValue(10);
    if (id == -1)
        return false;
    const cloudFile file = cloud->newFileRecord(id, path, taxKind);
    // Without the lock the move stops, and the record just created is deleted again so that no
    // entry without content remains in the storage.
    if (!cloud->lockFile(file).isOk()) {
        cloud->deleteFile(id);
        return false;
    }
    vnMainProgressBar::setValue(20);
    const QString newPath = inFolder(vnTolmCloudUtils::cloudFileDirectory(true), file.fileName());
    // Saves the open case itself, with its current state, instead of copying the old file; 0 means
    // success.
    const bool saved = vn_sichernDB(newPath, ProjektIndex::activeIndex()) == 0;
    vnMainProgressBar::setValue(50);
    // The old file goes only once the case is safely stored; until then
    // the move is undone and the open case keeps its file and name.
    if (!saved || !cloud->upload(id, newPath).isOk() || !file.saveAsAccFile()) {
        // The chain above stops at its first failure: no upload after a failed save, no .acc file
        // after a failed upload. This undo therefore serves all three cases, and removeCopy copes
        // with files that were never written.
        cloud->unlockFile(file);
        cloud->deleteFile(id);
        removeCopy(newPath);
        return false;
    }
    // Must be read before setFName, after which the window names the new copy.
    const QString oldPath = m_window.getFName();
    QFile::remove(oldPath);
    m_window.setFName(newPath);
    m_window.setMainCaption();
    // The entries are not used here, and a failure is only logged: the case is already stored and
    // the old file gone, so the move still counts as done.
    QList<cloudFile> files;
    const vnCloudAccessError listed
        = cloud->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles);
    if (!listed.isOk())
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("error.type() == vnCloudAccessManager::Error::ErrorType::Ok "
                                     "vnCloudAccessManager::loadFileList error"));
    m_window.updateLastProject(newPath);
    // Comes before refreshStartCentre, so that the widgets find the new entry when they refresh.
    recordCloudCopy(newPath, file);
    refreshStartCentre();
    vnMainProgressBar::setValue(100);
    return true;
}

void CloudCaseSlots::moveOpenFileToLocalRechner(const QString& path)
{
    if (path.isEmpty() || !runMove([this, &path] { return moveToLocal(path); }))
        return;
    const QFileInfo target(path);
    KvoServices::Message::message(
        nullptr, QStringLiteral("Datei verschoben"),
        KvoServices::MessageText(
            QStringLiteral("Sie haben die Datei auf Ihrem lokalen Rechner gespeichert. Dadurch steht sie in FENU "
                           "$TR(TOLM_WEB) nicht mehr zur Verfügung.<br><br><table><tr><td>Datei:</td><td>"
                           "$SEMIBOLD_ON()%1$SEMIBOLD_OFF()</td></tr><tr><td>Verzeichnis:</td><td>$SEMIBOLD_ON()%2"
                           "$SEMIBOLD_OFF()</td></tr></table><br>Sie können die Datei jederzeit wieder in "
                           "$TR(TOLM_WEB) verschieben."))
            .arg(target.fileName())
            .arg(vn_getMaskedPath(target.absolutePath())));
    invokeUpdateToolbar();
}

// The reverse of moveToCloud: unlocks the stored case, saves the open one to path, deletes the
// stored one, then clears away the working copy, its backup and its registry entry. If saving or
// deleting fails, the stored case is locked again and the window keeps its cloud file.
bool CloudCaseSlots::moveToLocal(const QString& path)
{
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    // Has to be read up front, because removeCopy below deletes the .acc file while the record is
    // still needed for the backup name and the registry.
    const cloudFile file = cloudFile::fromAccFile(m_window.getFName(2));
    CloudTimeoutWatch watch(m_window);
    if (!file.isValid() || !cloud->unlockFile(file).isOk())
        return false;
    KvoServices::WaitCursor wait;
    vnMainProgressBar::setValue(20);
    // The case is on this computer before the stored one goes.
    if (vn_sichernDB(path, ProjektIndex::activeIndex()) != 0) {
        // The window goes on working with the cloud copy, so the lock released above is taken
        // again.
        cloud->lockFile(file);
        return false;
    }
    if (!cloud->deleteFile(file.id).isOk()) {
        cloud->lockFile(file);
        // The stored case still exists, so the local file just written goes again; otherwise the
        // same case would lie in both places.
        QFile::remove(path);
        return false;
    }
    // The window still names the cloud copy here. After setFName(path) this line would delete the
    // file just saved.
    removeCopy(m_window.getFName());
    QFile::remove(inFolder(vnTolmCloudUtils::cloudBackupFileDirectory(false), file.sicherungsFileName()));
    kvoDateiXml& registry = kvoDateiXml::instance();
    if (registry.lastError() == kvoDateiXml::NoError) {
        // The entry is found by its storage id, not by its path. The search ends with the first
        // hit, so at most one entry is deleted.
        for (const kvoDateiXmlEntry& entry : registry.getEntries(0, kvoDateiXml::ByUse)) {
            if (entry.getCloudFileId() == file.id) {
                registry.deleteEntry(entry);
                break;
            }
        }
    }
    vnMainProgressBar::setValue(50);
    m_window.setFName(path);
    m_window.setMainCaption();
    m_window.updateLastProject(path);
    refreshStartCentre();
    vnMainProgressBar::setValue(100);
    return true;
}

// The signal is sent only if a recent list really changed; a file found in neither list is passed
// over without notice.
void CloudCaseSlots::onCreateUploadDone(const QString& localFilePath, const QString& cloudSaveName,
                                        const cloudFile& file)
{
    if (recordUploadInRecentLists(localFilePath, cloudSaveName, file))
        emit m_window.localFileMovedToCloud();
}

// Refreshes what shows the login state: the start centre and the ribbon's tab bar. With the
// Toolbar component nothing is done.
void CloudCaseSlots::onLoginStateChanged()
{
    if (vnOptionsGlobal::isComponent(ComponentSwitch::Toolbar))
        return;
    refreshStartCentre();
    if (vnRibbonView* view = vnRibbonView::getInstance()) {
        if (QWidget* tabs = view->getTabWidget())
            tabs->update();
    }
}

// Closes the open cloud case: refreshes the login, asks for one if needed, then lets
// uploadAndClose store the copy. If that fails, the working copy stays on this computer, the user
// is told so and the account is logged out.
void CloudCaseSlots::closeCloudFile()
{
    const QString fileName = m_window.getFName();
    if (!vnTolmCloudUtils::isTolmCloudFall(fileName))
        return;
    const QString folder = vnTolmCloudUtils::cloudFileDirectory(false);
    // Canonical paths make links and ".." irrelevant to the comparison. For a missing folder
    // canonicalFilePath returns an empty string, so its existence is tested first; otherwise two
    // missing folders would count as the same.
    if (!QDir(folder).exists()
        || QFileInfo(QFileInfo(fileName).absolutePath()).canonicalFilePath() != QFileInfo(folder).canonicalFilePath())
        return;
    if (!vnCloudLoginDialog::checkCloudApi(nullptr))
        return;
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    bool loggedIn = false;
    {
        // The block ends the watch before the login dialog opens, so it covers the list request
        // and the login renewal but not the time the user spends in the dialog.
        CloudTimeoutWatch watch(m_window);
        QList<cloudFile> files;
        cloud->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles);
        // The result of loading the list is not looked at; the login state decides. renewLogin is
        // tried only when the client is not logged in any more.
        loggedIn = cloud->isLoggedIn() || cloud->renewLogin();
    }
    if (!loggedIn) {
        vnCloudLoginDialog dialog(&m_window);
        const QString account = cloudFile::fromAccFile(m_window.getFName(2)).accountName;
        dialog.preSetUsername(account, account.isEmpty());
        dialog.setWindowModality(Qt::WindowModal);
        // The dialog's result is not needed: isLoggedIn is asked again before the upload, so a
        // cancelled login leads to the message below.
        dialog.exec();
    }
    // If a caller already shows a bar, it is used as it is and left open; only a bar started here
    // is closed here.
    const bool ownBar = !vnMainProgressBar::isVisible();
    if (ownBar) {
        vnMainProgressBar::start(vn_replaceMacroText(QStringLiteral("$TR(TOLM_WEB)-Datei wird geschlossen...")), 0,
                                 100, false, true);
        vnMainProgressBar::step(10);
    }
    // Still logged out, or nothing uploaded: the copy stays here, locked.
    const bool closed = cloud->isLoggedIn() && uploadAndClose(fileName);
    if (ownBar) {
        vnMainProgressBar::setValue(100);
        vnMainProgressBar::close();
    }
    if (!closed) {
        KvoServices::Message::message(
            nullptr, kTitle,
            KvoServices::MessageText(
                QStringLiteral("<p>Zurzeit kann keine Verbindung zu $TR(TOLM_WEB) aufgebaut werden.</p><p>Wir haben "
                               "die Datei <i>%1</i> auf Ihrem Computer gesichert. Die Datei bleibt in $TR(TOLM_WEB) "
                               "gesperrt, bis Sie mit diesem Computer eine neue Verbindung zu $TR(TOLM_WEB) aufbauen "
                               "können.</p>"))
                .arg(cloudFile::fromAccFile(fileName + QStringLiteral(".acc")).humanReadableFileName()));
        cloud->logout();
    } else if (m_window.d->cloudLogoutPending) {
        // A logout that was put off until the case was closed is made up for now. In the failure
        // branch above the logout happens anyway, so the flag can be cleared after both.
        cloud->logout();
    }
    m_window.d->cloudLogoutPending = false;
}

// Uploads the working copy, releases the lock, turns the copy into the backup and empties the
// project. False means the case could not be stored or released, and closeCloudFile then tells the
// user that the copy stays here. True also covers another account's case, which is left untouched.
bool CloudCaseSlots::uploadAndClose(const QString& fileName)
{
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    const cloudFile file = cloudFile::fromAccFile(QFileInfo(fileName).fileName());
    if (!cloud->isCloudFileOwner(file)) {
        // The message names the owning account if the record has it, and otherwise only the file.
        // Without a file name there is nothing to name and no message appears.
        if (!file.name.isEmpty() && !file.accountName.isEmpty())
            kvoMessageError(nullptr,
                            KvoServices::MessageText(QStringLiteral("Die Datei <i>%1</i> gehört zu einem anderen "
                                                                    "$TR(ZELKKONTO). Bitte melden Sie sich als "
                                                                    "<i>%2</i> an."))
                                .arg(file.name)
                                .arg(file.accountName),
                            false, QStringLiteral("Fehler"));
        else if (!file.name.isEmpty())
            kvoMessageError(nullptr,
                            KvoServices::MessageText(QStringLiteral("Die Datei <i>%1</i> gehört zu einem anderen "
                                                                    "$TR(ZELKKONTO)."))
                                .arg(file.name),
                            false, QStringLiteral("Fehler"));
        // Another account's case is not this account's to close: it stays as it is.
        return true;
    }
    const QList<cloudFile> listed
        = cloud->getLastFileList(vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles);
    for (const cloudFile& entry : listed) {
        // The bar moves by 10 for each entry looked at and once more for the match: if the case is
        // third in the list, that makes 40.
        vnMainProgressBar::step(10);
        // The second test matters when the record has no id: its -1 would otherwise match a listed
        // entry that also has -1.
        if (entry.id != file.id || entry.id == -1)
            continue;
        vnMainProgressBar::step(10);
        CloudTimeoutWatch watch(m_window);
        // The upload comes before the unlock, so the lock is not released while the storage still
        // holds the older state.
        if (!cloud->upload(entry.id, fileName).isOk())
            return false;
        // An entry not listed as locked needs no release. A failed release ends the call before
        // the rename, so the working copy keeps its name.
        if (entry.lockState == cloudFile::Locked && !cloud->unlockFile(entry).isOk())
            return false;
        const QString backup = inFolder(vnTolmCloudUtils::cloudBackupFileDirectory(true), entry.sicherungsFileName());
        // Over an older backup in one step, so that one of the two is always there.
        if (std::rename(QFile::encodeName(fileName).constData(), QFile::encodeName(backup).constData()) != 0) {
            // Read right after the rename, before the logging and the message can overwrite errno.
            const QString why = QString::fromLocal8Bit(std::strerror(errno));
            vn_logWarning(QStringLiteral("Arbeitskopie %1 nicht nach %2 verschoben: %3").arg(fileName, backup, why));
            // Only a notice: the case is already uploaded, so closing goes on and the copy remains
            // under its old name.
            kvoMessageHinweis(nullptr,
                              KvoServices::MessageText(QStringLiteral("Der Fall wurde nach $TR(TOLM_WEB) hochgeladen. Die "
                                                                      "Arbeitskopie %1 konnte nicht zur Sicherung %2 "
                                                                      "verschoben werden (%3); sie bleibt an ihrem "
                                                                      "Platz."))
                                  .arg(QDir::toNativeSeparators(fileName))
                                  .arg(QDir::toNativeSeparators(backup))
                                  .arg(why));
        }
        vn_neuesProjekt(ProjektIndex::activeIndex());
        // With an empty name the window no longer refers to the copy that has just become the
        // backup.
        m_window.setFName(QString());
        return true;
    }
    // The case was not in the list, so nothing was uploaded and the open case stays as it was.
    return false;
}

// Before the start centre is created there is nothing to refresh. findChildren searches all
// levels, so nested widgets are reached too.
void CloudCaseSlots::refreshStartCentre()
{
    if (KVO_StartCenter* centre = m_window.d->m_StartCenter) {
        for (KVO_StartCenterWidget* widget : centre->findChildren<KVO_StartCenterWidget*>())
            widget->optionsChanged();
    }
}

// Frame for both moves: the bar runs from 0 to 100, the range in which the moves set their values,
// and is closed before the failure message appears. The result goes back to the caller, which
// shows its own success text.
bool CloudCaseSlots::runMove(const std::function<bool()>& move)
{
    vnMainProgressBar::start(vn_replaceMacroText(kMoving), 0, 100, false, true);
    const bool moved = move();
    vnMainProgressBar::close();
    if (!moved)
        KvoServices::Message::message(nullptr, kTitle, kMoveFailed);
    return moved;
}

// Opens the account flyout at the clicked ribbon tab; a user who is not logged in gets the login
// dialog instead.
void CloudCaseSlots::showRibbonFlyout(const QRect& rect)
{
    if (!vnCloudAccessManager::getInstance()->isLoggedIn()) {
        vnCloudLoginDialog::showIfNeed(&m_window);
        return;
    }
    vnRibbonView* view = vnRibbonView::getInstance();
    QWidget* tabs = view ? view->getTabWidget() : nullptr;
    if (!tabs)
        return;
    // rect is relative to the tab bar, and only its corner is converted. With the bar at (100, 50)
    // on the screen, a rect at (20, 5) of size 80 x 30 becomes one at (120, 55) of the same size.
    const QRect target(tabs->mapToGlobal(rect.topLeft()), rect.size());
    auto* flyout = new KVO::CloudRibbonFlyout(tabs, target, 0, &m_window);
    // The flyout outlives this call, since show returns at once; it frees itself when closed.
    flyout->setDeleteOnClose(true);
    flyout->setPointerPosition(18);
    // Queued, so the logout, which may close a case, starts only after the flyout has finished
    // handling the click.
    QObject::connect(flyout, &KVO::CloudRibbonFlyout::logoutClicked, &m_window, &vnFhoMainWindow::logoutCloudStep1,
                     Qt::QueuedConnection);
    flyout->show();
}

void CloudCaseSlots::showServerConfig()
{
    if (!vnTolmCloudUtils::isCloudActive())
        return;
    vnCloudServerDlg dialog(nullptr);
    dialog.setWindowModality(Qt::WindowModal);
    const KvoServices::DarkenWidgetRAII darken;
    dialog.exec();
}

// Asks whether to go on waiting for a stalled request. Only a clear No while the request still
// exists leaves the timer stopped; Yes, closing the dialog or the end of the request starts it
// again if it still exists.
void CloudCaseSlots::timeout(QNetworkReply* reply, QTimer* timer)
{
    // Either may be gone while the question is open.
    const QPointer<QNetworkReply> guardedReply(reply);
    const QPointer<QTimer> guardedTimer(timer);
    KVO::Dialog box(nullptr, KVO::Dialog::Plain, KVO::DialogButton::Yes | KVO::DialogButton::No,
                    KVO::DialogButton::Yes);
    box.setObjectName(QStringLiteral("cloudTimeoutQuestion"));
    box.setWindowTitle(vn_replaceMacroText(kTitle));
    auto* text = new QLabel(vn_replaceMacroText(QStringLiteral("Die Verbindung zu $TR(TOLM_WEB) wurde unterbrochen. "
                                                               "Möchten Sie die Übertragung fortsetzen?")));
    text->setWordWrap(true);
    text->setContentsMargins(16, 16, 16, 8);
    box.setContent(text);
    // If the request ends by itself, the question is pointless and the dialog closes. The
    // connection belongs to box and ends with it.
    if (reply)
        QObject::connect(reply, &QObject::destroyed, &box, &QDialog::reject);
    // A rejected dialog gives NoButton, not No, so a request that vanished is not mistaken for the
    // user's refusal.
    const int answer = KvoServices::runModalDialog(box) == 1 ? box.pressedButton() : int(KVO::DialogButton::NoButton);
    // No: the timer stays stopped, and the storage client ends the request.
    if (answer == KVO::DialogButton::No && guardedReply)
        return;
    // Started without an argument, the timer runs with the interval it already had, so the user is
    // given the same waiting time again.
    if (guardedTimer)
        guardedTimer->start();
}
