#include "base/dirs/directories.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <atomic>

namespace KvoPlatformApi {

namespace {

// A folder the program makes is the user's alone (0700), whatever the umask.
QString ensured(const QString& path)
{
    UserFile::makeFolder(path);
    return QDir::cleanPath(path);
}

QString homeRoot()
{
    return QString::fromLocal8Bit(qgetenv(Directories::homeVariable()));
}

// Under FENU_HOME the sub-folder; otherwise the standard location (with the
// program's own sub-folder where the location is shared with other programs).
QString userFolder(const char* subFolder, QStandardPaths::StandardLocation location, bool shared)
{
    const QString root = homeRoot();
    if (!root.isEmpty())
        return ensured(root + QLatin1Char('/') + QLatin1String(subFolder));
    QString base = QStandardPaths::writableLocation(location);
    if (shared)
        base += QStringLiteral("/fenu");
    return ensured(base);
}

} // namespace

QString Directories::settingsDir()
{
    return userFolder("settings", QStandardPaths::AppConfigLocation, false);
}

QString Directories::dataDir()
{
    return userFolder("data", QStandardPaths::AppDataLocation, false);
}

QString Directories::homeFinanceDir()
{
    const QString named = qEnvironmentVariable("FENU_HOMEFINANCE");
    return named.isEmpty() ? dataDir() + QStringLiteral("/homefinance") : named;
}

QString Directories::documentsDir()
{
    return userFolder("documents", QStandardPaths::DocumentsLocation, false);
}

QString Directories::saveDir()
{
    // The program's own folder among the user's documents, as on the desktop.
    if (!homeRoot().isEmpty())
        return ensured(documentsDir() + QStringLiteral("/fenu"));
    return userFolder("documents", QStandardPaths::DocumentsLocation, true);
}

// The system's temporary folder is shared with every user: a "fenu" folder
// there is used only when it is this user's own folder (no link), made 0700.
// One that a neighbour put there gives way to a folder in the user's own data
// folder.
QString Directories::tempDir()
{
    const QString folder = userFolder("temp", QStandardPaths::TempLocation, true);
    if (UserFile::makePrivateFolder(folder))
        return folder;
    const QString own = dataDir() + QStringLiteral("/temp");
    static std::atomic_bool told{false};
    if (!told.exchange(true))
        vn_logWarning(QStringLiteral("Temporärer Ordner %1 gehört nicht diesem Benutzer; stattdessen %2").arg(folder, own));
    UserFile::makePrivateFolder(own);
    return own;
}

QString Directories::logFile()
{
    return dataDir() + QStringLiteral("/fenu.log");
}

} // namespace KvoPlatformApi

QString KVO_ApplicationDirectories::getWriteableHomeDir()
{
    return KvoPlatformApi::Directories::dataDir() + QLatin1Char('/');
}

QString KVO_ApplicationDirectories::homeDir()
{
    const QString moved = QString::fromLocal8Bit(qgetenv(installVariable()));
    return QDir::cleanPath(moved.isEmpty() ? QCoreApplication::applicationDirPath() : moved);
}

QString KVO_ApplicationDirectories::resourceDir()
{
    return QDir(homeDir()).filePath(QStringLiteral("resources"));
}

QString KVO_ApplicationDirectories::getFilenameInResourceDir(const QString& fileName)
{
    return QDir(resourceDir()).filePath(fileName);
}
