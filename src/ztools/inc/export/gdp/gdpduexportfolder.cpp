#include "ztools/inc/export/gdp/gdpduexportfolder.h"

#include "ztools/inc/export/gdp/gdpduexportselection.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using KvoPlatformApi::UserFile;

namespace {

constexpr mode_t kFileMode = 0600;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A descriptor, closed when it goes out of scope.
struct Handle
{
    explicit Handle(int descriptor) : fd(descriptor) {}
    ~Handle()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool isOpen() const { return fd >= 0; }

    const int fd;
};

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString inFolder(const QString& folder, const QString& name)
{
    return QStringLiteral("%1/%2").arg(folder, name);
}

// A file system that cannot exchange two names, or place one only when free.
bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

QString refusalOf(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("Der Ordner ist eine Verknüpfung auf einen anderen Ort. Der Export schreibt nur in einen "
                              "eigenen Ordner: Bitte entfernen Sie die Verknüpfung oder wählen Sie ein anderes "
                              "Basisverzeichnis.");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("An der Stelle des Ordners liegt eine Datei. Bitte benennen Sie die Datei um oder wählen "
                              "Sie ein anderes Basisverzeichnis.");
    return QString();
}

// The names in an open folder (its own reading position); false with errno
// when it cannot be read.
bool listFolder(int folder, QStringList* names)
{
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!dir) {
        const int error = errno;
        if (own >= 0)
            ::close(own);
        errno = error;
        return false;
    }
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            error = errno;
            break;
        }
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names->append(QFile::decodeName(name));
    }
    ::closedir(dir);
    errno = error;
    return error == 0;
}

