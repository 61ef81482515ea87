#include "core/case/opencasefiles.h"

#include "core/case/lockfile.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// The file a path leads to (through links), or false when there is none.
bool fileOf(const QString& path, struct stat* info)
{
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), info) == 0;
}

} // namespace

bool isOpenCaseFile(const QString& path)
{
    struct stat target;
    if (!fileOf(path, &target))
        return false;
    const auto isTarget = [&target](const QString& held) {
        struct stat info;
        return fileOf(held, &info) && info.st_dev == target.st_dev && info.st_ino == target.st_ino;
    };
    if (isTarget(LockFile::lockedPath()))
        return true;
    for (int slot = ProjektIndex::kDefaultSlot; slot < ProjektIndex::kSlotCount; ++slot) {
        const Steuer* steuer = GetSteuerPtr(ProjektIndex(slot));
        if (steuer && isTarget(steuer->fileStamp().path))
            return true;
    }
    return false;
}
