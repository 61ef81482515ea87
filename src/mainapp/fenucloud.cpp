// The online storage's text commands: the interpreter behind tolmcloudAction.
#include "mainapp/fenucloud.h"

#include "core/data/datentyp.h"
#include "mainapp/casefilecheck.h"
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"
#include "mainapp/fenucloudslots.h"
#include "mainapp/showbackstageguard.h"

#include "base/log/vnlog.h"
#include "core/case/casestore.h"
#include "core/case/projektindex.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/commands/wmcommand.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/startcode.h"
#include "core/recent/kvodateixml.h"
#include "core/recent/recentprojectlist.h"
#include "gui/application/vncommonapplication.h"
#include "gui/message/vnmessagebox.h"
#include "gui/cloud/vncloudlogindialog.h"
#include "gui/cloud/vncloudtransferdialogs.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/help/fenuhelp.h"
#include "gui/links/vnlinkdispatcher.h"
#include "kvoservices/message/message.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>

namespace {

const char* const kSource = "mainapp/fenucloud";
const QString kTitle = QStringLiteral("$TR(TOLM_WEB)");
const QString kNoConnectionTitle = QStringLiteral("Keine Verbindung möglich");
const QString kNoConnection = QStringLiteral("Zurzeit kann keine Verbindung zu $TR(TOLM_WEB) hergestellt werden.");
const QString kLockedElsewhere = QStringLiteral("Diese Datei ist auf einem anderen Computer geöffnet. Bitte schließen "
                                                "Sie sie dort bevor Sie die Datei hier weiterbearbeiten.");
const QString kNotFound = QStringLiteral("Die Datei konnte nicht gefunden werden.");
const QString kOtherAccount = QStringLiteral("<p>Die Datei <i>%1</i> gehört zu einem anderen $TR(ZELKKONTO).</p>");
const QString kOtherAccountNamed = QStringLiteral("<p>Die Datei <i>%1</i> gehört zu einem anderen "
                                                  "$TR(ZELKKONTO).</p><p>Bitte melden Sie sich als \"%2\" an.</p>");
const QString kChecking = QStringLiteral("$TR(TOLM_WEB)-Dateien werden geprüft...");
const QString kOpening = QStringLiteral("$TR(TOLM_WEB)-Datei wird geöffnet...");
const QString kHelpPage = QStringLiteral("tech/tolmcloud_was_ist_fenutolmweb.html");
// The address of the service's start page (default section); empty until set.
const QString kWebAddressKey = QStringLiteral("TolmWebAdresse");

using CloudCommandRules::Command;

QString companionOf(const QString& path)
{
    return path + QStringLiteral(".acc");
}

void writeCompanionIfMissing(const cloudFile& entry, const QString& path)
{
    if (!QFileInfo::exists(companionOf(path)))
        entry.saveAsAccFile();
    recordCloudCopy(path, entry);
}

// The copy this command made becomes a cloud case.
bool markAsCloudCopy(const cloudFile& entry, const QString& path)
{
    if (!entry.saveAsAccFile())
        return false;
    recordCloudCopy(path, entry);
    return true;
}

// Removes a copy this command made, its companion and its registry entry.
void removeCopy(const QString& path)
{
    QFile::remove(path);
    QFile::remove(companionOf(path));
    kvoDateiXml& registry = kvoDateiXml::instance();
    const kvoDateiXmlEntry entry = registry.getEntryByFilepathHash(kvoDateiXmlEntry::filePathHash(path));
    if (entry.isValid())
        registry.deleteEntry(entry);
}

QString inFolder(const QString& folder, const QString& name)
{
    return QStringLiteral("%1%2%3").arg(folder, QDir::separator(), name);
}

const cloudFile* findById(const QList<cloudFile>& files, int id)
{
    for (const cloudFile& file : files) {
        if (file.id == id)
            return &file;
    }
    return nullptr;
}

// A case open on another computer of the account is taken only with the
// user's consent; the entry then asks the storage to hand the lock over.
bool mayTakeOver(cloudFile& entry)
{
    if (entry.lockState != cloudFile::LockedElsewhere)
        return true;
    if (!vnCloudFileDialog::shouldCloseFile(entry.id, 0))
        return false;
    entry.lockState = cloudFile::Unlocked;
    return true;
}

void logFailedOpen()
{
    kvo_logAssert(kSource, __LINE__, QStringLiteral("opened Datei konnte nicht geoeffnet werden"));
}

} // namespace

