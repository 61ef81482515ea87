#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <memory>
#include <vector>

class vnNaviTreeBase_;

// The navigation tree of the open case as an item model: below the
// invisible root the topics, below each topic its forms, one column. The
// model holds what it shows of each node (title, dialog path, visibility),
// taken from the tree by setTree; the views call it again whenever the tree
// is rebuilt, so it never points into a tree that changed. In the order
// mode of the forms alone (vnNaviView::FormsAlone) the root holds the forms
// without their topics. The marks of the editing status set on the node's
// records, the yellow "ICON_DUE" of data taken over and the green
// "ICON_AUSGEFUELLT" of forms marked as filled, are looked up in the open
// case by the node's data paths when it is shown, and the views are told
// when the case moves (CaseRevision).
class vnNaviModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        // The node's dialog path (QString).
        DlgPathRole = Qt::UserRole,
        // Whether the tree shows the node under the case's filter (bool).
        VisibleRole,
    };

    explicit vnNaviModel(QObject* parent = nullptr);
    ~vnNaviModel() override;

    // Shows the tree's nodes as they are now; null shows nothing.
    void setTree(const vnNaviTreeBase_* tree);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Item;
    const Item* itemOf(const QModelIndex& index) const;

    std::unique_ptr<Item> m_root;
};
