#include "devtest/linefile.h"

#include "base/files/userfile.h"

using KvoPlatformApi::UserFile;

namespace LineFile {

namespace {

const qint64 kMaxBytes = 64 * 1024 * 1024;

} // namespace

Read read(const QString& path, QStringList* lines, QString* why)
{
    lines->clear();
    const UserFile::Content content = UserFile::read(path, kMaxBytes);
    if (content.state == UserFile::State::Missing)
        return Read::Missing;
    if (content.state != UserFile::State::Regular) {
        *why = UserFile::describe(content.state);
        return Read::Unreadable;
    }
    QString text = QString::fromUtf8(content.bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.isEmpty())
        return Read::Done;
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines->append(line);
    }
    return Read::Done;
}

bool write(const QString& path, const QStringList& lines, KvoPlatformApi::WriteError* error)
{
    QByteArray bytes;
    for (const QString& line : withoutBlankLines(lines))
        bytes += line.toUtf8() + '\n';
    return UserFile::write(path, bytes, error);
}

QStringList withoutBlankLines(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        if (!line.simplified().isEmpty())
            kept.append(line);
    }
    return kept;
}

} // namespace LineFile