// Time-out watch and progress.

CloudTimeoutWatch::CloudTimeoutWatch(vnFhoMainWindow& window)
    : m_connection(QObject::connect(vnCloudAccessManager::getInstance(), SIGNAL(timeout(QNetworkReply*, QTimer*)),
                                    &window, SLOT(cloudTimeout(QNetworkReply*, QTimer*))))
{
}

CloudTimeoutWatch::~CloudTimeoutWatch()
{
    QObject::disconnect(m_connection);
}

void CloudCommandProgress::start(const QString& text)
{
    close();
    m_shown = vn_isBackStageActive() && !vnMainProgressBar::isVisible();
    if (m_shown)
        vnMainProgressBar::start(vn_replaceMacroText(text), 0, 100, false, true);
}

void CloudCommandProgress::step(int amount)
{
    if (m_shown)
        vnMainProgressBar::step(amount);
}

void CloudCommandProgress::setValue(int value)
{
    if (m_shown)
        vnMainProgressBar::setValue(value);
}

void CloudCommandProgress::close()
{
    if (!m_shown)
        return;
    vnMainProgressBar::setValue(100);
    vnMainProgressBar::close();
    m_shown = false;
}

// Commands.

void CloudCommands::run(const QString& text)
{
    const Command command = CloudCommandRules::parse(text);
    if (command.partCount == 3)
        return runThreePart(command.name);
    if (command.partCount != 4)
        return;
    ShowBackStageGuard guard;
    if (command.name == QLatin1String("openfile"))
        openFile(command.mode, guard);
    else if (command.name == QLatin1String("openlastproject"))
        openLastProject(command, guard);
    else if (command.name == QLatin1String("due"))
        due(command.mode, guard);
    else
        kvo_logAssert(kSource, __LINE__, QStringLiteral("Unbekannter Befehl"));
}

void CloudCommands::openFile(PROGRAM_MODE mode, ShowBackStageGuard& guard)
{
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    if (!loginIfNeeded()) {
        guard.setShowBackStage();
        return;
    }
    CloudCommandProgress progress;
    storeLeftOverCopies(progress, Progress::StepEach);
    QList<cloudFile> files;
    vnCloudAccessError error;
    {
        CloudTimeoutWatch watch(m_window);
        error = cloud->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles);
    }
    if (!error.isOk()) {
        KvoServices::Message::message(nullptr, kNoConnectionTitle, kNoConnection);
        guard.setShowBackStage();
        return;
    }
    const QString folder = vnTolmCloudUtils::cloudFileDirectory(true);
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    if (vnTolmCloudUtils::isTolmCloudFall(openFileName()) && !closeOpenCloudCase()) {
        guard.setShowBackStage();
        return;
    }

    const cloudFile wanted = takeFileFromOpenDialog();
    const cloudFile* listed = findById(files, wanted.id);
    if (!listed) {
        guard.setShowBackStage();
        if (!wanted.accountId.isEmpty() && wanted.accountId != cloud->accountId())
            showOtherAccount(wanted.humanReadableFileName(), wanted.accountName, nullptr);
        else
            KvoServices::Message::message(nullptr, kTitle, kNotFound);
        return;
    }
    cloudFile entry = *listed;
    if (!mayTakeOver(entry)) {
        guard.setShowBackStage();
        return;
    }
    const QString path = inFolder(folder, entry.fileName());
    bool failed = false;
    if (QFileInfo::exists(path)) {
        // A copy already here may hold the only changes of a close that
        // could not upload: a failed open keeps it.
        writeCompanionIfMissing(entry, path);
        if (!openCopy(mode, path)) {
            CloudTimeoutWatch watch(m_window);
            cloud->unlockFile(entry);
            failed = true;
        }
    } else {
        progress.start(kOpening);
        progress.step(20);
        failed = fetchAndOpen(entry, mode, path, progress) != Fetch::Opened;
    }
    if (failed)
        guard.setShowBackStage();
}

