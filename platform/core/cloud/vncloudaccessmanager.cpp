#include "core/cloud/vncloudaccessmanager.h"

#include "base/log/vnlog.h"
#include "core/cloud/foldercloudstorage.h"
#include "core/files/filenamehelper.h"
#include "core/cloud/vntolmcloudutils.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace {

vnCloudAccessManager* s_instance = nullptr;

vnCloudAccessManager::BankingServiceMaker& defaultBankingService()
{
    static vnCloudAccessManager::BankingServiceMaker maker;
    return maker;
}

std::unique_ptr<BankingServiceBackend> makeDefaultBankingService()
{
    return defaultBankingService() ? defaultBankingService()() : nullptr;
}

vnCloudAccessError noBankingService()
{
    return vnCloudAccessError(vnCloudAccessError::ServerUnavailable,
                              QStringLiteral("Der Bankdienst ist in diesem Programm nicht eingerichtet."));
}

bool passesFilter(const cloudFile& file, vnCloudAccessManager::Filter filter)
{
    switch (filter) {
    case vnCloudAccessManager::OpenableFiles:
        return file.year == cloudFile::CurrentYear;
    case vnCloudAccessManager::PreviousYearFiles:
        return file.year == cloudFile::CurrentYear - 1;
    case vnCloudAccessManager::TakeoverSources:
        return file.year == cloudFile::CurrentYear || file.year == cloudFile::CurrentYear - 1;
    }
    return false;
}

bool passesFilterType(const cloudFile& file, vnCloudAccessManager::FilterType filterType)
{
    switch (filterType) {
    case vnCloudAccessManager::IncomeTaxFiles:
        return file.isIncomeTaxKind();
    case vnCloudAccessManager::VatFiles:
        return file.taxKind == QLatin1String("UST");
    case vnCloudAccessManager::TradeTaxFiles:
        return file.taxKind == QLatin1String("GST");
    case vnCloudAccessManager::AllFiles:
        return true;
    }
    return false;
}

