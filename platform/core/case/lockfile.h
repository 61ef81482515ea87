#pragma once

#include <QString>

// Marks a case file as in use. Beside the file lies its lock file, the case
// path plus ".lck", in the format of QLockFile (process id, program name and
// host name, one per line). This program holds at most one lock, the one of
// the file its open case was last saved to. A lock file left by a process that
// no longer runs on this computer is stale and is removed when it is met; one
// that cannot be read counts as held by someone else.
class LockFile
{
public:
    static QString lockFileName(const QString& casePath);
    // Locks the case file for this program, releasing the lock held before.
    // False (logged) when another program holds it or the lock file cannot be
    // written.
    static bool lockFile(const QString& casePath);
    // Releases the lock this program holds and removes its lock file.
    static void cleanUpLockFile();
    // Another program, or another instance of this one, holds the file's lock.
    static bool isLocked(const QString& casePath);
    // The case file this program holds locked; empty when none.
    static QString lockedPath();
};
