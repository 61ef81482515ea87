#include "gui/print/vnfviewtreemodel.h"

#include "gui/util/modelchanges.h"

#include "gui/print/vnfviewtreenode.h"

vnFviewTreeModel::vnFviewTreeModel(bool checkable, QObject* parent) : QAbstractItemModel(parent), m_checkable(checkable)
{
}

void vnFviewTreeModel::setRoot(vnFviewTreeNode* root)
{
    beginResetModel();
    m_root = root;
    endResetModel();
}

vnFviewTreeNode* vnFviewTreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<vnFviewTreeNode*>(index.internalPointer()) : m_root;
}

QModelIndex vnFviewTreeModel::indexOf(const vnFviewTreeNode* node) const
{
    if (!node || node == m_root || !node->parent())
        return QModelIndex();
    return createIndex(node->row(), 0, const_cast<vnFviewTreeNode*>(node));
}

QModelIndex vnFviewTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    vnFviewTreeNode* node = nodeOf(parent);
    vnFviewTreeNode* child = node && column == 0 ? node->child(row) : nullptr;
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex vnFviewTreeModel::parent(const QModelIndex& child) const
{
    return child.isValid() ? indexOf(nodeOf(child)->parent()) : QModelIndex();
}

int vnFviewTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const vnFviewTreeNode* node = nodeOf(parent);
    return node ? node->childCount() : 0;
}

int vnFviewTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant vnFviewTreeModel::data(const QModelIndex& index, int role) const
{
    const vnFviewTreeNode* node = index.isValid() ? nodeOf(index) : nullptr;
    if (!node)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return node->title();
    if (role == Qt::CheckStateRole && m_checkable)
        return node->isSelected() ? Qt::Checked : node->isPartlySelected() ? Qt::PartiallyChecked : Qt::Unchecked;
    return QVariant();
}

bool vnFviewTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    vnFviewTreeNode* node = index.isValid() ? nodeOf(index) : nullptr;
    if (!node || role != Qt::CheckStateRole || !m_checkable)
        return false;
    node->setSelected(value.toInt() != Qt::Unchecked);
    marksChanged();
    emit marksEdited();
    return true;
}

Qt::ItemFlags vnFviewTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_checkable)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void vnFviewTreeModel::marksChanged()
{
    vn_emitDataChangedBelow(*this, QModelIndex(), {Qt::CheckStateRole});
}
