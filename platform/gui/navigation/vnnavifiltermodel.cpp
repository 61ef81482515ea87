#include "gui/navigation/vnnavifiltermodel.h"

#include "gui/navigation/vnnavimodel.h"
#include "gui/navigation/vnnavitree.h"

vnNaviFilterModel::vnNaviFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {}

bool vnNaviFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    return sourceModel()->index(sourceRow, 0, sourceParent).data(vnNaviModel::VisibleRole).toBool();
}

QModelIndex vnNaviFilterModel::indexOfDlgPath(const QString& dlgPath) const
{
    // Depth first, parents before their children, as the views list them.
    QList<QModelIndex> open;
    for (int row = rowCount() - 1; row >= 0; --row)
        open.append(index(row, 0));
    while (!open.isEmpty()) {
        const QModelIndex node = open.takeLast();
        if (vn_isSameDlgPath(node.data(vnNaviModel::DlgPathRole).toString(), dlgPath))
            return node;
        for (int row = rowCount(node) - 1; row >= 0; --row)
            open.append(index(row, 0, node));
    }
    return QModelIndex();
}
