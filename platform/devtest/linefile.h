#pragma once

#include "base/files/wholefilewriter.h"

#include <QString>
#include <QStringList>

// The line files of the developer compares (references and generated
// files): UTF-8 text, one entry per line, each line followed by a line feed.
namespace LineFile {

enum class Read {
    Missing,     // no file at the path
    Done,        // read
    Unreadable,  // there, but no regular file of this user or unreadable
};

// Reads the lines of a file: a byte-order mark is dropped, "\r\n" ends a
// line as "\n" does, invalid UTF-8 becomes the replacement character. why
// gets the reason when the file is unreadable.
Read read(const QString& path, QStringList* lines, QString* why);
// Replaces the file with the lines that are not blank, each followed by a
// line feed, whole or not at all (UserFile::write, which says why in error);
// only a missing file or a regular file of this user is written.
bool write(const QString& path, const QStringList& lines, KvoPlatformApi::WriteError* error = nullptr);
// Without the blank lines (empty after whitespace simplification).
QStringList withoutBlankLines(const QStringList& lines);

} // namespace LineFile
