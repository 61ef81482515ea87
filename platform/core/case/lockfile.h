#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// Marks a case file as in use. Beside the file lies its lock file, the case
// path plus ".lck", in the format of QLockFile (process id, program name and
// host name, one per line), readable by its owner only. This program holds at
// most one lock: the one of the case file it has open for editing (taken
// when the case is opened or first saved there, released when the case is
// closed or another one opened, and at exit). A lock is taken by creating
// the file exclusively and then reading it back: it counts only when it
// names this process. A lock file left by a process that no longer runs on
// this computer is stale and is removed when it is met; one that cannot be
// read counts as held by someone else.
//
// A case is one file whatever name it is reached by: a link's path is
// resolved first (the lock file lies beside the file it leads to), and the
// lock also holds the file itself (an open-file-description lock on one
// byte far beyond any content, which SQLite never touches), so a second
// name of the same file (a hard link) finds it locked as well. That hold
// ends with the process.
class LockFile
{
public:
    // A lock taken: the lock file and the hold on the case file (a
    // descriptor, -1 when the file needs none); both end with it.
    struct Lock
    {
        explicit Lock(const QString& lockFileName);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

        QLockFile file;
        int hold = -1;
    };

    // Who holds a lock: the owner of the lock file and what it says.
    struct Holder
    {
        QString user;
        QString computer;
        QString program;
        qint64 processId = 0;
    };

    static QString lockFileName(const QString& casePath);
    // Whether the lock file's name fits on the medium beside the case file's
    // (a case file is only ever written where it can be locked).
    static bool nameFits(const QString& casePath);
    // Locks the case file for this program. The lock held before is released
    // once the new one is taken, so a failure (logged: another program holds
    // it, or the lock file cannot be written) leaves it as it was.
    static bool lockFile(const QString& casePath);
    // Takes a lock without making it the program's lock yet (for a save
    // under a new name, which may still fail); null when it cannot be taken.
    static std::unique_ptr<Lock> acquire(const QString& casePath);
    // Makes a lock taken by acquire the program's lock, releasing the one
    // held before.
    static void hold(const QString& casePath, std::unique_ptr<Lock> lock);
    // After a save replaced the held case file by a new one: the hold moves
    // to the new file.
    static void followReplacedFile(const QString& casePath);
    // Releases the lock this program holds and removes its lock file.
    static void cleanUpLockFile();
    // Another program, or another instance of this one, holds the file's lock.
    static bool isLocked(const QString& casePath);
    // This program holds the case file's lock.
    static bool holds(const QString& casePath);
    // The case file this program holds locked; empty when none.
    static QString lockedPath();
    // Who holds the case file's lock; empty fields where the lock file does
    // not say (or cannot be read).
    static Holder holder(const QString& casePath);
};
