#pragma once

#include <QString>

// Folders and paths of case files.

// A save can write the file: its folder exists and takes new files (a save
// writes a temporary file beside the target and renames it), and an existing
// file may be written.
bool vn_isWritable(const QString& path);
// The name in the default folder of case files (GlobalInst::getDefaultFileDir).
QString vn_makeFullPath(const QString& name);
// The path with its extension (after the last point of the file name)
// replaced by ext, given without a point; a name without one gets it.
QString vn_changeFileExt(const QString& path, const QString& ext);
// Makes the default folder of case files the current folder, so that a
// relative name proposed in a file dialog lands there.
void vn_makeFileDirCurrentDir();
// Makes the program's home folder the current folder again.
void vn_makeHomeDirCurrentDir();

// The path for display: the user's home folder (QDir::homePath) at its start
// shown as "~", native separators; the last folder name stays the last part.
QString vn_getMaskedPath(const QString& path);

// The file has further names (hard links): a save, which replaces it by a
// new file, leaves them with the state before.
bool vn_hasFurtherNames(const QString& path);

// Copies the file to target, readable by the user only, so that target is
// complete or as it was. With failIfExists an existing target is kept and the
// copy fails; otherwise it is replaced, also when it is write-protected (its
// protection comes back when the copy fails). False when nothing was copied.
bool vn_copyFile(const QString& from, const QString& target, bool failIfExists);
