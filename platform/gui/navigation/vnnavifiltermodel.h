#pragma once

#include <QSortFilterProxyModel>

// The navigation model under the case's filter: only the nodes the tree
// shows (vnNaviModel::VisibleRole, which the views' node filter, and with it
// the case's main filter, decided), in the definition's order.
class vnNaviFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit vnNaviFilterModel(QObject* parent = nullptr);

    // The shown node of the dialog path (without regard to case); invalid
    // when none shows.
    QModelIndex indexOfDlgPath(const QString& dlgPath) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
