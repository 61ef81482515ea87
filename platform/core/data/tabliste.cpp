#include "core/data/tabliste.h"

#include "core/data/eurotype.h"
#include "core/text/checkedreader.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The storage text of a table in the settings or a case.
constexpr qint64 kMaxStorageBytes = 64 << 20;

} // namespace

Zeile TabListeSum::getSumZeile() const
{
    int columns = 0;
    for (const Zeile& row : m_rows)
        columns = qMax(columns, row.getNumCols());
    QVector<DatenTyp> sums;
    for (int column = 0; column < columns; ++column) {
        EuroType amount;
        double number = 0;
        bool numbers = true;
        bool anyAmount = false;
        for (const Zeile& row : m_rows) {
            const DatenTyp cell = row.data(column);
            if (cell.isEmptyValue())
                continue;
            if (!cell.isArithmetisch()) {
                numbers = false;
                break;
            }
            anyAmount = anyAmount || cell.getTyp() == DatenTyp::Amount;
            amount += EuroType(cell.toDouble());
            number += cell.toDouble();
        }
        if (!numbers)
            sums.append(DatenTyp());
        else
            sums.append(anyAmount ? DatenTyp::amount(amount.toDouble()) : DatenTyp(number));
    }
    return Zeile(sums);
}

QString TabListeSum::toStorageText() const
{
    QJsonArray rows;
    for (const Zeile& row : m_rows) {
        QJsonArray cells;
        for (const DatenTyp& cell : row.cells())
            cells.append(QString(QLatin1Char(cell.getTyp())) + QLatin1Char(':') + cell.toStorageText());
        rows.append(cells);
    }
    return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

bool TabListeSum::fromStorageText(const QString& text, TabListeSum* table)
{
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(text.toUtf8(), kMaxStorageBytes);
    if (!document.isArray())
        return false;
    QVector<Zeile> rows;
    for (const QJsonValue& rowValue : document.array()) {
        if (!rowValue.isArray())
            return false;
        QVector<DatenTyp> cells;
        for (const QJsonValue& cellValue : rowValue.toArray()) {
            const QString cell = cellValue.toString();
            // A table holds no table.
            if (cell.size() < 2 || cell.at(1) != QLatin1Char(':') || cell.at(0) == QLatin1Char(DatenTyp::Table))
                return false;
            DatenTyp value;
            if (!DatenTyp::parseStorageText(cell.at(0).toLatin1(), cell.mid(2), &value))
                return false;
            cells.append(value);
        }
        rows.append(Zeile(cells));
    }
    *table = TabListeSum(rows);
    return true;
}
