#include "core/files/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

constexpr QFileDevice::Permissions kFolderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

bool PrivateFiles::makeFolder(const QString& path)
{
    return QDir().mkpath(path) && QFile::setPermissions(path, kFolderMode);
}

bool PrivateFiles::write(const QString& path, const QByteArray& content)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Before any content is written, so no reader ever sees it unrestricted.
    out.setPermissions(kFileMode);
    return out.write(content) == content.size() && out.commit() && QFile::setPermissions(path, kFileMode);
}

bool PrivateFiles::copy(const QString& from, const QString& to)
{
    QFile in(from);
    QSaveFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(kFileMode);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    return out.commit() && QFile::setPermissions(to, kFileMode);
}
