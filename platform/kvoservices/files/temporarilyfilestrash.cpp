#include "kvoservices/files/temporarilyfilestrash.h"

#include "base/log/vnlog.h"

#include <QFile>
#include <QFileInfo>

namespace KvoServices {

namespace {

// True when the file is gone. A link is removed, never what it points to; a
// folder is never removed.
bool removeRegisteredFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    return info.isFile() && QFile::remove(path);
}

} // namespace

TemporarilyFilesTrash* TemporarilyFilesTrash::instance()
{
    static TemporarilyFilesTrash trash;
    return &trash;
}

void TemporarilyFilesTrash::addFile(int trashType, const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!m_files[trashType].contains(absolute))
        m_files[trashType].append(absolute);
}

void TemporarilyFilesTrash::cleanup(int trashType, bool retryLater)
{
    QStringList kept;
    for (const QString& path : m_files.take(trashType)) {
        if (removeRegisteredFile(path))
            continue;
        vn_logWarning(QStringLiteral("Temporäre Datei \"%1\" konnte nicht gelöscht werden").arg(path));
        if (retryLater)
            kept.append(path);
    }
    if (!kept.isEmpty())
        m_files.insert(trashType, kept);
}

} // namespace KvoServices
