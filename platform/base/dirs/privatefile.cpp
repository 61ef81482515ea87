#include "base/dirs/privatefile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace KvoPlatformApi {

bool makeFilePrivate(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

bool makeFolderPrivate(const QString& path)
{
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace KvoPlatformApi
