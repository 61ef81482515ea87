#pragma once

#include "core/text/csvreader.h"

#include <QAbstractTableModel>

// The first rows of a CSV table under its header line, for the column
// mapping's preview.
class CsvPreviewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kRows = 20;
    using QAbstractTableModel::QAbstractTableModel;

    void setTable(const CsvTable& table);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_header;
    QVector<QStringList> m_rows;
};
