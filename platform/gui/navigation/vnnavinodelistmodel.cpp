#include "gui/navigation/vnnavinodelistmodel.h"

#include "gui/navigation/vnnavibasenode.h"

vnNaviNodeListModel::vnNaviNodeListModel(bool formsOnly, QObject* parent) : QAbstractListModel(parent), m_formsOnly(formsOnly)
{
    reload();
}

void vnNaviNodeListModel::reload()
{
    beginResetModel();
    m_entries.clear();
    QList<const vnNaviBaseNode*> pending;
    if (const vnNaviBaseNode* root = vnNaviBaseNode::getTree())
        pending.append(root);
    // Depth first, in the definition's order.
    while (!pending.isEmpty()) {
        const vnNaviBaseNode* node = pending.takeFirst();
        for (int i = node->childCount() - 1; i >= 0; --i)
            pending.prepend(node->childAt(i));
        if (node->getLevel() < 0 || node->getDlgPath().isEmpty() || (m_formsOnly && node->getLevel() != 1))
            continue;
        m_entries.append({node->getTitle(), node->getDlgPath()});
    }
    endResetModel();
}

int vnNaviNodeListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant vnNaviNodeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    const Entry& entry = m_entries.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return entry.title;
    if (role == DlgPathRole)
        return entry.dlgPath;
    return QVariant();
}

int vnNaviNodeListModel::rowOf(const QString& dlgPath) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).dlgPath.compare(dlgPath, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}
