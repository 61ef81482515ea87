#include "imports/wizard/csvpreviewmodel.h"

#include "core/text/stringhelper.h"

#include <numeric>

QStringList CsvPreviewModel::previewRow(const QStringList& fields)
{
    QStringList row;
    const int columns = qMin(int(fields.size()), int(kColumns));
    row.reserve(columns);
    for (int i = 0; i < columns; ++i)
        row.append(StringHelper::shownCut(fields.at(i)));
    return row;
}

QVector<int> CsvPreviewModel::previewColumns()
{
    QVector<int> columns(kColumns);
    std::iota(columns.begin(), columns.end(), 0);
    return columns;
}

void CsvPreviewModel::setTable(const CsvTable& table)
{
    beginResetModel();
    m_header = previewRow(table.header.toList(kColumns));
    m_rows.clear();
    for (int i = 0; i < qMin(int(table.rows.size()), int(kRows)); ++i)
        m_rows.append(previewRow(table.rows.at(i)));
    endResetModel();
}

int CsvPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int CsvPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_header.size();
}

QVariant CsvPreviewModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return m_rows.value(index.row()).value(index.column());
}

QVariant CsvPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_header.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void CsvColumnChoices::setHeader(const CsvHeader& header)
{
    beginResetModel();
    m_header = header;
    endResetModel();
}

int CsvColumnChoices::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_header.size() + 1;
}

QVariant CsvColumnChoices::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int column = index.row() - 1;
    if (role == Qt::UserRole)
        return column;
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return column < 0 ? QStringLiteral("(keine)") : StringHelper::shownCut(m_header.at(column));
    return QVariant();
}
