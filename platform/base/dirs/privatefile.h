#pragma once

#include <QString>

namespace KvoPlatformApi {

// Makes the file readable and writable by its owner only, creating it empty
// when it does not exist yet (so that a writer that keeps the permissions of
// an existing file, as QSettings does, never makes it readable by others).
// Every file that holds case, account or settings data goes through this.
// False when the file could neither be made nor changed.
bool makeFilePrivate(const QString& path);
// The same for a folder: only its owner may list or enter it.
bool makeFolderPrivate(const QString& path);

} // namespace KvoPlatformApi
