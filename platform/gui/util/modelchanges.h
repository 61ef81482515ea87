#pragma once

#include <QAbstractItemModel>
#include <QVector>

// Tells a tree model's views that the roles of every row below the parent,
// at every depth, may have changed.
inline void vn_emitDataChangedBelow(QAbstractItemModel& model, const QModelIndex& parent, const QVector<int>& roles)
{
    const int rows = model.rowCount(parent);
    if (rows == 0)
        return;
    emit model.dataChanged(model.index(0, 0, parent), model.index(rows - 1, 0, parent), roles);
    for (int row = 0; row < rows; ++row)
        vn_emitDataChangedBelow(model, model.index(row, 0, parent), roles);
}