CloudCommands::Fetch CloudCommands::fetchAndOpen(cloudFile& entry, PROGRAM_MODE mode, const QString& path,
                                                 CloudCommandProgress& progress)
{
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    CloudTimeoutWatch watch(m_window);
    if (!entry.isLockedFromMe()) {
        const vnCloudAccessError lock = cloud->lockFile(entry);
        if (!lock.isOk()) {
            progress.close();
            showLockRefused(lock);
            return Fetch::LockRefused;
        }
    }
    const vnCloudAccessError download = cloud->download(entry, path);
    progress.close();
    bool opened = false;
    if (download.type() == vnCloudAccessError::FileEmpty) {
        // Stored without content yet: a new case of the mode takes its place.
        m_window.slotHandleModiSelection(mode, CommandId::NewCase, vn_getStartcodeForProgrammmode(mode));
        opened = vn_sichernDB(path, ProjektIndex::activeIndex()) == 0 && markAsCloudCopy(entry, path)
                 && openCopy(mode, path);
    } else if (download.isOk()) {
        opened = markAsCloudCopy(entry, path) && openCopy(mode, path);
    }
    if (opened)
        return Fetch::Opened;
    if (cloud->isLoggedIn())
        cloud->unlockFile(entry);
    // Only the copy this command made goes.
    removeCopy(path);
    return Fetch::Failed;
}

void CloudCommands::storeLeftOverCopies(CloudCommandProgress& progress, Progress kind)
{
    progress.start(kChecking);
    kind == Progress::StepEach ? progress.step(10) : progress.setValue(10);
    {
        CloudTimeoutWatch watch(m_window);
        vnCloudAccessManager::getInstance()->uploadOpenFilesAfterLogin(openFileName(), [&progress, kind] {
            kind == Progress::StepEach ? progress.step(10) : progress.setValue(10);
        });
    }
    progress.close();
}

bool CloudCommands::openCopy(PROGRAM_MODE mode, const QString& path)
{
    const bool opened = m_window.openLocalFileForCloud(mode, path);
    if (!opened)
        logFailedOpen();
    return opened;
}

void CloudCommands::openLastProject(const Command& command, ShowBackStageGuard& guard)
{
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    bool available = false;
    {
        CloudTimeoutWatch watch(m_window);
        available = cloud->isServerAvailable();
    }
    if (!available)
        return openLastProjectOffline(command.arguments, command.mode);
    if (command.arguments.size() != 1)
        return;

    // The wanted file: its id, local name and account as the registry knows them.
    int cloudId = 0;
    bool resolved = true;
    QString localName, accountName, accountId, displayText;
    const CloudCommandRules::RecentArgument argument = CloudCommandRules::recentArgument(command.fourthPart);
    const kvoDateiXml& registry = kvoDateiXml::instance();
    if (argument.isIndex) {
        QString path;
        if (argument.ok && registry.lastError() == kvoDateiXml::NoError) {
            QList<kvoDateiXmlEntry> entries = registry.getEntries(command.mode, kvoDateiXml::ByUse);
            KVO::FileListSorting(KVO::FileListSorting::LastChange, KVO::FileListSorting::Descending).sort(entries);
            if (argument.index < unsigned(entries.size())) {
                const kvoDateiXmlEntry& entry = entries.at(int(argument.index));
                path = entry.getFilePath();
                accountName = entry.cloudAccountName();
                accountId = entry.cloudAccountId();
            }
        }
        localName = QFileInfo(path).fileName();
        cloudId = QFileInfo(path).baseName().toInt(&resolved, 10);
    } else if (!argument.hash.isEmpty() && registry.lastError() == kvoDateiXml::NoError) {
        const kvoDateiXmlEntry entry = registry.getEntryByFilepathHash(argument.hash);
        cloudId = entry.getCloudFileId();
        localName = cloudFile::idToFileName(cloudId, true, QStringLiteral("EST"));
        accountName = entry.cloudAccountName();
        accountId = entry.cloudAccountId();
        displayText = QDir::toNativeSeparators(entry.cloudFileDisplayText());
    }
    if (!resolved)
        return;

    QList<cloudFile> files;
    {
        CloudTimeoutWatch watch(m_window);
        cloud->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles);
    }
    if (!loginIfNeeded())
        return;
    const QString folder = QDir::toNativeSeparators(vnTolmCloudUtils::cloudFileDirectory(false));
    if (inFolder(folder, localName) == openFileName() && !closeOpenCloudCase()) {
        guard.setShowBackStage();
        return;
    }
    CloudCommandProgress progress;
    storeLeftOverCopies(progress, Progress::StayAtTen);
    {
        CloudTimeoutWatch watch(m_window);
        cloud->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles);
    }

    progress.start(kOpening);
    progress.step(20);
    TemporaryModes modes;
    modes.set(PROGRAM_MODE::EST, command.mode);
    for (cloudFile entry : files) {
        progress.step(20);
        if (entry.id != cloudId)
            continue;
        const QString path = inFolder(vnTolmCloudUtils::cloudFileDirectory(true), entry.fileName());
        progress.step(20);
        modes.restore();
        const PROGRAM_MODE openMode = CloudCommandRules::modeOfTaxKind(entry.taxKind, command.mode);
        if (QFileInfo::exists(path)) {
            writeCompanionIfMissing(entry, path);
            if (!openCopy(openMode, path)) {
                CloudTimeoutWatch watch(m_window);
                cloud->unlockFile(entry);
            }
        } else {
            if (!mayTakeOver(entry)) {
                progress.close();
                guard.setShowBackStage();
                return;
            }
            fetchAndOpen(entry, openMode, path, progress);
        }
        progress.close();
        return;
    }
    progress.close();
    modes.restore();

    const bool otherAccount = accountId.isEmpty() ? accountName != cloud->accountName()
                                                  : accountId != cloud->accountId();
    if (!otherAccount)
        KvoServices::Message::message(nullptr, kTitle, kNotFound);
    else if (!displayText.isEmpty())
        showOtherAccount(displayText, accountName, nullptr);
}

