#pragma once

#include <QByteArray>
#include <QString>

// Folders and files that only the user may open (folders 0700, files 0600),
// for stores that hold digests of secrets or personal data.
class PrivateFiles
{
public:
    // Makes the folder (and missing parents) and restricts it to the user.
    static bool makeFolder(const QString& path);
    // Writes the whole file or leaves the old one (QSaveFile), restricted to the user.
    static bool write(const QString& path, const QByteArray& content);
    // Copies a file so that the target is complete or untouched, restricted to the user.
    static bool copy(const QString& from, const QString& to);
};
