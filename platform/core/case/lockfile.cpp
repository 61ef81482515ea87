#include "core/case/lockfile.h"

#include "base/log/vnlog.h"
#include "core/case/localprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

namespace {

struct HeldLock
{
    QString casePath;
    std::unique_ptr<QLockFile> lock;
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

std::unique_ptr<QLockFile> makeLock(const QString& casePath)
{
    auto lock = std::make_unique<QLockFile>(LockFile::lockFileName(casePath));
    // A lock is stale only when its process is gone, never by its age: a case
    // may stay open for days.
    lock->setStaleLockTime(0);
    return lock;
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

QString LockFile::lockFileName(const QString& casePath)
{
    return normalized(casePath) + QStringLiteral(".lck");
}

std::unique_ptr<QLockFile> LockFile::acquire(const QString& casePath)
{
    std::unique_ptr<QLockFile> lock = makeLock(casePath);
    if (!lock->tryLock(0)) {
        vn_logWarning(QStringLiteral("Sperrdatei %1 nicht angelegt (Fehler %2)")
                          .arg(lockFileName(casePath))
                          .arg(int(lock->error())));
        return nullptr;
    }
    if (!namesThisProcess(*lock)) {
        // Another process took the file over; it is no longer ours to remove.
        vn_logWarning(QStringLiteral("Sperrdatei %1 nennt einen anderen Prozess").arg(lockFileName(casePath)));
        // Not unlocked: that would remove the other process's lock file.
        static_cast<void>(lock.release());
        return nullptr;
    }
    QFile::setPermissions(lockFileName(casePath), QFile::ReadOwner | QFile::WriteOwner);
    return lock;
}

void LockFile::hold(const QString& casePath, std::unique_ptr<QLockFile> lock)
{
    heldLock().lock = std::move(lock);
    heldLock().casePath = normalized(casePath);
}

bool LockFile::lockFile(const QString& casePath)
{
    if (holds(casePath))
        return true;
    std::unique_ptr<QLockFile> lock = acquire(casePath);
    if (!lock)
        return false;
    hold(casePath, std::move(lock));
    return true;
}

void LockFile::cleanUpLockFile()
{
    heldLock().lock.reset();
    heldLock().casePath.clear();
}

bool LockFile::isLocked(const QString& casePath)
{
    // Only read: a probe that took the lock for a moment could make another
    // program's real attempt fail.
    if (casePath.isEmpty() || holds(casePath) || !QFileInfo::exists(lockFileName(casePath)))
        return false;
    qint64 pid = 0;
    QString host;
    QString program;
    if (!makeLock(casePath)->getLockInfo(&pid, &host, &program))
        return true;
    const bool staleHere = (host.isEmpty() || host == QSysInfo::machineHostName()) && !vn_isProcessRunning(pid);
    return !staleHere;
}

bool LockFile::holds(const QString& casePath)
{
    return !casePath.isEmpty() && normalized(casePath) == heldLock().casePath;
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
    makeLock(casePath)->getLockInfo(&holder.processId, &holder.computer, &holder.program);
    return holder;
}
