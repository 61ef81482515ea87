#pragma once

#include <QMap>
#include <QStringList>

namespace KvoServices {

// Files the program writes for a while (previews, files handed to other
// programs) and removes again, grouped by trash type. Only files registered
// here are ever removed.
class TemporarilyFilesTrash
{
public:
    static TemporarilyFilesTrash* instance();

    // Registers a file (by its absolute path) for removal with its type.
    void addFile(int trashType, const QString& path);
    QStringList files(int trashType) const { return m_files.value(trashType); }
    // Removes the registered files of the type. A file that cannot be
    // removed now (still open elsewhere) stays registered when retryLater
    // is true and is otherwise forgotten; both are logged.
    void cleanup(int trashType, bool retryLater);

private:
    QMap<int, QStringList> m_files;
};

} // namespace KvoServices