bool isSameFile(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

vnCloudAccessManager* vnCloudAccessManager::getInstance()
{
    if (!s_instance)
        s_instance = new vnCloudAccessManager;
    return s_instance;
}

bool vnCloudAccessManager::hasInstance()
{
    return s_instance != nullptr;
}

void vnCloudAccessManager::releaseInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

vnCloudAccessManager::vnCloudAccessManager()
    : m_backend(std::make_unique<FolderCloudStorage>())
    , m_banking(makeDefaultBankingService())
{
}

vnCloudAccessManager::~vnCloudAccessManager() = default;

void vnCloudAccessManager::setBackend(std::unique_ptr<CloudStorageBackend> backend)
{
    logout();
    m_backend = backend ? std::move(backend) : std::make_unique<FolderCloudStorage>();
    m_lastFiles.clear();
}

void vnCloudAccessManager::setDefaultBankingService(BankingServiceMaker maker)
{
    defaultBankingService() = std::move(maker);
}

void vnCloudAccessManager::setBankingBackend(std::unique_ptr<BankingServiceBackend> backend)
{
    abort();
    m_banking = backend ? std::move(backend) : makeDefaultBankingService();
    m_finanzenStatus = FinanzenStatus();
}

void vnCloudAccessManager::setRequestTimeout(int milliseconds)
{
    m_requestTimeoutMs = qMax(1, milliseconds);
}

vnCloudAccessManager::Error vnCloudAccessManager::login(const QString& userName, const QString& password)
{
    if (userName.trimmed().isEmpty() || password.isEmpty())
        return Error(Error::InvalidInput);
    const CloudResult result = await(m_backend->login(userName, password));
    if (!result.error.isOk()) {
        vn_logWarning(QStringLiteral("Online-Speicher: Anmeldung als %1 fehlgeschlagen: %2").arg(userName, result.error.text()));
        return result.error;
    }
    startSession(result.account);
    return Error();
}

vnCloudAccessManager::Error vnCloudAccessManager::createAccount(const QString& userName, const QString& password)
{
    if (userName.trimmed().isEmpty() || password.isEmpty())
        return Error(Error::InvalidInput);
    const CloudResult result = await(m_backend->createAccount(userName.trimmed(), password));
    if (!result.error.isOk()) {
        vn_logWarning(QStringLiteral("Online-Speicher: Konto %1 nicht angelegt: %2").arg(userName, result.error.text()));
        return result.error;
    }
    vn_logInfo(QStringLiteral("Online-Speicher: Konto %1 angelegt").arg(result.account.name));
    startSession(result.account);
    return Error();
}

void vnCloudAccessManager::startSession(const CloudAccount& account)
{
    logout();
    m_account = account;
    vn_logInfo(QStringLiteral("Online-Speicher: angemeldet als %1").arg(m_account.name));
    renewFinanzenStatus();
    emit userLoggedIn();
}

bool vnCloudAccessManager::renewLogin()
{
    if (!isLoggedIn())
        return false;
    const CloudResult result = send([this](CloudStorageBackend& backend) { return backend.checkAccount(m_account); });
    if (result.error.type() == Error::NotLoggedIn)
        logout();
    if (result.error.isOk())
        renewFinanzenStatus();
    return result.error.isOk();
}

vnCloudAccessManager::Error vnCloudAccessManager::logout()
{
    if (!isLoggedIn())
        return Error();
    vn_logInfo(QStringLiteral("Online-Speicher: %1 abgemeldet").arg(m_account.name));
    m_account = CloudAccount();
    m_lastFiles.clear();
    m_finanzenStatus = FinanzenStatus();
    emit userLoggedOut();
    return Error();
}

bool vnCloudAccessManager::isServerAvailable()
{
    return await(m_backend->ping()).error.isOk();
}

vnCloudAccessManager::Error vnCloudAccessManager::loadFileList(QList<cloudFile>& files, Filter filter, FilterType filterType)
{
    files.clear();
    const Error error = refreshFileList();
    if (error.isOk())
        files = getLastFileList(filter, filterType);
    return error;
}

QList<cloudFile> vnCloudAccessManager::getLastFileList(Filter filter, FilterType filterType) const
{
    QList<cloudFile> files;
    for (const cloudFile& file : m_lastFiles) {
        if (passesFilter(file, filter) && passesFilterType(file, filterType))
            files.append(file);
    }
    return files;
}

vnCloudAccessManager::Error vnCloudAccessManager::getFileId(int& id, const QString& path, const QString& taxKind, bool createNew)
{
    id = -1;
    const QString name = QFileInfo(path).completeBaseName();
    const CloudResult result = send([&](CloudStorageBackend& backend) {
        return createNew ? backend.createFile(m_account, name, taxKind, cloudFile::CurrentYear)
                         : backend.findFile(m_account, name, taxKind);
    });
    if (result.error.isOk())
        id = result.fileId;
    return result.error;
}

cloudFile vnCloudAccessManager::newFileRecord(int id, const QString& path, const QString& taxKind) const
{
    cloudFile file;
    file.id = id;
    file.name = QFileInfo(path).completeBaseName();
    file.year = cloudFile::CurrentYear;
    file.accountName = m_account.name;
    file.accountId = m_account.id;
    file.taxKind = taxKind;
    return file;
}

vnCloudAccessManager::Error vnCloudAccessManager::lockFile(const cloudFile& file)
{
    const CloudResult result = send([&](CloudStorageBackend& backend) { return backend.lock(m_account, file); });
    if (cloudFile* listed = lastListed(file.id); listed && result.error.isOk()) {
        listed->lockState = cloudFile::Locked;
        listed->lockedFromMe = true;
    }
    return result.error;
}

vnCloudAccessManager::Error vnCloudAccessManager::unlockFile(const cloudFile& file)
{
    const CloudResult result = send([&](CloudStorageBackend& backend) { return backend.unlock(m_account, file.id); });
    if (cloudFile* listed = lastListed(file.id); listed && result.error.isOk()) {
        listed->lockState = cloudFile::Unlocked;
        listed->lockedFromMe = false;
        listed->lockHolder.clear();
    }
    return result.error;
}

vnCloudAccessManager::Error vnCloudAccessManager::upload(int id, const QString& path)
{
    return send([&](CloudStorageBackend& backend) { return backend.upload(m_account, id, path); }).error;
}

vnCloudAccessManager::Error vnCloudAccessManager::download(const cloudFile& file, const QString& targetPath)
{
    return send([&](CloudStorageBackend& backend) { return backend.download(m_account, file.id, targetPath); }).error;
}

vnCloudAccessManager::Error vnCloudAccessManager::deleteFile(int id)
{
    const CloudResult result = send([&](CloudStorageBackend& backend) { return backend.remove(m_account, id); });
    if (result.error.isOk())
        m_lastFiles.erase(std::remove_if(m_lastFiles.begin(), m_lastFiles.end(), [id](const cloudFile& f) { return f.id == id; }),
                          m_lastFiles.end());
    return result.error;
}

vnCloudAccessManager::Error vnCloudAccessManager::uploadOpenFilesAfterLogin(const QString& openFileName, const std::function<void()>& progress)
{
    if (!isLoggedIn())
        return Error(Error::NotLoggedIn);
    const QDir cloudFolder(vnTolmCloudUtils::cloudFileDirectory(false));
    const QStringList companions = cloudFolder.entryList({QStringLiteral("*.acc")}, QDir::Files);
    if (companions.isEmpty())
        return Error();
    Error firstError = refreshFileList();
    if (!firstError.isOk())
        return firstError;

    for (const QString& companion : companions) {
        const QString copyPath = cloudFolder.filePath(companion.chopped(4));
        const cloudFile local = cloudFile::fromAccFile(cloudFolder.filePath(companion));
        if (QFileInfo(copyPath).isFile() && !isSameFile(copyPath, openFileName) && local.isValid() && isCloudFileOwner(local)) {
            const cloudFile* listed = lastListed(local.id);
            if (listed && listed->isLockedFromMe()) {
                const Error error = storeLeftOverCopy(copyPath, *listed);
                if (!error.isOk() && firstError.isOk())
                    firstError = error;
            } else {
                vn_logWarning(QStringLiteral("Online-Speicher: %1 ist nicht mehr für diesen Computer gesperrt und bleibt lokal erhalten").arg(copyPath));
            }
        }
        if (progress)
            progress();
    }
    return firstError;
}

bool vnCloudAccessManager::isCloudFileOwner(const cloudFile& file) const
{
    if (!isLoggedIn())
        return false;
    if (!file.accountId.isEmpty())
        return file.accountId == m_account.id;
    return !file.accountName.isEmpty() && file.accountName.compare(m_account.name, Qt::CaseInsensitive) == 0;
}

void vnCloudAccessManager::getDebugInformation(QString& text) const
{
    QStringList lines;
    lines << (isLoggedIn() ? QStringLiteral("Angemeldet als %1 (Konto %2)").arg(m_account.name, m_account.id)
                           : QStringLiteral("Nicht angemeldet"));
    lines << QStringLiteral("Dateien in der letzten Liste: %1").arg(m_lastFiles.size());
    lines << QStringLiteral("Zeitlimit je Anfrage: %1 ms").arg(m_requestTimeoutMs);
    lines << QStringLiteral("Letzter Fehler: %1").arg(m_lastErrorText.isEmpty() ? QStringLiteral("keiner") : m_lastErrorText);
    lines << m_backend->describe();
    text = lines.join(QLatin1Char('\n'));
}

void vnCloudAccessManager::renewFinanzenStatus()
{
    if (!m_banking) {
        m_finanzenStatus = FinanzenStatus();
        return;
    }
    const CloudResult result = await(m_banking->status(m_account));
    m_finanzenStatus = result.error.isOk() ? result.finanzenStatus : FinanzenStatus();
    if (!result.error.isOk())
        vn_logWarning(QStringLiteral("Bankdienst: Status nicht abrufbar: %1").arg(result.error.text()));
}

vnCloudAccessManager::Error vnCloudAccessManager::readAccountRecord(const QString& name, QByteArray& json)
{
    json.clear();
    const CloudResult result = send([&](CloudStorageBackend& backend) { return backend.readRecord(m_account, name); });
    if (result.error.isOk())
        json = result.data;
    return result.error;
}

vnCloudAccessManager::Error vnCloudAccessManager::writeAccountRecord(const QString& name, const QByteArray& json)
{
    return send([&](CloudStorageBackend& backend) { return backend.writeRecord(m_account, name, json); }).error;
}

vnCloudAccessManager::Error vnCloudAccessManager::getBookings(int taxYear, QByteArray& bytes)
{
    bytes.clear();
    if (!isLoggedIn())
        return Error(Error::NotLoggedIn);
    if (!m_banking)
        return noBankingService();
    const CloudResult result = await(m_banking->getBookings(m_account, taxYear));
    if (result.error.type() == Error::NotRegistered)
        m_finanzenStatus = FinanzenStatus(FinanzenStatus::NotRegistered);
    if (result.error.isOk())
        bytes = result.data;
    return result.error;
}

vnCloudAccessManager::Error vnCloudAccessManager::downloadDocument(const QString& documentId, const QString& fileName,
                                                                   const QString& target, QString* path)
{
    if (path)
        path->clear();
    if (!isLoggedIn())
        return Error(Error::NotLoggedIn);
    if (!m_banking)
        return noBankingService();
    const QString folder = QFileInfo(target).absolutePath();
    const CloudResult result = await(m_banking->downloadDocument(m_account, documentId, fileName, folder));
    if (result.error.isOk() && path)
        *path = result.path;
    return result.error;
}

void vnCloudAccessManager::abort()
{
    if (m_running)
        m_running->finish(Error(Error::Aborted));
}

CloudResult vnCloudAccessManager::send(const Request& request)
{
    if (!isLoggedIn())
        return Error(Error::NotLoggedIn);
    return await(request(*m_backend));
}

CloudResult vnCloudAccessManager::await(CloudReply* sent)
{
    QPointer<CloudReply> reply(sent);
    const QPointer<CloudReply> outer = m_running;
    m_running = reply;
    if (!reply->isFinished()) {
        QEventLoop loop;
        QTimer watch;
        watch.setSingleShot(true);
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 done, qint64 total) {
            watch.start(m_requestTimeoutMs);
            emit loadProgress(done, total);
        });
        connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
        connect(&watch, &QTimer::timeout, &loop, [&] {
            emit timeout(reply, &watch);
            // Nobody asked to wait on: the request ends here.
            if (reply && !reply->isFinished() && !watch.isActive())
                reply->abort();
        });
        watch.start(m_requestTimeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    m_running = outer;
    const CloudResult result = reply ? reply->result() : CloudResult(Error(Error::Timeout));
    if (reply)
        reply->deleteLater();
    if (!result.error.isOk())
        m_lastErrorText = result.error.text();
    return result;
}

vnCloudAccessManager::Error vnCloudAccessManager::refreshFileList()
{
    const CloudResult result = send([this](CloudStorageBackend& backend) { return backend.listFiles(m_account); });
    if (result.error.isOk())
        m_lastFiles = result.files;
    return result.error;
}

vnCloudAccessManager::Error vnCloudAccessManager::storeLeftOverCopy(const QString& copyPath, const cloudFile& listed)
{
    Error error = upload(listed.id, copyPath);
    if (error.isOk())
        error = unlockFile(listed);
    if (!error.isOk())
        return error;
    const QString backupFolder = vnTolmCloudUtils::cloudBackupFileDirectory(true);
    const QString backupPath = QDir(backupFolder).filePath(listed.sicherungsFileName());
    QFile::remove(backupPath);
    // The content is safe in the storage now; an unlocked copy must not stay
    // in the cloud folder, where it would be taken for the current case.
    if (backupFolder.isEmpty() || !QFile::rename(copyPath, backupPath)) {
        vn_logWarning(QStringLiteral("Online-Speicher: %1 konnte nicht gesichert werden").arg(copyPath));
        QFile::remove(copyPath);
    }
    QFile::remove(copyPath + QStringLiteral(".acc"));
    return Error();
}

cloudFile* vnCloudAccessManager::lastListed(int id)
{
    for (cloudFile& file : m_lastFiles) {
        if (file.id == id)
            return &file;
    }
    return nullptr;
}