void CloudCommands::openLastProjectOffline(const QStringList& arguments, PROGRAM_MODE mode)
{
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    bool isNumber = false;
    const int n = arguments.size() == 1 ? arguments.first().toInt(&isNumber, 10) : 0;
    if (isNumber) {
        const QString recent = n >= 1 && RecentProjectList::count() >= n ? RecentProjectList::path(n) : QString();
        const QString copy = recent.isEmpty() ? QString()
                                              : inFolder(vnTolmCloudUtils::cloudFileDirectory(false),
                                                         QFileInfo(recent).fileName().toLower());
        if (!copy.isEmpty() && QFileInfo::exists(copy))
            openCopy(mode, copy);
        else
            KvoServices::Message::message(nullptr, kNoConnectionTitle, kNoConnection);
    }
    cloud->logout();
}

void CloudCommands::due(PROGRAM_MODE mode, ShowBackStageGuard& guard)
{
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    QList<cloudFile> files;
    const auto loadSources = [&] {
        CloudTimeoutWatch watch(m_window);
        cloud->loadFileList(files, vnCloudAccessManager::TakeoverSources, vnCloudAccessManager::AllFiles);
    };
    loadSources();
    if (!loginIfNeeded())
        return;
    if (files.isEmpty())
        loadSources();
    const cloudFile wanted = takeFileFromOpenDialog();
    if (!wanted.isValid())
        return;
    const cloudFile* listed = findById(files, wanted.id);
    const QString folder = vnTolmCloudUtils::cloudDueFileDirectory(true);
    if (!listed || folder.isEmpty() || !QDir(folder).exists())
        return;
    cloudFile entry = *listed;
    QString path = inFolder(folder, entry.fileName());
    // A takeover only reads the case: it is not locked.
    if (!mayTakeOver(entry)) {
        guard.setShowBackStage();
        return;
    }
    vnCloudAccessError error;
    {
        CloudTimeoutWatch watch(m_window);
        error = cloud->download(entry, path);
    }
    if (error.type() == vnCloudAccessError::FileEmpty) {
        KvoServices::Message::message(&m_window, kTitle, KvoServices::MessageText(QStringLiteral("%1")).arg(error.text()));
        return;
    }
    if (!error.isOk()) {
        KvoServices::Message::message(&m_window, kTitle,
                                      QStringLiteral("Bei der Datenübernahme ist ein Fehler aufgetreten. Bitte "
                                                     "versuchen Sie es erneut."));
        return;
    }
    if (!QFileInfo::exists(path))
        return;
    path = QDir::toNativeSeparators(path);
    if (vnOptionsGlobal::getOptionData(OptionKey::UseStartcenter, OptionSection::Private).toInt() == 0) {
        vnCommandEvt evt(&m_window, CommandId::CloseCase);
        m_window.command(&evt);
    }
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), QStringLiteral("DUE_FROM_TOLMCLOUD"),
                                                   OptionSection::Private);
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QFileInfo(path).absolutePath()),
                                                   QStringLiteral("TOLMCLOUD_DUE_PATH"), OptionSection::Private);
    entry.saveAsAccFile(folder);
    m_window.startDueAuswahl(mode, path);
}

