#include "core/recent/recentprojectmodel.h"

#include "core/recent/recentprojectlist.h"

#include <QDir>

RecentProjectModel::RecentProjectModel(QObject* parent) : QAbstractListModel(parent)
{
    refresh();
}

void RecentProjectModel::refresh()
{
    beginResetModel();
    m_paths = RecentProjectList::paths();
    endResetModel();
}

int RecentProjectModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_paths.size();
}

QVariant RecentProjectModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_paths.size())
        return QVariant();
    const QString& path = m_paths.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return QDir::toNativeSeparators(path);
    case PathRole: return path;
    default: return QVariant();
    }
}
