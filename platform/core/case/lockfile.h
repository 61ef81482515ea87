#pragma once

#include <QString>

#include <memory>

class QLockFile;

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
class LockFile
{
public:
    // Who holds a lock: the owner of the lock file and what it says.
    struct Holder
    {
        QString user;
        QString computer;
        QString program;
        qint64 processId = 0;
    };

    static QString lockFileName(const QString& casePath);
    // Locks the case file for this program. The lock held before is released
    // once the new one is taken, so a failure (logged: another program holds
    // it, or the lock file cannot be written) leaves it as it was.
    static bool lockFile(const QString& casePath);
    // Takes a lock without making it the program's lock yet (for a save
    // under a new name, which may still fail); null when it cannot be taken.
    static std::unique_ptr<QLockFile> acquire(const QString& casePath);
    // Makes a lock taken by acquire the program's lock, releasing the one
    // held before.
    static void hold(const QString& casePath, std::unique_ptr<QLockFile> lock);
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
