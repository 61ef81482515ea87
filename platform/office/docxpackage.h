#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The parts of an Office Open XML package (a ZIP archive) by name, in the
// order they stand in the archive.
class DocxPackage
{
public:
    // Reads a package; false (reason in error) when the file is no ZIP
    // archive, a part cannot be read, the package is beyond the caps
    // (32 MB packed, 64 MB unpacked, 1000 parts), or a part's name is taken
    // twice (without case) or unsafe (empty, "/" first, a backslash, a
    // control character, a "." or ".." step). Nothing goes to disk.
    bool read(const QString& path, QString* error);
    bool read(const QByteArray& zipped, QString* error);

    bool contains(const QString& name) const;
    // The part's bytes; empty for a part the package lacks.
    QByteArray part(const QString& name) const;
    // Replaces the part, or appends it.
    void setPart(const QString& name, const QByteArray& content);
    QStringList names() const;

    // The archive, each part an ordinary file (mode 0644); empty when it
    // cannot be made.
    QByteArray zipped() const;
    // Writes the archive beside the target, then puts it in place (readable
    // and writable by the owner only); on failure (reason in error) the
    // target stays as it was.
    bool save(const QString& path, QString* error) const;
    // The same for an archive made elsewhere (empty: it could not be made).
    static bool saveZipped(const QByteArray& zipped, const QString& path, QString* error);

private:
    QList<QPair<QString, QByteArray>> m_parts;
};
