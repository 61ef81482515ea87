#include "base/files/wholefilewriter.h"

#include "base/files/filelock.h"
#include "base/files/leftovers.h"
#include "base/log/vnlog.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KvoPlatformApi {

WriteError writeErrorOf(int errnum)
{
    switch (errnum) {
    case ENOSPC:
    case EDQUOT: return WriteError::DiskFull;
    case EFBIG: return WriteError::TooLarge;
    case ENAMETOOLONG: return WriteError::NameTooLong;
    case ENOENT:
    case ENOTDIR:
    case EEXIST: return WriteError::NoFolder;
    case EACCES:
    case EPERM:
    case EROFS: return WriteError::NotPermitted;
    case ELOOP: return WriteError::NotRegular;
    default: return WriteError::Failed;
    }
}

QString shortenedToFit(const QString& fileName, int bytes)
{
    QString name = fileName;
    while (QFile::encodeName(name).size() > bytes)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return name;
}

namespace {

// Makes the folder's new entry last (the rename) as the file's bytes do; a
// medium that cannot sync folders keeps the file anyway, so it is only logged.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL))
        vn_logWarning(QStringLiteral("Ordner %1 nicht auf den Datenträger geschrieben: %2")
                          .arg(QFile::decodeName(folder), QString::fromLocal8Bit(std::strerror(errno))));
    if (fd >= 0)
        ::close(fd);
}

constexpr int kRandomPart = 6; // mkostemp's XXXXXX
// After ".<name>.": the program's name and whose file it is,
// "fenu-<process id>-<computer>-".
const QLatin1String kMark("fenu-");
constexpr int kMarkLength = 5 + 7 + 1 + 8 + 1;

// ".<name>." in the encoding of the file system, short enough that the new
// file's name is no longer than the medium takes.
QByteArray temporaryPrefix(const QString& fileName)
{
    return '.' + QFile::encodeName(shortenedToFit(fileName, NAME_MAX - 2 - kMarkLength - kRandomPart)) + '.';
}

} // namespace

int WholeFileWriter::removeLeftovers(const QString& path)
{
    const QFileInfo file(path);
    return Leftovers::remove(file.absolutePath(),
                             QRegularExpression::escape(QFile::decodeName(temporaryPrefix(file.fileName())) + kMark));
}

int WholeFileWriter::removeAllLeftovers(const QString& folder)
{
    // ".<name>.": neither the lead's mark nor the rest holds a dot.
    return Leftovers::remove(QFileInfo(folder).absoluteFilePath(), QStringLiteral("\\.[^/]+\\.") + kMark);
}

WholeFileWriter::WholeFileWriter(const QString& path) : m_path(path)
{
}

WholeFileWriter::~WholeFileWriter()
{
    discard();
}

bool WholeFileWriter::open()
{
    discard();
    m_error = WriteError::None;
    m_expected = 0;
    const QByteArray target = QFile::encodeName(m_path);
    struct stat info;
    if (::lstat(target.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return fail(WriteError::NotRegular, "open");
        if (info.st_uid != ::geteuid())
            return fail(WriteError::ForeignOwner, "open");
        // A file the user made read-only stays as it is.
        if (::access(target.constData(), W_OK) != 0)
            return fail(WriteError::NotPermitted, "open");
    } else if (errno != ENOENT) {
        return failWithErrno("open");
    }
    if (QFile::encodeName(QFileInfo(m_path).fileName()).size() > NAME_MAX)
        return fail(WriteError::NameTooLong, "open");
    removeLeftovers(m_path);
    // Beside the target, so that the rename stays on one medium; hidden, so
    // that a listing of the folder does not show it while it grows.
    const QFileInfo file(m_path);
    m_temporary = QFile::encodeName(file.absolutePath()) + '/' + temporaryPrefix(file.fileName())
                  + QFile::encodeName(kMark + Leftovers::markOfThisProcess()) + QByteArray(kRandomPart, 'X');
    // mkostemp makes the file 0600 less the umask.
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_temporary.clear();
        return failWithErrno("create");
    }
    // Held until the rename, so that no sweep takes it while it is written;
    // a medium without locks is written without (and swept of nothing).
    const FileLock::Result locked = FileLock::lockExclusive(m_fd, std::chrono::milliseconds(0));
    if (locked == FileLock::Result::Failed || locked == FileLock::Result::Busy)
        return failWithErrno("lock");
    struct stat held;
    if (::fstat(m_fd, &held) != 0 || held.st_nlink == 0)
        return fail(WriteError::Failed, "lock");
    return true;
}

