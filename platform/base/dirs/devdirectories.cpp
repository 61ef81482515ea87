#include "base/dirs/devdirectories.h"

#include "base/dirs/directories.h"

#include <QDir>

QString KVO_DevDirectories::getFilenameInWDir(const QString& relativeName)
{
    return QDir::current().absoluteFilePath(relativeName);
}

QString KVO_DevDirectories::getTestGenerationSubDir()
{
    return QStringLiteral("Generiert");
}

QString KVO_DevDirectories::getWDir()
{
    return KVO_ApplicationDirectories::resourceDir();
}
