#include "core/case/casefilestamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Detects changes made by other programs; it is no security check, so the
// fast SHA-1 serves.
constexpr QCryptographicHash::Algorithm kDigest = QCryptographicHash::Sha1;

bool statOf(const QString& path, qint64* size, qint64* modifiedNs)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    *size = info.st_size;
    *modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(kDigest);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

} // namespace

CaseFileStamp CaseFileStamp::of(const QString& path)
{
    CaseFileStamp stamp;
    stamp.path = QFileInfo(path).absoluteFilePath();
    if (statOf(path, &stamp.size, &stamp.modifiedNs))
        stamp.digest = digestOf(path);
    return stamp;
}

bool CaseFileStamp::changedOnDisk() const
{
    qint64 currentSize = -1;
    qint64 currentModified = 0;
    if (!isValid() || !statOf(path, &currentSize, &currentModified))
        return false;
    return currentSize != size || digestOf(path) != digest;
}
