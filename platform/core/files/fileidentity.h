#pragma once

#include <QString>

#include <sys/types.h>

// A regular file as the system knows it: another file in its place, a write
// or a change of its times all show (the change time cannot be set back).
// Invalid for a path that holds no regular file.
struct FileIdentity
{
    bool valid = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    static FileIdentity of(const QString& path);
    // Both name the same file, unchanged.
    bool sameAs(const FileIdentity& other) const;
};
