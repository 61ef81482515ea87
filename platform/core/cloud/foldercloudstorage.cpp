#include "core/cloud/foldercloudstorage.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/ini/settingsfilecheck.h"
#include "core/ini/settingswriter.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QUuid>

QString FolderCloudStorage::defaultRoot()
{
    const QString configured = qEnvironmentVariable(rootVariable());
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    return QDir(KvoPlatformApi::Directories::dataDir()).filePath(QStringLiteral("onlinestore"));
}

namespace {

// The id made in this run, per file, for a file that does not hold it (a
// refused one, or one whose write failed): every caller of the run gets the
// same.
QString madeThisRun(const QString& path)
{
    static QMutex guard;
    static QHash<QString, QString> made;
    const QMutexLocker lock(&guard);
    QString& id = made[path];
    if (id.isEmpty())
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return id;
}

} // namespace

QString FolderCloudStorage::defaultClientId()
{
    const QString path = QDir(KvoPlatformApi::Directories::settingsDir()).filePath(QStringLiteral("cloudclient.id"));
    // An id whose write waits behind the window is the file's.
    QByteArray waiting;
    if (SettingsWriter::waiting(path, &waiting))
        return QString::fromLatin1(waiting);
    // A text of a few dozen bytes; a refused file stays as it is, and this
    // run goes on with a new id.
    using KvoPlatformApi::UserFile;
    const UserFile::Content stored = SettingsFileCheck::read(path, 1024);
    if (stored.state == UserFile::State::Regular) {
        const QString id = QString::fromLatin1(stored.bytes).trimmed();
        if (!QUuid::fromString(id).isNull())
            return id;
    }
    const QString id = madeThisRun(path);
    if (stored.state != UserFile::State::Missing && stored.state != UserFile::State::Regular
        && stored.state != UserFile::State::TooLarge)
        return id;
    // Behind the window, which reports a failed write; this run has its id.
    if (!SettingsWriter::write(path, id.toLatin1()))
        vn_logWarning(QStringLiteral("Online-Speicher: Kennung dieses Computers nicht gespeichert (%1)").arg(path));
    return id;
}

FolderCloudStorage::FolderCloudStorage()
    : FolderCloudStorage(defaultRoot(), defaultClientId())
{
}

FolderCloudStorage::FolderCloudStorage(const QString& root, const QString& clientId)
    : m_folder(root, clientId)
{
}

CloudReply* FolderCloudStorage::login(const QString& userName, const QString& password)
{
    return later([userName, password](const OnlineStoreFolder& folder) { return folder.login(userName, password); });
}

CloudReply* FolderCloudStorage::createAccount(const QString& userName, const QString& password)
{
    return later([userName, password](const OnlineStoreFolder& folder) { return folder.createAccount(userName, password); });
}

CloudReply* FolderCloudStorage::ping()
{
    return later([](const OnlineStoreFolder& folder) { return folder.ping(); });
}

CloudReply* FolderCloudStorage::checkAccount(const CloudAccount& account)
{
    return later([account](const OnlineStoreFolder& folder) { return folder.checkAccount(account); });
}

CloudReply* FolderCloudStorage::listFiles(const CloudAccount& account)
{
    return later([account](const OnlineStoreFolder& folder) { return folder.listFiles(account); });
}

CloudReply* FolderCloudStorage::createFile(const CloudAccount& account, const QString& name, const QString& taxKind, int year)
{
    return later([=](const OnlineStoreFolder& folder) { return folder.createFile(account, name, taxKind, year); });
}

CloudReply* FolderCloudStorage::findFile(const CloudAccount& account, const QString& name, const QString& taxKind)
{
    return later([=](const OnlineStoreFolder& folder) { return folder.findFile(account, name, taxKind); });
}

CloudReply* FolderCloudStorage::lock(const CloudAccount& account, const cloudFile& file)
{
    return later([=](const OnlineStoreFolder& folder) { return folder.lock(account, file); });
}

CloudReply* FolderCloudStorage::unlock(const CloudAccount& account, int fileId)
{
    return later([=](const OnlineStoreFolder& folder) { return folder.unlock(account, fileId); });
}

CloudReply* FolderCloudStorage::upload(const CloudAccount& account, int fileId, const QString& localPath)
{
    return later([=](const OnlineStoreFolder& folder) { return folder.upload(account, fileId, localPath); });
}

CloudReply* FolderCloudStorage::download(const CloudAccount& account, int fileId, const QString& localPath)
{
    return later([=](const OnlineStoreFolder& folder) { return folder.download(account, fileId, localPath); });
}

CloudReply* FolderCloudStorage::remove(const CloudAccount& account, int fileId)
{
    return later([=](const OnlineStoreFolder& folder) { return folder.remove(account, fileId); });
}

CloudReply* FolderCloudStorage::readRecord(const CloudAccount& account, const QString& name)
{
    return later([=](const OnlineStoreFolder& folder) { return folder.readRecord(account, name); });
}

CloudReply* FolderCloudStorage::writeRecord(const CloudAccount& account, const QString& name, const QByteArray& json)
{
    return later([=](const OnlineStoreFolder& folder) { return folder.writeRecord(account, name, json); });
}

QString FolderCloudStorage::describe() const
{
    return QStringLiteral("Speicherordner: %1\nKennung dieses Computers: %2").arg(QDir::toNativeSeparators(m_folder.root()), m_folder.clientId());
}

CloudReply* FolderCloudStorage::later(std::function<CloudResult(const OnlineStoreFolder&)> operation) const
{
    auto* reply = new CloudReply;
    // The reply keeps its own copy of the folder, so it may outlive this backend.
    reply->runLater([folder = m_folder, operation = std::move(operation)] { return operation(folder); });
    return reply;
}
