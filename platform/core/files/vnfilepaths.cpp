#include "core/files/vnfilepaths.h"

#include "base/files/userfile.h"
#include "core/global/globalinst.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

bool vn_isWritable(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return false;
    return !file.exists() || (file.isFile() && file.isWritable());
}

QString vn_makeFullPath(const QString& name)
{
    return QDir(GetGlobal()->getDefaultFileDir()).filePath(name);
}

void vn_makeFileDirCurrentDir()
{
    QDir::setCurrent(GetGlobal()->getDefaultFileDir());
}

void vn_makeHomeDirCurrentDir()
{
    QDir::setCurrent(GetGlobal()->GethomeDir());
}

QString vn_getMaskedPath(const QString& path)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString clean = QDir::cleanPath(path);
    if (!home.isEmpty() && home != QLatin1String("/")
        && (clean == home || clean.startsWith(home + QLatin1Char('/'))))
        return QDir::toNativeSeparators(QLatin1Char('~') + clean.mid(home.size()));
    return QDir::toNativeSeparators(clean);
}

bool vn_hasFurtherNames(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1;
}

bool vn_copyFile(const QString& from, const QString& target, bool failIfExists)
{
    if (!QFileInfo(from).isFile())
        return false;
    const QFileInfo existing(target);
    if (existing.exists() && (failIfExists || !existing.isFile()))
        return false;
    // The replacement is written beside the target and renamed over it,
    // which needs the target writable; a failed copy leaves it as it was.
    const QFileDevice::Permissions before = existing.exists() ? QFile::permissions(target) : QFileDevice::Permissions();
    const bool unprotected = existing.exists() && !existing.isWritable()
                             && QFile::setPermissions(target, before | QFileDevice::WriteOwner);
    const bool copied = KvoPlatformApi::UserFile::copy(from, target);
    if (!copied && unprotected)
        QFile::setPermissions(target, before);
    return copied;
}

QString vn_changeFileExt(const QString& path, const QString& ext)
{
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const int point = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = point > slash ? path.left(point) : path;
    return stem + QLatin1Char('.') + ext;
}
