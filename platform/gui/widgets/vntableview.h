#pragma once

#include <QTableView>

class QAbstractItemModel;

// A table view of the framework's tables: it only shows its model. The format
// (one letter a column, '+' for a row of sums) and the numbers are not read;
// rows are selected whole.
class vnTableView : public QTableView
{
    Q_OBJECT

public:
    vnTableView(QWidget* parent, const QString& format, QAbstractItemModel* model, int, int, int, unsigned);

    QString format() const { return m_format; }
    // The columns as wide as their contents after a font change; with
    // stretch, the last one fills the rest of the view.
    void adjustTable(bool stretch);

private:
    QString m_format;
};

// Sets a view up as a read-only list of whole rows, one chosen at a time,
// its columns as wide as their contents and the last one filling the rest.
void vn_setUpRowList(QTableView* view, QAbstractItemModel* model);
