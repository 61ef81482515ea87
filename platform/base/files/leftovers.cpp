#include "base/files/leftovers.h"

#include "base/files/filelock.h"
#include "base/files/localprocess.h"
#include "base/log/vnlog.h"

#include <QFile>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>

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
    const QByteArray computerMark = '-' + computer.toLatin1() + '-';
    const QByteArray encodedFolder = QFile::encodeName(folder) + '/';
    int removed = 0;
    // The folder's names as the system lists them: a sweep runs in every
    // open and save, and a folder may hold thousands of files, which a
    // listing that sorts them and asks the system about each would cost
    // several milliseconds. Only a name with this computer's mark can be a
    // leftover; removeIfUnheld takes regular files only.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(encodedFolder.constData()), &::closedir);
    while (const dirent* entry = dir ? ::readdir(dir.get()) : nullptr) {
        const QByteArray name = QByteArray::fromRawData(entry->d_name, int(std::strlen(entry->d_name)));
        if (!name.contains(computerMark))
            continue;
        const QRegularExpressionMatch match = leftover.match(QFile::decodeName(name));
        if (match.hasMatch() && match.captured(2) == computer && !vn_isProcessRunning(match.captured(1).toLongLong())
            && removeIfUnheld(encodedFolder + name))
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
