#include "office/docxpackage.h"

#include "base/files/userfile.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// A package is outside input: a user's file may be anything. These caps keep
// a crafted archive (many entries, a small file that unpacks huge) from
// filling the memory; the sizes are counted as read, not taken from the
// archive's own headers.
constexpr qint64 kMaxPackedBytes = 32 << 20;
constexpr qint64 kMaxUnpackedBytes = 64 << 20;
constexpr int kMaxEntries = 1000;

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// A part name as a message shows it: control characters as \xNN, so that
// the name stays one line of literal text.
QString shown(const QString& name)
{
    QString text;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A name a reader could take for a place outside the package or for another
// part: empty, absolute, with a backslash, a control character or a "." or
// ".." step.
bool isUnsafeName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return true;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    const QStringList steps = name.split(QLatin1Char('/'));
    return steps.contains(QStringLiteral("..")) || steps.contains(QStringLiteral("."));
}

bool readAll(QuaZip& zip, QList<QPair<QString, QByteArray>>& parts, QString* error)
{
    if (!zip.open(QuaZip::mdUnzip))
        return fail(error, QStringLiteral("Die Datei ist kein Office-Dokument (kein ZIP-Archiv)."));
    if (zip.getEntriesCount() > kMaxEntries)
        return fail(error, QStringLiteral("Das Dokument hat zu viele Teile."));
    qint64 unpacked = 0;
    // Part names are compared without case, as Office reads them.
    QSet<QString> seen;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        if (isUnsafeName(name))
            return fail(error, QStringLiteral("Das Dokument hat einen Teil mit unzulässigem Namen: %1").arg(shown(name)));
        if (seen.contains(name.toLower()))
            return fail(error, QStringLiteral("Das Dokument hat einen Teil doppelt: %1").arg(shown(name)));
        seen.insert(name.toLower());
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            return fail(error, QStringLiteral("Ein Teil des Dokuments ist nicht lesbar: %1").arg(zip.getCurrentFileName()));
        // The header's size, within what the cap leaves, spares the copies of
        // a growing part; the cap still counts the bytes as read.
        QByteArray content;
        content.reserve(int(qBound<qint64>(0, file.usize(), kMaxUnpackedBytes - unpacked)));
        char chunk[65536];
        for (qint64 got; (got = file.read(chunk, sizeof chunk)) > 0;) {
            unpacked += got;
            if (unpacked > kMaxUnpackedBytes)
                return fail(error, QStringLiteral("Das Dokument ist entpackt zu groß."));
            content.append(chunk, int(got));
        }
        file.close();
        if (content.capacity() > content.size())
            content.squeeze();
        if (file.getZipError() != 0)
            return fail(error, QStringLiteral("Ein Teil des Dokuments ist beschädigt: %1").arg(zip.getCurrentFileName()));
        parts.append({zip.getCurrentFileName(), content});
    }
    zip.close();
    return zip.getZipError() == 0 || fail(error, QStringLiteral("Das ZIP-Archiv des Dokuments ist beschädigt."));
}

} // namespace

bool DocxPackage::read(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(error, QStringLiteral("Die Datei fehlt oder ist keine Datei."));
    if (info.size() > kMaxPackedBytes)
        return fail(error, QStringLiteral("Die Datei ist zu groß für ein Office-Dokument."));
    QuaZip zip(path);
    QList<QPair<QString, QByteArray>> parts;
    if (!readAll(zip, parts, error))
        return false;
    m_parts = parts;
    return true;
}

bool DocxPackage::read(const QByteArray& zipped, QString* error)
{
    if (zipped.size() > kMaxPackedBytes)
        return fail(error, QStringLiteral("Die Datei ist zu groß für ein Office-Dokument."));
    QByteArray bytes = zipped;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    QList<QPair<QString, QByteArray>> parts;
    if (!readAll(zip, parts, error))
        return false;
    m_parts = parts;
    return true;
}

bool DocxPackage::contains(const QString& name) const
{
    return names().contains(name);
}

QByteArray DocxPackage::part(const QString& name) const
{
    for (const auto& part : m_parts) {
        if (part.first == name)
            return part.second;
    }
    return QByteArray();
}

void DocxPackage::setPart(const QString& name, const QByteArray& content)
{
    for (auto& part : m_parts) {
        if (part.first == name) {
            part.second = content;
            return;
        }
    }
    m_parts.append({name, content});
}

QStringList DocxPackage::names() const
{
    QStringList names;
    for (const auto& part : m_parts)
        names.append(part.first);
    return names;
}

QByteArray DocxPackage::zipped() const
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return QByteArray();
    bool ok = true;
    for (const auto& part : m_parts) {
        QuaZipFile file(&zip);
        // Ordinary file attributes (0644): without them unzip writes parts
        // nobody may read.
        QuaZipNewInfo info(part.first);
        info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                            | QFileDevice::ReadOther);
        ok = file.open(QIODevice::WriteOnly, info) && file.write(part.second) == part.second.size();
        file.close();
        if (!ok || file.getZipError() != 0)
            return QByteArray();
    }
    zip.close();
    return zip.getZipError() == 0 ? buffer.data() : QByteArray();
}

bool DocxPackage::save(const QString& path, QString* error) const
{
    return saveZipped(zipped(), path, error);
}

bool DocxPackage::saveZipped(const QByteArray& content, const QString& path, QString* error)
{
    KvoPlatformApi::WriteError written;
    if (content.isEmpty() || !KvoPlatformApi::UserFile::write(path, content, &written)) {
        if (error)
            *error = content.isEmpty() ? QStringLiteral("Das Dokument konnte nicht zusammengestellt werden.")
                                       : KvoPlatformApi::WholeFileWriter::describe(written);
        return false;
    }
    return true;
}
