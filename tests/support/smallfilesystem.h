#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace FenuTest {

// A real full disk: a small tmpfs mounted on an empty folder of the test's
// own, which fill() takes up to the last block, so a write fails with ENOSPC
// as on the user's full disk (FileSizeLimit gives EFBIG instead, for any
// process). Mounting needs the right to (root); isMounted() is false
// otherwise, and the test skips. Unmounted when it goes out of scope.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString& folder, qint64 bytes) : m_folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        m_mounted = QDir().mkpath(folder)
                    && ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                               options.constData())
                           == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool isMounted() const { return m_mounted; }

    // Takes every free block but `room` bytes (whole blocks) with a file of
    // its own; false when the medium did not fill up.
    bool fill(qint64 room = 0)
    {
        const int fd = ::open((m_folder + "/.fuellung").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        qint64 size = 0;
        ssize_t done;
        while ((done = ::write(fd, block.constData(), size_t(block.size()))) > 0)
            size += done;
        const bool full = done < 0 && errno == ENOSPC && size >= room;
        const bool made = full && ::ftruncate(fd, size - room) == 0;
        ::close(fd);
        return made;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace FenuTest
