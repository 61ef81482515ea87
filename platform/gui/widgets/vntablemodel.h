#pragma once

#include "core/data/tabliste.h"

#include <QAbstractTableModel>
#include <QStringList>

// A table model over a table value (TabListeSum) whose columns the format
// describes, one letter a column: 'S' text, 'b' a check box (the cell holds
// a truth value, shown and changed through the check-state role).
class vnTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit vnTableModel(const QString& format, QObject* parent = nullptr);

    void setHeaders(const QStringList& headers);
    // Empty rows at the end are made, rows beyond are dropped.
    void setRowCount(int rows);
    // Stores a cell of an existing row.
    void setCell(int row, int column, const DatenTyp& value);
    DatenTyp cell(int row, int column) const { return m_table.zeile(row).data(column); }
    // No rows.
    void clear();
    const TabListeSum& table() const { return m_table; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool isCheckColumn(int column) const { return column >= 0 && column < m_format.size() && m_format.at(column) == QLatin1Char('b'); }

private:
    QString m_format;
    QStringList m_headers;
    TabListeSum m_table;
};
