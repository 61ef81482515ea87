#pragma once

#include "core/text/csvreader.h"

#include <QAbstractTableModel>

// The first rows of a CSV table under its header line, for the column
// mapping's preview: at most kColumns columns, each text cut as
// StringHelper::shownCut cuts it, so that a field of megabytes or a line of a hundred thousand
// columns costs the view no more than an ordinary file. The import reads
// the file again and takes the whole values.
class CsvPreviewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kRows = 20;
    static constexpr int kColumns = 50;
    using QAbstractTableModel::QAbstractTableModel;

    // The fields as the preview keeps them: the first kColumns, each cut.
    static QStringList previewRow(const QStringList& fields);
    // The columns a reading for the preview needs: the first kColumns.
    static QVector<int> previewColumns();

    void setTable(const CsvTable& table);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_header;
    QVector<QStringList> m_rows;
};

// The choices of a field's column in the mapping: "(keine)", then every
// column of the header by its name (cut as the preview cuts it), the column's
// index as Qt::UserRole (-1 for none). One model serves every field's box,
// so a header of many columns is held once, and a name is made when a box
// asks for it.
class CsvColumnChoices : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setHeader(const CsvHeader& header);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    CsvHeader m_header;
};
