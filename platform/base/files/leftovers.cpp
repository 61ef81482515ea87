#include "base/files/leftovers.h"

#include "base/files/filelock.h"
#include "base/files/localprocess.h"
#include "base/log/vnlog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KvoPlatformApi {
namespace Leftovers {

namespace {

// Removes the file when it is a regular file of this user that no writer
// holds: a writer keeps its lock until the rename or its end.
bool removeIfUnheld(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened;
    struct stat named;
    const bool removed = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
                         && FileLock::lockExclusive(fd, std::chrono::milliseconds(0)) == FileLock::Result::Held
                         && ::lstat(path.constData(), &named) == 0 && named.st_dev == opened.st_dev
                         && named.st_ino == opened.st_ino && ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace

QString markOfThisProcess()
{
    return QStringLiteral("%1-%2-").arg(::getpid()).arg(vn_computerId());
}

int remove(const QString& folder, const QString& leadPattern)
{
    // Made for each sweep: the writer's thread touches no static of its own
    // that the end of the process may have destroyed.
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(
        QStringLiteral("(?:%1)([1-9]\\d{0,6})-([0-9a-f]{8})-[A-Za-z0-9]{6}(?:-journal|-wal|-shm)?").arg(leadPattern)));
    const QString computer = vn_computerId();
    const QByteArray encodedFolder = QFile::encodeName(folder) + '/';
    int removed = 0;
    // No name filter: a file name may hold wildcard characters.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = leftover.match(name);
        if (match.hasMatch() && match.captured(2) == computer && !vn_isProcessRunning(match.captured(1).toLongLong())
            && removeIfUnheld(encodedFolder + QFile::encodeName(name)))
            ++removed;
    }
    if (removed > 0)
        vn_logInfo(QStringLiteral("%1 verwaiste temporäre Dateien in %2 entfernt").arg(removed).arg(folder));
    return removed;
}

void prepareSweepsAtExit()
{
    QRegularExpression(QStringLiteral("x")).match(QStringLiteral("x"));
}

} // namespace Leftovers
} // namespace KvoPlatformApi
