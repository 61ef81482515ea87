#include "core/case/casepreloader.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"

#include <QFile>
#include <QFileInfo>

#include <future>
#include <system_error>

#include <sys/stat.h>

CaseFileRead::CaseFileRead() = default;
CaseFileRead::CaseFileRead(CaseFileRead&&) noexcept = default;
CaseFileRead& CaseFileRead::operator=(CaseFileRead&&) noexcept = default;
CaseFileRead::~CaseFileRead() = default;

namespace {

// The file as the system knows it: another file in its place, a write or a
// change of its times all show (the change time cannot be set back).
struct FileIdentity
{
    bool valid = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    static FileIdentity of(const QString& path)
    {
        struct stat info {};
        FileIdentity identity;
        if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
            return identity;
        identity.valid = true;
        identity.device = info.st_dev;
        identity.inode = info.st_ino;
        identity.size = info.st_size;
        identity.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        identity.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
        return identity;
    }

    bool sameAs(const FileIdentity& other) const
    {
        return valid && other.valid && device == other.device && inode == other.inode && size == other.size
               && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
};

struct PendingRead
{
    QString path;  // absolute
    FileIdentity identity;
    std::future<CaseFileRead> read;
};

std::unique_ptr<PendingRead>& pending()
{
    static std::unique_ptr<PendingRead> read;
    return read;
}

QString absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

void CasePreloader::start(const QString& path, Reader reader)
{
    drop();
    auto read = std::make_unique<PendingRead>();
    read->path = absolute(path);
    // Taken before the read: a change while it runs shows at the take.
    read->identity = FileIdentity::of(read->path);
    if (!read->identity.valid)
        return;
    try {
        read->read = std::async(std::launch::async, std::move(reader), read->path);
    } catch (const std::system_error&) {
        return;  // no thread to be had: the load reads the file itself
    }
    pending() = std::move(read);
}

bool CasePreloader::take(const QString& path, CaseFileRead* read)
{
    const std::unique_ptr<PendingRead> started = std::move(pending());
    if (!started)
        return false;
    CaseFileRead done = started->read.get();
    const QString file = absolute(path);
    if (started->path != file)
        return false;
    if (!started->identity.sameAs(FileIdentity::of(file))) {
        vn_logInfo(QStringLiteral("Falldatei %1 wurde nach dem Lesen beim Start geändert und wird neu gelesen").arg(file));
        return false;
    }
    *read = std::move(done);
    return true;
}

void CasePreloader::drop()
{
    const std::unique_ptr<PendingRead> started = std::move(pending());
    if (started)
        started->read.wait();
}