// A staged file made private and whole on disk; the reason when not.
QString settle(int folder, const QString& name)
{
    const Handle file(::openat(folder, native(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info;
    if (!file.isOpen() || ::fstat(file.fd, &info) != 0)
        return systemReason(errno);
    if (!S_ISREG(info.st_mode))
        return UserFile::describe(UserFile::State::NotRegular);
    // The user's own bits as made (the umask may only tighten), none for
    // anyone else.
    if (::fchmod(file.fd, info.st_mode & kFileMode) != 0 || ::fsync(file.fd) != 0)
        return systemReason(errno);
    return QString();
}

// Removes what a folder the run made or replaced holds, then the folder. A
// folder inside (only the user can have put one there meanwhile) stays, and
// with it the folder.
void removeFolder(const QString& path)
{
    for (const QFileInfo& entry :
         QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!entry.isDir() || entry.isSymLink())
            QFile::remove(entry.filePath());
    }
    if (!QDir().rmdir(path))
        vn_logWarning(QStringLiteral("Datenexport: Der Ordner %1 konnte nicht entfernt werden.").arg(path));
}

} // namespace

QString GdpduExportFolder::refusal(const QString& targetDir)
{
    struct stat info;
    if (::lstat(native(inFolder(targetDir, QLatin1String(kGdpduExportFolder))).constData(), &info) != 0)
        return errno == ENOENT ? QString() : systemReason(errno);
    return refusalOf(info);
}

GdpduExportFolder::GdpduExportFolder(const QString& targetDir) : m_targetDir(targetDir) {}

GdpduExportFolder::~GdpduExportFolder()
{
    if (!m_staging.isEmpty() && !m_keepStaging)
        removeFolder(m_staging);
}

QString GdpduExportFolder::exportPath() const
{
    return inFolder(m_targetDir, QLatin1String(kGdpduExportFolder));
}

bool GdpduExportFolder::stage(QString* reason)
{
    // mkdtemp makes it 0700 (the umask may only tighten) under a name no one
    // else can have taken.
    QByteArray name = native(inFolder(m_targetDir, QStringLiteral(".%1-XXXXXX").arg(QLatin1String(kGdpduExportFolder))));
    if (!::mkdtemp(name.data())) {
        *reason = systemReason(errno);
        return false;
    }
    m_staging = QFile::decodeName(name);
    return true;
}

bool GdpduExportFolder::commit(const QStringList& dropped, Failure* failure)
{
    *failure = Failure();
    const auto fail = [failure](const QString& path, const QString& reason) {
        *failure = {path, reason, false};
        return false;
    };
    const QString exportPath = this->exportPath();
    const Handle base(::open(native(m_targetDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!base.isOpen())
        return fail(m_targetDir, systemReason(errno));
    const Handle staged(::openat(base.fd, native(QFileInfo(m_staging).fileName()).constData(), kFolderFlags));
    QStringList written;
    if (!staged.isOpen() || !listFolder(staged.fd, &written))
        return fail(m_staging, systemReason(errno));
    for (const QString& name : written) {
        const QString reason = settle(staged.fd, name);
        if (!reason.isEmpty())
            return fail(inFolder(exportPath, name), reason);
    }

    struct stat present;
    if (::fstatat(base.fd, kGdpduExportFolder, &present, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT || ::fsync(staged.fd) != 0)
            return fail(exportPath, systemReason(errno));
        // The first export: the staged folder takes the free name.
        if (!place(base.fd, RENAME_NOREPLACE) && (!unsupported(errno) || !place(base.fd, 0)))
            return fail(exportPath, systemReason(errno));
        return finish(base.fd, QString());
    }
    const QString refused = refusalOf(present);
    if (!refused.isEmpty())
        return fail(exportPath, refused);
    const Handle old(::openat(base.fd, kGdpduExportFolder, kFolderFlags));
    QStringList names;
    if (!old.isOpen() || !listFolder(old.fd, &names))
        return fail(exportPath, systemReason(errno));

    // What the run neither replaced nor was allowed to delete stays.
    QStringList folders;
    for (const QString& name : names) {
        if (written.contains(name) || dropped.contains(name))
            continue;
        const QByteArray entry = native(name);
        struct stat info;
        if (::fstatat(old.fd, entry.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(inFolder(exportPath, name), systemReason(errno));
        if (S_ISDIR(info.st_mode))
            folders.append(name);
        else if (::linkat(old.fd, entry.constData(), staged.fd, entry.constData(), 0) != 0
                 && !(S_ISREG(info.st_mode) && UserFile::copy(inFolder(exportPath, name), inFolder(m_staging, name))))
            return fail(inFolder(exportPath, name),
                        QStringLiteral("Die vorhandene Datei kann nicht in den neuen Export übernommen werden."));
    }
    if (::fsync(staged.fd) != 0)
        return fail(m_staging, systemReason(errno));

    // Folders inside move across for the switch, and back when it fails.
    QStringList moved;
    for (const QString& name : folders) {
        if (::renameat(old.fd, native(name).constData(), staged.fd, native(name).constData()) != 0) {
            fail(inFolder(exportPath, name), systemReason(errno));
            break;
        }
        moved.append(name);
    }
    if (moved.size() == folders.size()) {
        QString aside;
        if (place(base.fd, RENAME_EXCHANGE))
            return finish(base.fd, m_staging);
        if (!unsupported(errno))
            fail(exportPath, systemReason(errno));
        else if (replaceInTwoSteps(base.fd, &aside, failure))
            return finish(base.fd, aside);
    }
    for (const QString& name : moved) {
        if (::renameat(staged.fd, native(name).constData(), old.fd, native(name).constData()) != 0) {
            m_keepStaging = true;
            failure->reason += QStringLiteral(" Der Ordner \"%1\" liegt jetzt in \"%2\".").arg(name, m_staging);
            failure->changed = true;
        }
    }
    return false;
}

bool GdpduExportFolder::place(int base, unsigned int flags) const
{
    const QByteArray staging = native(QFileInfo(m_staging).fileName());
    return ::renameat2(base, staging.constData(), base, kGdpduExportFolder, flags) == 0;
}

bool GdpduExportFolder::replaceInTwoSteps(int base, QString* aside, Failure* failure) const
{
    QByteArray path = native(inFolder(m_targetDir, QStringLiteral(".%1-alt-XXXXXX").arg(QLatin1String(kGdpduExportFolder))));
    if (!::mkdtemp(path.data())) {
        *failure = {exportPath(), systemReason(errno), false};
        return false;
    }
    *aside = QFile::decodeName(path);
    const QByteArray asideName = native(QFileInfo(*aside).fileName());
    // Onto the empty folder just made: renaming a folder may replace an empty one.
    if (::renameat(base, kGdpduExportFolder, base, asideName.constData()) != 0) {
        *failure = {exportPath(), systemReason(errno), false};
        QDir().rmdir(*aside);
        return false;
    }
    if (place(base, 0))
        return true;
    const int error = errno;
    if (::renameat(base, asideName.constData(), base, kGdpduExportFolder) == 0) {
        *failure = {exportPath(), systemReason(error), false};
        return false;
    }
    *failure = {exportPath(),
                QStringLiteral("Der neue Export konnte nicht an seinen Platz gebracht werden (%1). Der bisherige Export "
                               "liegt jetzt im Ordner \"%2\".")
                    .arg(systemReason(error), *aside),
                true};
    return false;
}

bool GdpduExportFolder::finish(int base, QString replaced)
{
    ::fsync(base);
    m_staging.clear();
    if (!replaced.isEmpty())
        removeFolder(replaced);
    return true;
}
