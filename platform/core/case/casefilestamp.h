#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// What a case file looked like when this program read or wrote it: its size,
// modification time and a digest of its bytes. Comparing it with the file on
// disk shows whether another program replaced or changed the file since.
struct CaseFileStamp
{
    QString path;  // absolute
    qint64 size = -1;
    qint64 modifiedNs = 0;
    QByteArray digest;

    bool isValid() const { return !digest.isEmpty(); }
    // The stamp of the file as it is now; invalid when it cannot be read.
    static CaseFileStamp of(const QString& path);
    // The file at path no longer holds the bytes this stamp was taken of:
    // its size or its digest differs (a file only touched has not changed).
    // False for an invalid stamp and for a file that is gone: writing it
    // anew overwrites nothing.
    bool changedOnDisk() const;
};

// A stamp taken in two steps, so that the digest can be made while the file
// is read: the constructor opens the file as it is now and notes its size
// and time; finish() reads that same file for the digest (on any one
// thread) and gives the stamp.
class PendingCaseFileStamp
{
public:
    explicit PendingCaseFileStamp(const QString& path);
    CaseFileStamp finish();

private:
    QFile m_file;
    CaseFileStamp m_stamp;
};
