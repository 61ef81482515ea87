#include "gui/widgets/vntableview.h"

vnTableView::vnTableView(QWidget* parent, const QString& format, QAbstractItemModel* model, int, int, int, unsigned)
    : QTableView(parent), m_format(format)
{
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAlternatingRowColors(true);
}
