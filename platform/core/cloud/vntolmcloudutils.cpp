#include "core/cloud/vntolmcloudutils.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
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
