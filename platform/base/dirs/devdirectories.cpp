#include "base/dirs/devdirectories.h"

#include <QDir>

QString KVO_DevDirectories::getFilenameInWDir(const QString& relativeName)
{
    return QDir::current().absoluteFilePath(relativeName);
}

QString KVO_DevDirectories::getTestGenerationSubDir()
{
    return QStringLiteral("Generiert");
}
