#include "imports/readers/csvcolumns.h"

#include "core/ini/fenuini.h"

#include <QCryptographicHash>

namespace {

const QString kSection = QStringLiteral("CsvZuordnung");

QString headerKey(const QString& import, const CsvHeader& header)
{
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(header.utf8(), QCryptographicHash::Sha1).toHex());
    return import.isEmpty() ? hash : import + QLatin1Char('_') + hash;
}

} // namespace

CsvColumns CsvColumns::guess(const CsvFields& fields, const CsvHeader& header)
{
    // One pass over the header, each name read and case-folded once: a field
    // keeps the first column of the earliest of its words met so far.
    QVector<QStringList> words;
    QVector<int> columns(fields.size(), -1);
    QVector<int> best(fields.size());
    for (int f = 0; f < fields.size(); ++f) {
        QStringList folded;
        for (const QString& word : fields.at(f).words)
            folded << word.toCaseFolded();
        words << folded;
        best[f] = folded.size();
    }
    for (int i = 0; i < header.size(); ++i) {
        const QString name = header.at(i).toCaseFolded();
        const QStringView cell = QStringView(name).trimmed();
        for (int f = 0; f < fields.size(); ++f)
            for (int w = 0; w < best.at(f); ++w)
                if (cell.contains(words.at(f).at(w))) {
                    columns[f] = i;
                    best[f] = w;
                    break;
                }
    }
    return CsvColumns(columns);
}

QString CsvColumns::cell(const QStringList& row, int field) const
{
    const int col = column(field);
    return col >= 0 ? row.value(col).trimmed() : QString();
}

bool CsvColumns::isComplete(const CsvFields& fields) const
{
    if (m_columns.size() != fields.size())
        return false;
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).required && m_columns.at(i) < 0)
            return false;
    return true;
}

QString CsvColumns::toText() const
{
    QStringList parts;
    for (int col : m_columns)
        parts << QString::number(col);
    return parts.join(QLatin1Char(','));
}

CsvColumns CsvColumns::fromText(const QString& text, int fields, int headerColumns)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != fields)
        return CsvColumns();
    QVector<int> columns;
    for (const QString& part : parts) {
        bool ok = false;
        const int col = part.toInt(&ok);
        if (!ok || col < -1 || col >= headerColumns)
            return CsvColumns();
        columns.append(col);
    }
    return CsvColumns(columns);
}

CsvColumns CsvColumnMemory::recall(const QString& import, const CsvFields& fields, const CsvHeader& header)
{
    const CsvColumns columns = remembered(import, fields, header);
    return columns.isComplete(fields) ? columns : CsvColumns::guess(fields, header);
}

CsvColumns CsvColumnMemory::remembered(const QString& import, const CsvFields& fields, const CsvHeader& header)
{
    const QString kept = FenuIni(kSection).getString(headerKey(import, header));
    return CsvColumns::fromText(kept, fields.size(), header.size());
}

void CsvColumnMemory::remember(const QString& import, const CsvHeader& header, const CsvColumns& columns)
{
    FenuIni(kSection).writeString(headerKey(import, header), columns.toText());
}
