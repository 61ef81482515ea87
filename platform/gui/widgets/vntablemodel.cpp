#include "gui/widgets/vntablemodel.h"

vnTableModel::vnTableModel(const QString& format, QObject* parent) : QAbstractTableModel(parent), m_format(format)
{
}

void vnTableModel::setHeaders(const QStringList& headers)
{
    m_headers = headers;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void vnTableModel::setRowCount(int rows)
{
    beginResetModel();
    m_table.setNumRows(rows);
    endResetModel();
}

void vnTableModel::setCell(int row, int column, const DatenTyp& value)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    m_table.setData(row, column, value);
    emit dataChanged(index(row, column), index(row, column));
}

void vnTableModel::clear()
{
    setRowCount(0);
}

int vnTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.getNumRows();
}

int vnTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_format.size();
}

QVariant vnTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const DatenTyp value = cell(index.row(), index.column());
    if (isCheckColumn(index.column()))
        return role == Qt::CheckStateRole ? QVariant(value.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return value.toQString();
    return QVariant();
}

bool vnTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !isCheckColumn(index.column()) || role != Qt::CheckStateRole)
        return false;
    setCell(index.row(), index.column(), DatenTyp(value.toInt() == Qt::Checked));
    return true;
}

QVariant vnTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
