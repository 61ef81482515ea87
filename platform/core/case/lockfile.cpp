#include "core/case/lockfile.h"

#include "base/log/vnlog.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <memory>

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

} // namespace

QString LockFile::lockFileName(const QString& casePath)
{
    return normalized(casePath) + QStringLiteral(".lck");
}

bool LockFile::lockFile(const QString& casePath)
{
    cleanUpLockFile();
    std::unique_ptr<QLockFile> lock = makeLock(casePath);
    if (!lock->tryLock(0)) {
        vn_logWarning(QStringLiteral("Sperrdatei %1 nicht angelegt (Fehler %2)")
                          .arg(lockFileName(casePath))
                          .arg(int(lock->error())));
        return false;
    }
    heldLock().casePath = normalized(casePath);
    heldLock().lock = std::move(lock);
    return true;
}

void LockFile::cleanUpLockFile()
{
    heldLock().lock.reset();
    heldLock().casePath.clear();
}

bool LockFile::isLocked(const QString& casePath)
{
    if (casePath.isEmpty() || normalized(casePath) == heldLock().casePath)
        return false;
    std::unique_ptr<QLockFile> probe = makeLock(casePath);
    if (probe->tryLock(0)) {
        probe->unlock();
        return false;
    }
    return probe->error() == QLockFile::LockFailedError;
}

QString LockFile::lockedPath()
{
    return heldLock().casePath;
}
