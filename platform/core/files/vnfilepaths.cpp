#include "core/files/vnfilepaths.h"

#include "core/global/globalinst.h"

#include <QDir>
#include <QFileInfo>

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