void CloudCommands::runThreePart(const QString& name)
{
    const auto is = [&name](const char* command) { return name == QLatin1String(command); };
    const auto begins = [&name](const char* command) { return name.startsWith(QLatin1String(command)); };
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    if (is("anmelden")) {
        if (vnCloudLoginDialog::checkCloudApi(nullptr)) {
            vnCloudLoginDialog dialog(&m_window);
            dialog.exec();
        }
    } else if (is("abmelden")) {
        if (vnTolmCloudUtils::isTolmCloudFall(openFileName())) {
            // The log-out follows when the case is closed (closeCloudFile).
            m_window.d->cloudLogoutPending = true;
            if (QObject* widget = vnCommonApplication::commonMainWidget())
                PostQtWmCommand(*widget, CommandId::CloseCase, 0u);
        } else if (cloud && cloud->isLoggedIn()) {
            cloud->logout();
        } else {
            kvoMessageHinweis(&m_window, QStringLiteral("Sie sind bei der Online-Ablage nicht angemeldet."), false,
                              QStringLiteral("Abmelden"));
        }
    } else if (begins("uploadnew")) {
        if (!loginIfNeeded())
            return;
        vnCloudUploadDialog dialog(int(vnCloudFileKind::Case), &m_window);
        QObject::connect(&dialog, &vnCloudUploadDialog::uploadOpenFile, &m_window, &vnFhoMainWindow::moveOpenFileToCloud);
        QObject::connect(&dialog, &vnCloudUploadDialog::localFileUploaded, &m_window,
                         &vnFhoMainWindow::recentLocalFileUploaded);
        QObject::connect(&dialog, &vnCloudUploadDialog::uploadSucceeded, &m_window,
                         &vnFhoMainWindow::onCloudCreateUploadDone);
        dialog.exec();
    } else if (begins("uploadopenfile")) {
        // A case never saved has no file to move; the dialog would offer none.
        if (openFileName().isEmpty()) {
            KvoServices::Message::message(&m_window, kTitle,
                                          QStringLiteral("Bitte speichern Sie den Fall zuerst. Danach können Sie ihn "
                                                         "in $TR(TOLM_WEB) ablegen."));
            return;
        }
        if (!loginIfNeeded())
            return;
        vnCloudUploadDialog dialog(int(vnCloudFileKind::Case), &m_window);
        dialog.setFixedFile(openFileName());
        QObject::connect(&dialog, &vnCloudUploadDialog::uploadOpenFile, &m_window, &vnFhoMainWindow::moveOpenFileToCloud);
        dialog.exec();
    } else if (begins("downloadopenfile")) {
        if (!loginIfNeeded())
            return;
        vnCloudDownloadDialog dialog(int(vnCloudFileKind::Case), &m_window);
        dialog.setFixedCloudFile(cloudFile::fromAccFile(m_window.getFName(2)));
        QObject::connect(&dialog, &vnCloudDownloadDialog::downloadOpenFile, &m_window,
                         &vnFhoMainWindow::moveOpenFileToLocalRechner);
        dialog.exec();
    } else if (is("remove")) {
        if (!loginIfNeeded())
            return;
        vnCloudDownloadDialog dialog(int(vnCloudFileKind::Case), &m_window);
        QObject::connect(&dialog, &vnCloudDownloadDialog::downloadedRecentFile, &m_window,
                         &vnFhoMainWindow::recentCloudFileDownloaded);
        QObject::connect(&dialog, &vnCloudDownloadDialog::downloadOpenFile, &m_window,
                         &vnFhoMainWindow::moveOpenFileToLocalRechner);
        dialog.exec();
    } else if (is("about")) {
        KVO::FenuHelp::call(GetGlobal()->Getfenu_hlp(), 2, kHelpPage);
    } else if (is("openmytolmweb")) {
        openWebPage(vnOptionsGlobal::getOptionData(kWebAddressKey).toQString(),
                    QStringLiteral("Für $TR(TOLM_WEB) ist keine Internetadresse eingerichtet."));
    } else if (is("opentolmweb_datenschutz")) {
        openWebPage(vn_translate(QStringLiteral("NUTZUNGSBEDINGUNGEN_TOLMWEB")),
                    QStringLiteral("Für die Nutzungsbedingungen von $TR(TOLM_WEB) ist keine Internetadresse "
                                   "eingerichtet."));
    } else if (is("opendebug")) {
        showDebugWindow();
    } else if (is("uploadelsterzertifikat")) {
        if (!loginIfNeeded())
            return;
        vnCloudUploadDialog dialog(int(vnCloudFileKind::ElsterCertificate), &m_window);
        dialog.exec();
    } else if (is("downloadelsterzertifikat")) {
        if (!loginIfNeeded())
            return;
        vnCloudDownloadDialog dialog(int(vnCloudFileKind::ElsterCertificate), &m_window);
        dialog.exec();
    } else {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("Unbekannter Befehl"));
    }
}

