#include "gui/widgets/vntableview.h"

#include <QHeaderView>

vnTableView::vnTableView(QWidget* parent, const QString& format, QAbstractItemModel* model, int, int, int, unsigned)
    : QTableView(parent), m_format(format)
{
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
}

void vnTableView::adjustTable(bool stretch)
{
    resizeRowsToContents();
    resizeColumnsToContents();
    horizontalHeader()->setStretchLastSection(stretch);
}

void vn_setUpRowList(QTableView* view, QAbstractItemModel* model)
{
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->resizeColumnsToContents();
}
