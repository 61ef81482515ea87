#include "core/case/casefilestamp.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Detects changes made by other programs; it is no security check, so the
// fast SHA-1 serves.
constexpr QCryptographicHash::Algorithm kDigest = QCryptographicHash::Sha1;

bool sizeAndTime(const struct stat& info, qint64* size, qint64* modifiedNs)
{
    if (!S_ISREG(info.st_mode))
        return false;
    *size = info.st_size;
    *modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

QByteArray digestOf(QFile& file)
{
    QCryptographicHash hash(kDigest);
    return file.isOpen() && hash.addData(&file) ? hash.result() : QByteArray();
}

} // namespace

PendingCaseFileStamp::PendingCaseFileStamp(const QString& path) : m_file(path)
{
    m_stamp.path = QFileInfo(path).absoluteFilePath();
    struct stat info {};
    if (!m_file.open(QIODevice::ReadOnly) || ::fstat(m_file.handle(), &info) != 0
        || !sizeAndTime(info, &m_stamp.size, &m_stamp.modifiedNs))
        m_file.close();
}

CaseFileStamp PendingCaseFileStamp::finish()
{
    m_stamp.digest = digestOf(m_file);
    m_file.close();
    return m_stamp;
}

CaseFileStamp CaseFileStamp::of(const QString& path)
{
    return PendingCaseFileStamp(path).finish();
}

bool CaseFileStamp::changedOnDisk() const
{
    struct stat info {};
    qint64 currentSize = -1;
    qint64 currentModified = 0;
    if (!isValid() || ::stat(QFile::encodeName(path).constData(), &info) != 0
        || !sizeAndTime(info, &currentSize, &currentModified))
        return false;
    if (currentSize != size)
        return true;
    QFile current(path);
    current.open(QIODevice::ReadOnly);
    return digestOf(current) != digest;
}
