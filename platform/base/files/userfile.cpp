#include "base/files/userfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KvoPlatformApi {

namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;
constexpr qint64 kChunkBytes = 1 << 16;

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

// Closes a descriptor when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(Descriptor&& other) noexcept : m_fd(other.release()) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

UserFile::State stateOf(const struct stat& info, qint64 maxBytes)
{
    if (!S_ISREG(info.st_mode))
        return UserFile::State::NotRegular;
    if (info.st_uid != ::geteuid())
        return UserFile::State::ForeignOwner;
    if (maxBytes >= 0 && info.st_size > maxBytes)
        return UserFile::State::TooLarge;
    return UserFile::State::Regular;
}

// The state of the path without opening it.
UserFile::State lstatState(const QByteArray& name, qint64 maxBytes, struct stat* info)
{
    if (::lstat(name.constData(), info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? UserFile::State::Missing : UserFile::State::Unreadable;
    return stateOf(*info, maxBytes);
}

// Opens a regular file of this user without following a link or waiting on
// a pipe, and makes sure the descriptor is the file that was examined.
Descriptor openChecked(const QByteArray& name, int flags, qint64 maxBytes, UserFile::State* state)
{
    struct stat before;
    *state = lstatState(name, maxBytes, &before);
    if (*state != UserFile::State::Regular)
        return Descriptor();
    Descriptor fd(::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.isOpen()) {
        *state = errno == ELOOP ? UserFile::State::NotRegular : UserFile::State::Unreadable;
        return Descriptor();
    }
    struct stat opened;
    if (::fstat(fd.get(), &opened) != 0) {
        *state = UserFile::State::Unreadable;
        return Descriptor();
    }
    if (opened.st_dev != before.st_dev || opened.st_ino != before.st_ino) {
        // Replaced between the look and the opening.
        *state = UserFile::State::NotRegular;
        return Descriptor();
    }
    *state = stateOf(opened, maxBytes);
    if (*state != UserFile::State::Regular)
        return Descriptor();
    return fd;
}

// Opens a regular file of anyone, through links, without waiting on a pipe.
Descriptor openChosen(const QByteArray& name, UserFile::State* state)
{
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info;
    if (!fd.isOpen()) {
        *state = errno == ENOENT || errno == ENOTDIR ? UserFile::State::Missing : UserFile::State::Unreadable;
        return Descriptor();
    }
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        *state = UserFile::State::NotRegular;
        return Descriptor();
    }
    *state = UserFile::State::Regular;
    return fd;
}

// Reads at most maxBytes + 1 bytes (to see that a file grew beyond the cap).
bool readAll(int fd, qint64 maxBytes, QByteArray* bytes)
{
    for (;;) {
        const qint64 room = maxBytes < 0 ? kChunkBytes : qMin(kChunkBytes, maxBytes + 1 - bytes->size());
        if (room <= 0)
            return true;
        const int start = bytes->size();
        bytes->resize(start + int(room));
        const ssize_t got = ::read(fd, bytes->data() + start, size_t(room));
        if (got < 0 && errno == EINTR) {
            bytes->resize(start);
            continue;
        }
        bytes->resize(start + int(qMax<ssize_t>(got, 0)));
        if (got < 0)
            return false;
        if (got == 0)
            return true;
    }
}

// The rest of an open file, up to the cap.
UserFile::Content readOpened(int fd, qint64 maxBytes)
{
    UserFile::Content content;
    content.state = UserFile::State::Regular;
    if (!readAll(fd, maxBytes, &content.bytes)) {
        content.state = UserFile::State::Unreadable;
        content.bytes.clear();
    } else if (maxBytes >= 0 && content.bytes.size() > maxBytes) {
        content.state = UserFile::State::TooLarge;
        content.bytes.clear();
    }
    return content;
}

bool written(WholeFileWriter& out, bool done, WriteError* error)
{
    if (error)
        *error = done ? WriteError::None : out.error();
    return done;
}

bool makeFolderMode(const QByteArray& name, bool ownOnly)
{
    Descriptor fd(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info;
    return fd.isOpen() && ::fstat(fd.get(), &info) == 0 && (!ownOnly || info.st_uid == ::geteuid())
           && ::fchmod(fd.get(), kFolderMode) == 0;
}

} // namespace

UserFile::State UserFile::inspect(const QString& path, qint64 maxBytes)
{
    State state;
    openChecked(nativeName(path), O_RDONLY, maxBytes, &state);
    return state;
}

UserFile::Content UserFile::read(const QString& path, qint64 maxBytes)
{
    Content content;
    const Descriptor fd = openChecked(nativeName(path), O_RDONLY, maxBytes, &content.state);
    return fd.isOpen() ? readOpened(fd.get(), maxBytes) : content;
}

UserFile::Content UserFile::readChosen(const QString& path, qint64 maxBytes)
{
    Content content;
    const Descriptor fd = openChosen(nativeName(path), &content.state);
    return fd.isOpen() ? readOpened(fd.get(), maxBytes) : content;
}


bool UserFile::write(const QString& path, const QByteArray& bytes, WriteError* error)
{
    WholeFileWriter out(path);
    return written(out, out.open() && out.write(bytes) && out.commit(), error);
}

bool UserFile::copy(const QString& from, const QString& to, WriteError* error)
{
    State state;
    const Descriptor in = openChosen(nativeName(from), &state);
    WholeFileWriter out(to);
    if (!in.isOpen() || !out.open()) {
        if (error)
            *error = in.isOpen() ? out.error() : WriteError::Failed;
        return false;
    }
    QByteArray chunk;
    do {
        chunk.clear();
        if (!readAll(in.get(), kChunkBytes - 1, &chunk)) {
            if (error)
                *error = WriteError::Failed;
            return false;
        }
        if (!out.write(chunk))
            return written(out, false, error);
    } while (!chunk.isEmpty());
    return written(out, out.commit(), error);
}

bool UserFile::makePrivate(const QString& path)
{
    const QByteArray name = nativeName(path);
    Descriptor made(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (made.isOpen())
        return ::fchmod(made.get(), kFileMode) == 0;
    State state;
    const Descriptor fd = openChecked(name, O_RDONLY, -1, &state);
    return fd.isOpen() && ::fchmod(fd.get(), kFileMode) == 0;
}

bool UserFile::makeFolder(const QString& path, WriteError* error)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString prefix;
    for (const QString& part : parts) {
        prefix += QLatin1Char('/') + part;
        const QByteArray name = nativeName(prefix);
        // The mode of mkdir passes the umask, so it is set again.
        if (::mkdir(name.constData(), kFolderMode) == 0) {
            makeFolderMode(name, true);
        } else if (errno != EEXIST) {
            if (error)
                *error = writeErrorOf(errno);
            return false;
        }
    }
    struct stat info;
    const bool folder = ::stat(nativeName(clean).constData(), &info) == 0 && S_ISDIR(info.st_mode);
    if (error)
        *error = folder ? WriteError::None : WriteError::NoFolder;
    return folder;
}

bool UserFile::makePrivateFolder(const QString& path)
{
    return makeFolder(path) && makeFolderMode(nativeName(path), true);
}

int UserFile::openForAppend(const QString& path)
{
    const QByteArray name = nativeName(path);
    const int flags = O_WRONLY | O_APPEND;
    Descriptor made(::open(name.constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
    if (made.isOpen())
        return ::fchmod(made.get(), kFileMode) == 0 ? made.release() : -1;
    State state;
    Descriptor fd = openChecked(name, flags, -1, &state);
    return fd.isOpen() && ::fchmod(fd.get(), kFileMode) == 0 ? fd.release() : -1;
}

QString UserFile::describe(State state)
{
    switch (state) {
    case State::Missing: return QStringLiteral("nicht vorhanden");
    case State::Regular: return QStringLiteral("lesbar");
    case State::NotRegular: return QStringLiteral("keine gewöhnliche Datei (Verknüpfung, Pipe, Gerät oder Ordner)");
    case State::ForeignOwner: return QStringLiteral("gehört einem anderen Benutzer");
    case State::TooLarge: return QStringLiteral("zu groß");
    case State::Unreadable: return QStringLiteral("nicht lesbar");
    }
    return QString();
}

} // namespace KvoPlatformApi
