#include "core/files/vnfilepaths.h"

#include "core/global/globalinst.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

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

QString vn_changeFileExt(const QString& path, const QString& ext)
{
    const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const int point = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = point > slash ? path.left(point) : path;
    return stem + QLatin1Char('.') + ext;
}
