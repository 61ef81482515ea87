#pragma once

#include <QByteArray>
#include <QString>

namespace KvoPlatformApi {

// Why a file was not written; the file at the path is then as it was.
enum class WriteError {
    None,
    NotRegular,   // a link, pipe, device, socket or folder stands at the path
    ForeignOwner, // the file at the path is another user's
    NoFolder,     // the folder does not exist, or a file stands in its place
    NotPermitted, // no rights to write there, or a read-only medium
    DiskFull,     // no room left on the medium (or the user's quota)
    TooLarge,     // larger than the medium or the process may write
    NameTooLong,  // the file name is longer than the medium takes
    Failed,       // any other failure of the medium
    Unfinished,   // the program ended before the medium took the file
};

// The error of a failed system call (errno) on the way to a file.
WriteError writeErrorOf(int errnum);

// The file name cut at a whole character so that it takes at most bytes in
// the file system's encoding: the stem of a temporary file's name that must
// stay within the medium's longest name beside the file it stands for.
QString shortenedToFit(const QString& fileName, int bytes);

// The one way a file is written: beside its place, into a new file of this
// user (0600, narrowed further by the umask, never widened), every write
// checked, flushed to the medium (fsync), its size checked, and only then
// renamed into place. A failure at any step removes the new file and leaves
// the old one untouched; a writer dropped before commit() writes nothing.
// Only a missing file or a regular file of this user that the user may
// write is replaced, never through a link.
//
// The new file is ".<name>.fenu-<process id>-<computer>-XXXXXX" (the name
// shortened so that a name of the medium's greatest length still has room),
// locked while it is written (on a medium without locks, written without). A
// process killed while writing leaves it behind; the next write to the same
// path removes such leftovers by the one sweep (Leftovers), and no other
// file: a file of the user named like it without the mark stays.
class WholeFileWriter
{
public:
    explicit WholeFileWriter(const QString& path);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Starts the new file; false with the error.
    bool open();
    // Appends the bytes; false once any write failed.
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Puts the file in place once it is whole on the medium; false with the
    // error (the old file untouched).
    bool commit();
    // Drops what was written.
    void discard();

    QString path() const { return m_path; }
    WriteError error() const { return m_error; }
    // The error as a message names it, e.g. "Auf dem Datenträger ist nicht
    // genug Platz."
    QString errorText() const { return describe(m_error); }
    static QString describe(WriteError error);

    // Removes the new files that writers to this path left behind when they
    // were killed (those no writer holds); returns how many.
    static int removeLeftovers(const QString& path);
    // The same for every file of the folder: the settings folder at the
    // start, for files the program does not write then.
    static int removeAllLeftovers(const QString& folder);

private:
    bool fail(WriteError error, const char* step);
    bool failWithErrno(const char* step);

    QString m_path;
    QByteArray m_temporary;
    int m_fd = -1;
    qint64 m_expected = 0; // the bytes handed to write()
    WriteError m_error = WriteError::None;
};

} // namespace KvoPlatformApi
