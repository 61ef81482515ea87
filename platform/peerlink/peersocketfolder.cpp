#include "peerlink/peersocketfolder.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace KvoPlatformApi {
namespace PeerLink {

QString PeerSocketFolder::folderPath()
{
    const QString home = QString::fromLocal8Bit(qgetenv(Directories::homeVariable()));
    if (!home.isEmpty())
        return QDir::cleanPath(home + QStringLiteral("/run"));
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/fenu"));
}

QString PeerSocketFolder::socketPathIn(const QString& folder)
{
    return folder + QStringLiteral("/fenu18.sock");
}

QString PeerSocketFolder::lockPathIn(const QString& folder)
{
    return folder + QStringLiteral("/fenu18.lock");
}

bool PeerSocketFolder::prepareFolder(const QString& folder, QString* reason)
{
    const QString socketPath = socketPathIn(folder);
    if (QFile::encodeName(socketPath).size() > kMaxSocketPathBytes) {
        *reason = QStringLiteral("Socket-Pfad länger als %1 Bytes: %2").arg(kMaxSocketPathBytes).arg(socketPath);
        return false;
    }
    const QByteArray path = QFile::encodeName(folder);
    UserFile::makeFolder(QFileInfo(folder).path());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        *reason = QStringLiteral("Ordner %1 nicht anlegbar: %2")
                      .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat info;
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *reason = QStringLiteral("%1 ist kein Ordner").arg(folder);
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        *reason = QStringLiteral("Ordner %1 gehört einem anderen Benutzer (uid %2)").arg(folder).arg(info.st_uid);
        return false;
    }
    if ((info.st_mode & 077) != 0) {
        *reason = QStringLiteral("Ordner %1 ist für andere offen (Modus %2)")
                      .arg(folder)
                      .arg(info.st_mode & 0777, 4, 8, QLatin1Char('0'));
        return false;
    }
    return true;
}

} // namespace PeerLink
} // namespace KvoPlatformApi
