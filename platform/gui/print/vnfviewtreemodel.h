#pragma once

#include <QAbstractItemModel>

class vnFviewTreeNode;

// The page tree (vnFviewTreeNode) as an item model: one column, the title;
// when checkable, each row's check box is its print mark (groups show
// partly checked). The tree is not owned and must outlive the model, or be
// replaced with setRoot first.
class vnFviewTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit vnFviewTreeModel(bool checkable, QObject* parent = nullptr);

    void setRoot(vnFviewTreeNode* root);
    vnFviewTreeNode* root() const { return m_root; }
    vnFviewTreeNode* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const vnFviewTreeNode* node) const;
    // Tells the views that the marks changed (after a change made on the
    // tree itself).
    void marksChanged();

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The user changed a mark.
    void marksEdited();

private:
    bool m_checkable;
    vnFviewTreeNode* m_root = nullptr;
};