bool CloudCommands::closeOpenCloudCase()
{
    if (!m_window.passCaseGate())
        return false;
    m_window.closeCloudFile();
    return true;
}

bool CloudCommands::loginIfNeeded()
{
    vnCloudLoginDialog::showIfNeed(&m_window);
    return vnCloudAccessManager::getInstance()->isLoggedIn();
}

cloudFile CloudCommands::takeFileFromOpenDialog()
{
    const QVariant stored = m_window.property("CloudFileFromOpenDialog");
    m_window.setProperty("CloudFileFromOpenDialog", QVariant());
    return stored.canConvert<cloudFile>() ? stored.value<cloudFile>() : cloudFile();
}

void CloudCommands::showLockRefused(const vnCloudAccessError& error)
{
    if (error.type() == vnCloudAccessError::LockedByOther)
        KvoServices::Message::message(nullptr, kTitle, kLockedElsewhere);
    else
        KvoServices::Message::message(nullptr, kNoConnectionTitle, kNoConnection);
}

void CloudCommands::showOtherAccount(const QString& displayName, const QString& accountName, QWidget* parent)
{
    const KvoServices::MessageText text = accountName.isEmpty()
                                              ? KvoServices::MessageText(kOtherAccount).arg(displayName)
                                              : KvoServices::MessageText(kOtherAccountNamed).arg(displayName).arg(accountName);
    KvoServices::Message::message(parent, kTitle, text);
}

void CloudCommands::openWebPage(const QString& address, const QString& missingText)
{
    // Only web addresses open; the system's runFile takes this place.
    if (!CloudCommandRules::isWebAddress(address)) {
        if (!address.trimmed().isEmpty())
            vn_logWarning(QStringLiteral("Online-Speicher: keine Internetadresse: %1").arg(address));
        KvoServices::Message::message(&m_window, kTitle, missingText);
        return;
    }
    vnLinkDispatcher::dispatch(address.trimmed(), LinkOrigin::Program);
}

void CloudCommands::showDebugWindow()
{
    QString text;
    vnCloudAccessManager::getInstance()->getDebugInformation(text);
    auto* browser = new QTextBrowser;
    browser->setObjectName(QStringLiteral("cloudDebugWindow"));
    browser->setWindowTitle(vn_replaceMacroText(kTitle));
    browser->setPlainText(text);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setMinimumSize(500, 400);
    browser->show();
}

QString CloudCommands::openFileName() const
{
    return m_window.getFName();
}
