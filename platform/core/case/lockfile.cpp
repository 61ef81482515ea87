#include "core/case/lockfile.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "base/files/localprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct HeldLock
{
    QString casePath;
    QString resolvedPath;
    std::unique_ptr<LockFile::Lock> lock;
};

HeldLock& heldLock()
{
    static HeldLock held;
    return held;
}

QString normalized(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The file the path leads to, links followed; the path itself while there
// is no file yet.
QString resolved(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? normalized(path) : canonical;
}

// Two names of one file (a hard link).
bool isSameFile(const QString& a, const QString& b)
{
    struct stat first;
    struct stat second;
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The byte the hold on a case file locks: far beyond any content and beyond
// the bytes SQLite locks (which lie at 1 GiB).
constexpr off_t kHoldOffset = off_t(1) << 62;

struct flock holdRange(short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kHoldOffset;
    range.l_len = 1;
    return range;
}

// The hold on the file behind the path: a descriptor with the lock, or -1
// when another program holds the file. A file that is not there (a new
// name) or that this user may not write needs no hold: 0 then.
int takeHold(const QString& path, bool* heldElsewhere)
{
    *heldElsewhere = false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct flock range = holdRange(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        *heldElsewhere = errno == EAGAIN || errno == EACCES;
        ::close(fd);
        return -1;
    }
    return fd;
}

// Another program holds the file behind the path (asked without taking it).
bool isHeldElsewhere(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock range = holdRange(F_WRLCK);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// The lock file of a case, to read what it says.
std::unique_ptr<QLockFile> lockFileOf(const QString& casePath)
{
    return std::make_unique<QLockFile>(LockFile::lockFileName(casePath));
}

// The lock file names this process: no other process replaced or removed it
// between its exclusive creation and now.
bool namesThisProcess(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString program;
    return lock.getLockInfo(&pid, &host, &program) && pid == QCoreApplication::applicationPid();
}

} // namespace

LockFile::Lock::Lock(const QString& lockFileName) : file(lockFileName)
{
    // A lock is stale only when its process is gone, never by its age: a case
    // may stay open for days.
    file.setStaleLockTime(0);
}

LockFile::Lock::~Lock()
{
    if (hold >= 0)
        ::close(hold);
}

QString LockFile::lockFileName(const QString& casePath)
{
    return resolved(casePath) + QStringLiteral(".lck");
}

bool LockFile::nameFits(const QString& casePath)
{
    return QFile::encodeName(QFileInfo(lockFileName(casePath)).fileName()).size() <= NAME_MAX;
}

std::unique_ptr<LockFile::Lock> LockFile::acquire(const QString& casePath)
{
    auto lock = std::make_unique<Lock>(lockFileName(casePath));
    if (!lock->file.tryLock(0)) {
        vn_logWarning(QStringLiteral("Sperrdatei %1 nicht angelegt (Fehler %2)")
                          .arg(lockFileName(casePath))
                          .arg(int(lock->file.error())));
        return nullptr;
    }
    if (!namesThisProcess(lock->file)) {
        // Another process took the file over; it is no longer ours to remove.
        vn_logWarning(QStringLiteral("Sperrdatei %1 nennt einen anderen Prozess").arg(lockFileName(casePath)));
        // Not unlocked: that would remove the other process's lock file.
        static_cast<void>(lock.release());
        return nullptr;
    }
    bool heldElsewhere = false;
    lock->hold = takeHold(resolved(casePath), &heldElsewhere);
    if (heldElsewhere) {
        vn_logWarning(QStringLiteral("Falldatei %1 ist unter einem anderen Namen in einem anderen Programm geöffnet")
                          .arg(resolved(casePath)));
        return nullptr;
    }
    KvoPlatformApi::UserFile::makePrivate(lockFileName(casePath));
    return lock;
}

void LockFile::hold(const QString& casePath, std::unique_ptr<Lock> lock)
{
    heldLock().lock = std::move(lock);
    heldLock().casePath = normalized(casePath);
    heldLock().resolvedPath = resolved(casePath);
}

void LockFile::followReplacedFile(const QString& casePath)
{
    HeldLock& held = heldLock();
    if (!held.lock || !holds(casePath))
        return;
    bool heldElsewhere = false;
    const int hold = takeHold(held.resolvedPath, &heldElsewhere);
    if (hold < 0)
        return;
    if (held.lock->hold >= 0)
        ::close(held.lock->hold);
    held.lock->hold = hold;
}

bool LockFile::lockFile(const QString& casePath)
{
    if (holds(casePath))
        return true;
    std::unique_ptr<Lock> lock = acquire(casePath);
    if (!lock)
        return false;
    hold(casePath, std::move(lock));
    return true;
}

void LockFile::cleanUpLockFile()
{
    heldLock().lock.reset();
    heldLock().casePath.clear();
    heldLock().resolvedPath.clear();
}

bool LockFile::isLocked(const QString& casePath)
{
    // Only read: a probe that took the lock for a moment could make another
    // program's real attempt fail.
    if (casePath.isEmpty() || holds(casePath))
        return false;
    if (isHeldElsewhere(resolved(casePath)))
        return true;
    if (!QFileInfo::exists(lockFileName(casePath)))
        return false;
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lockFileOf(casePath)->getLockInfo(&pid, &host, &program))
        return true;
    const bool staleHere = (host.isEmpty() || host == QSysInfo::machineHostName()) && !vn_isProcessRunning(pid);
    return !staleHere;
}

bool LockFile::holds(const QString& casePath)
{
    const QString& held = heldLock().resolvedPath;
    if (casePath.isEmpty() || held.isEmpty())
        return false;
    const QString file = resolved(casePath);
    return file == held || isSameFile(file, held);
}

QString LockFile::lockedPath()
{
    return heldLock().casePath;
}

LockFile::Holder LockFile::holder(const QString& casePath)
{
    Holder holder;
    const QString name = lockFileName(casePath);
    holder.user = QFileInfo(name).owner();
    lockFileOf(casePath)->getLockInfo(&holder.processId, &holder.computer, &holder.program);
    return holder;
}
