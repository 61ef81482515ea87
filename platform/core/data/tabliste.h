#pragma once

#include "core/data/datentyp.h"

#include <QMetaType>
#include <QString>
#include <QVector>

// One row of a table value: its cells by column.
class Zeile
{
public:
    Zeile() = default;
    explicit Zeile(const QVector<DatenTyp>& cells) : m_cells(cells) {}

    int getNumCols() const { return m_cells.size(); }
    // The cell of the column; an empty generic value outside the row.
    DatenTyp data(int column) const { return column >= 0 && column < m_cells.size() ? m_cells.at(column) : DatenTyp(); }
    // Stores the cell; the row grows to reach the column.
    void setData(int column, const DatenTyp& value)
    {
        if (column < 0)
            return;
        if (column >= m_cells.size())
            m_cells.resize(column + 1);
        m_cells[column] = value;
    }
    const QVector<DatenTyp>& cells() const { return m_cells; }

    bool operator==(const Zeile& other) const { return m_cells == other.m_cells; }
    bool operator!=(const Zeile& other) const { return !(*this == other); }

private:
    QVector<DatenTyp> m_cells;
};

// A table value of the data model (type letter 'T'): rows of typed cells and
// a sum row. The sum row is not stored: each column whose cells are numbers
// sums them (an amount when one of them is an amount, exact to the cent);
// a column with a text or a date has an empty sum cell.
//
// Stored text (case file): a JSON array of rows, each an array of cells
// written "<type letter>:<stored text of the cell>"
// ([["W:10000","W:1900"],["W:1000","W:70"]]). A table value holds no table.
class TabListeSum
{
public:
    TabListeSum() = default;
    explicit TabListeSum(const QVector<Zeile>& rows) : m_rows(rows) {}

    int getNumRows() const { return m_rows.size(); }
    // The row; an empty row outside the table.
    Zeile zeile(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row) : Zeile(); }
    Zeile getSumZeile() const;
    void appendZeile(const Zeile& row) { m_rows.append(row); }
    // Drops rows at the end or appends empty ones.
    void setNumRows(int rows) { m_rows.resize(qMax(0, rows)); }
    // Stores the cell of an existing row (outside the table nothing).
    void setData(int row, int column, const DatenTyp& value)
    {
        if (row >= 0 && row < m_rows.size())
            m_rows[row].setData(column, value);
    }

    QString toStorageText() const;
    // False (table unchanged) for a text that is no stored table.
    static bool fromStorageText(const QString& text, TabListeSum* table);

    bool operator==(const TabListeSum& other) const { return m_rows == other.m_rows; }
    bool operator!=(const TabListeSum& other) const { return !(*this == other); }

private:
    QVector<Zeile> m_rows;
};

Q_DECLARE_METATYPE(TabListeSum)
