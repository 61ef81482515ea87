#include "base/dirs/devdirectories.h"

#include <QDir>

QString KVO_DevDirectories::getFilenameInWDir(const QString& relativeName)
{
    return QDir::current().absoluteFilePath(relativeName);
}
