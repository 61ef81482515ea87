#pragma once

#include "base/files/wholefilewriter.h"

#include <QByteArray>
#include <QString>

namespace KvoPlatformApi {

// The one way to the files of the program's own folders (settings, data,
// log, stores, a case file's side files). A path there is taken only when it
// holds what the program put there: a regular file of this user, never a
// link, a pipe, a device, a socket or a folder, which a neighbour may have
// put in its place. Nothing is opened before its kind is known (lstat), and
// a file is opened without following a link and without waiting on a pipe,
// then checked again on the descriptor (the same device and inode). Reads
// stop at a cap; a write replaces the file whole (WholeFileWriter: checked,
// synced, renamed into place) and only ever a regular file of this user.
// Files are made 0600 and folders 0700 (a written file narrowed further by the
// umask); modes are set on a descriptor, never on a path that may be a link.
class UserFile
{
public:
    enum class State {
        Missing,      // nothing at the path
        Regular,      // a regular file of this user, within the cap
        NotRegular,   // a link, pipe, device, socket or folder
        ForeignOwner, // a regular file of another user
        TooLarge,     // a regular file of this user beyond the cap
        Unreadable,   // there, but it cannot be examined or opened
    };

    struct Content
    {
        State state = State::Missing;
        QByteArray bytes; // only for a Regular file
    };

    // What the path holds.
    static State inspect(const QString& path, qint64 maxBytes);
    // The whole file when it is Regular; otherwise only the state.
    static Content read(const QString& path, qint64 maxBytes);
    // A file the user chose or a shared folder holds: a regular file, which
    // may be reached through a link and belong to someone else, but never a
    // pipe or device (NotRegular). Regular with its bytes, or the state.
    static Content readChosen(const QString& path, qint64 maxBytes);
    // Replaces the file with the bytes once they are whole on the medium, or
    // leaves it as it was (and says why in error); only a missing file or a
    // regular file of this user (of any size) is written.
    static bool write(const QString& path, const QByteArray& bytes, WriteError* error = nullptr);
    // The same with the bytes of a file as readChosen takes it, of any size
    // (a source that cannot be read is WriteError::Failed).
    static bool copy(const QString& from, const QString& to, WriteError* error = nullptr);
    // Makes a file 0600 (created empty when missing); false for anything but
    // a regular file of this user.
    static bool makePrivate(const QString& path);
    // Makes the folder and its missing parents, each 0700; a folder that
    // exists keeps its mode. False when the path is no folder afterwards,
    // with why in error.
    static bool makeFolder(const QString& path, WriteError* error = nullptr);
    // makeFolder, and the folder itself (no link, this user's) made 0700:
    // for stores of personal data.
    static bool makePrivateFolder(const QString& path);
    // A descriptor open for appending to the file (created when missing),
    // which is made 0600; -1 for anything but a regular file of this user.
    // The caller closes it.
    static int openForAppend(const QString& path);

    // Why a file was not taken, as a message names it.
    static QString describe(State state);
};

} // namespace KvoPlatformApi
