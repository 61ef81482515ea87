#include "core/case/casefilestamp.h"

#include <QFileInfo>

#include <openssl/evp.h>

#include <memory>

#include <sys/stat.h>

namespace {

bool sizeAndTime(const struct stat& info, qint64* size, qint64* modifiedNs)
{
    if (!S_ISREG(info.st_mode))
        return false;
    *size = info.st_size;
    *modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

// Detects changes made by other programs; it is no security check, so the
// fast SHA-1 serves. OpenSSL's uses the processor's hash instructions where
// it has them: every open and save takes the digest of the whole file.
QByteArray digestOf(QFile& file)
{
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> hash(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!file.isOpen() || !hash || EVP_DigestInit_ex(hash.get(), EVP_sha1(), nullptr) != 1)
        return QByteArray();
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(buffer.data(), buffer.size());
        if (read < 0)
            return QByteArray();
        if (read == 0)
            break;
        if (EVP_DigestUpdate(hash.get(), buffer.constData(), size_t(read)) != 1)
            return QByteArray();
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(hash.get(), digest, &size) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(digest), int(size));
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