bool WholeFileWriter::write(const char* data, qint64 size)
{
    if (m_fd < 0)
        return m_error == WriteError::None ? fail(WriteError::Failed, "write") : false;
    m_expected += size;
    while (size > 0) {
        const ssize_t done = ::write(m_fd, data, size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return failWithErrno("write");
        }
        if (done == 0)
            return fail(WriteError::Failed, "write");
        data += done;
        size -= done;
    }
    return true;
}

bool WholeFileWriter::commit()
{
    if (m_fd < 0)
        return m_error == WriteError::None ? fail(WriteError::Failed, "commit") : false;
    // Errors of delayed writes surface here, before anything replaces the
    // old file.
    if (::fsync(m_fd) != 0)
        return failWithErrno("fsync");
    struct stat info;
    if (::fstat(m_fd, &info) != 0)
        return failWithErrno("fstat");
    // Every byte handed over must be in the file, whatever a write said.
    if (info.st_size != m_expected)
        return fail(WriteError::Failed, "size");
    // Renamed while still locked: once unlocked, a writer to the same path
    // would take the file for a leftover.
    if (std::rename(m_temporary.constData(), QFile::encodeName(m_path).constData()) != 0)
        return failWithErrno("rename");
    m_temporary.clear();
    const int fd = m_fd;
    m_fd = -1;
    // The bytes are on the medium (fsync above); a late error of the close
    // no longer touches the file in place.
    if (::close(fd) != 0)
        vn_logWarning(QStringLiteral("Datei %1: Schließen meldet %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    syncFolder(QFile::encodeName(QFileInfo(m_path).absolutePath()));
    return true;
}

void WholeFileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

bool WholeFileWriter::failWithErrno(const char* step)
{
    const int errnum = errno;
    vn_logWarning(QStringLiteral("Datei %1 nicht geschrieben (%2): %3")
                      .arg(m_path, QLatin1String(step), QString::fromLocal8Bit(std::strerror(errnum))));
    m_error = writeErrorOf(errnum);
    discard();
    return false;
}

bool WholeFileWriter::fail(WriteError error, const char* step)
{
    vn_logWarning(QStringLiteral("Datei %1 nicht geschrieben (%2): %3").arg(m_path, QLatin1String(step), describe(error)));
    m_error = error;
    discard();
    return false;
}

QString WholeFileWriter::describe(WriteError error)
{
    switch (error) {
    case WriteError::None: return QString();
    case WriteError::NotRegular:
        return QStringLiteral("Am Ziel steht keine gewöhnliche Datei (Verknüpfung, Pipe, Gerät oder Ordner).");
    case WriteError::ForeignOwner: return QStringLiteral("Die Datei am Ziel gehört einem anderen Benutzer.");
    case WriteError::NoFolder: return QStringLiteral("Der Ordner existiert nicht oder ist kein Ordner.");
    case WriteError::NotPermitted:
        return QStringLiteral("Dort darf nicht geschrieben werden (fehlende Rechte oder schreibgeschützter Datenträger).");
    case WriteError::DiskFull: return QStringLiteral("Auf dem Datenträger ist nicht genug Platz.");
    case WriteError::TooLarge:
        return QStringLiteral("Die Datei überschreitet die erlaubte Dateigröße (eine Grenze des Programms oder des "
                              "Datenträgers).");
    case WriteError::NameTooLong: return QStringLiteral("Der Dateiname ist zu lang.");
    case WriteError::Failed: return QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden.");
    case WriteError::Unfinished:
        return QStringLiteral("Das Programm wurde beendet, bevor die Datei geschrieben war (der Datenträger oder ein "
                              "anderes Programm hielt das Schreiben auf).");
    }
    return QString();
}

} // namespace KvoPlatformApi
