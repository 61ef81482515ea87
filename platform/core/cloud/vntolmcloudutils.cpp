#include "core/cloud/vntolmcloudutils.h"

#include "base/log/vnlog.h"
#include "core/cloud/vncloudaccessmanager.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The local copies of cloud cases: only the user may enter the folder.
QString storageFolder(const QString& name, bool create)
{
    const QString path = QDir(KvoPlatformApi::Directories::dataDir()).filePath(name);
    if (create && !KvoPlatformApi::UserFile::makePrivateFolder(path))
        return QString();
    return path;
}

bool liesDirectlyIn(const QString& path, const QString& folder)
{
    if (path.isEmpty())
        return false;
    return QDir::cleanPath(QFileInfo(path).absolutePath()) == QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

QString vnTolmCloudUtils::cloudFileDirectory(bool create)
{
    return storageFolder(QStringLiteral("cloudcases"), create);
}

QString vnTolmCloudUtils::cloudDueFileDirectory(bool create)
{
    return storageFolder(QStringLiteral("cloudtakeover"), create);
}

QString vnTolmCloudUtils::cloudBackupFileDirectory(bool create)
{
    return storageFolder(QStringLiteral("cloudbackup"), create);
}

bool vnTolmCloudUtils::isCloudAvailable()
{
    return isCloudActive();
}

bool vnTolmCloudUtils::isTolmCloudFall(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path + QStringLiteral(".acc")).isFile();
}

bool vnTolmCloudUtils::isTolmCloudDueFall(const QString& path)
{
    return liesDirectlyIn(path, cloudFileDirectory(false)) || liesDirectlyIn(path, cloudDueFileDirectory(false));
}

bool vnTolmCloudUtils::isCloudActive()
{
    const vnOption* option = vnOptionsGlobal::getOption(activeOptionKey());
    return !option || option->isActive();
}

bool vnTolmCloudUtils::loadAbrufStatus(QString& key, QString& account, int& status, QList<vnAbrufStatusEntry>& entries)
{
    vnAbrufStatus record;
    QByteArray json;
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    const bool loaded = manager->isLoggedIn() && manager->readAccountRecord(vnAbrufStatus::recordName(), json).isOk()
                        && !json.isEmpty() && vnAbrufStatus::fromJson(json, record);
    key = record.key;
    account = record.account;
    status = record.status;
    entries = record.entries;
    return loaded;
}

int vnTolmCloudUtils::getAbrufstatus()
{
    QString key;
    QString account;
    int status = vnAbrufStatus::NotSetUp;
    QList<vnAbrufStatusEntry> entries;
    loadAbrufStatus(key, account, status, entries);
    return status;
}

bool vnTolmCloudUtils::saveAbrufStatus(const QString& key, const QString& account, int status,
                                       const QList<vnAbrufStatusEntry>& entries)
{
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    if (!manager->isLoggedIn())
        return false;
    const vnAbrufStatus record{key, account, status, entries};
    const vnCloudAccessError error = manager->writeAccountRecord(vnAbrufStatus::recordName(), record.toJson());
    if (!error.isOk())
        vn_logError(QStringLiteral("Belegabruf: der Abrufstatus konnte nicht gespeichert werden"));
    return error.isOk();
}
