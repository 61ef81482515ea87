#pragma once

#include "core/text/csvreader.h"

#include <QString>
#include <QStringList>
#include <QVector>

// One value a CSV import takes from a column of the file: its key (the
// object name of its choice on the mapping page), the label the user reads,
// whether the import needs it, and the header words that propose a column.
struct CsvField
{
    QString key;
    QString label;
    bool required = false;
    QStringList words;
};
using CsvFields = QVector<CsvField>;

// The column of each field of a field list (-1: none), in its order.
class CsvColumns
{
public:
    CsvColumns() = default;
    explicit CsvColumns(QVector<int> columns) : m_columns(std::move(columns)) {}

    // The columns the header's words propose: for each field the first of
    // its words that a header cell contains.
    static CsvColumns guess(const CsvFields& fields, const CsvHeader& header);

    int column(int field) const { return m_columns.value(field, -1); }
    // The field's cell of the row, trimmed; empty without a column.
    QString cell(const QStringList& row, int field) const;
    // One column for every field and one for each required field.
    bool isComplete(const CsvFields& fields) const;

    // The form kept in the settings ("0,3,1,2,-1") and back; a text that is
    // invalid or does not fit the fields or the header gives no columns.
    QString toText() const;
    static CsvColumns fromText(const QString& text, int fields, int headerColumns);

    const QVector<int>& columns() const { return m_columns; }
    bool operator==(const CsvColumns& o) const { return m_columns == o.m_columns; }

private:
    QVector<int> m_columns;
};

// The columns the user confirmed for a header line, remembered in the
// program's settings per import (name; empty for the bank bookings).
namespace CsvColumnMemory {
// The columns remembered for the header, or else those its words propose.
CsvColumns recall(const QString& import, const CsvFields& fields, const CsvHeader& header);
// The columns remembered for the header; not complete when none fit.
CsvColumns remembered(const QString& import, const CsvFields& fields, const CsvHeader& header);
void remember(const QString& import, const CsvHeader& header, const CsvColumns& columns);
} // namespace CsvColumnMemory
