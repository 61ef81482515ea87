/*
 * Splits the text of a sample case into sections with their entries and looks entries up by key.
 * Sections and entries keep their line numbers, so that later errors about their meaning can still
 * name the place.
 */
#include "samplecases/samplecasedescription.h"

#include <QStringList>

QString SampleCaseSection::value(const QString& key) const
{
    for (const SampleCaseEntry& entry : entries) {
        // The first entry of a repeated key wins. An absent key and an empty value give the same
        // answer.
        if (entry.key == key)
            return entry.value;
    }
    return QString();
}

QList<SampleCaseEntry> SampleCaseSection::all(const QString& key) const
{
    QList<SampleCaseEntry> result;
    for (const SampleCaseEntry& entry : entries) {
        if (entry.key == key)
            result.append(entry);
    }
    return result;
}

bool SampleCaseDescription::parse(const QString& file, const QByteArray& text, SampleCaseDescription* description,
                                  QString* error)
{
    description->file = file;
    description->sections.clear();
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        const int number = index + 1;
        // Trimming also removes the carriage return of Windows line ends.
        const QString line = lines.at(index).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            description->sections.append({line.mid(1, line.size() - 2).trimmed(), number, {}});
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // Catches a missing "=" (-1), an empty key (0) and an entry before the first section,
        // which last() below could not take.
        if (equals <= 0 || description->sections.isEmpty()) {
            *error = QStringLiteral("%1:%2: \"key = value\" in a section expected").arg(file).arg(number);
            description->sections.clear();
            return false;
        }
        description->sections.last().entries.append(
            {line.left(equals).trimmed(), line.mid(equals + 1).trimmed(), number});
    }
    return true;
}
