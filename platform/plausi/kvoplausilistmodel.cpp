#include "plausi/kvoplausilistmodel.h"

#include "core/case/steuer.h"
#include "plausi/vnplausicollector.h"

#include <QColor>


kvoPlausiListModel::kvoPlausiListModel(QObject* parent) : QAbstractListModel(parent)
{
}

bool kvoPlausiListModel::isTipRead(const vnPlausiInfo& info)
{
    const Steuer* steuer = info.kind == vnPlausiCollector::ClassTipp ? GetSteuerPtr(ProjektIndex::activeIndex()) : nullptr;
    return steuer && steuer->getPlausiIgnoreState(info.text, info.dlgPath);
}

void kvoPlausiListModel::tipReadChanged(int row)
{
    emit dataChanged(index(row), index(row));
}

void kvoPlausiListModel::setEntries(const QList<vnPlausiInfo>& entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

int kvoPlausiListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant kvoPlausiListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    const vnPlausiInfo& info = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        const QString text = info.name.isEmpty() || info.text.startsWith(info.name)
                                 ? info.text
                                 : QStringLiteral("%1 – %2").arg(info.name, info.text);
        return isTipRead(info) ? text + QStringLiteral(" (gelesen)") : text;
    }
    case Qt::ToolTipRole:
        return info.details.isEmpty() ? info.text : info.details;
    case Qt::ForegroundRole:
        // Errors stand out from hints and tips, read tips step back.
        if (info.kind & vnPlausiCollector::ErrorClasses)
            return QColor(0xb0, 0x00, 0x20);
        return isTipRead(info) ? QVariant(QColor(Qt::gray)) : QVariant();
    case TipReadRole:
        return isTipRead(info);
    case KindRole:
        return info.kind;
    case DlgPathRole:
        return info.dlgPath;
    case ClassRole:
        return info.klass;
    case FieldRole:
        return info.field;
    default:
        return QVariant();
    }
}

void kvoPlausiFilterModel::setKinds(int kinds)
{
    m_kinds = kinds;
    invalidateFilter();
}

bool kvoPlausiFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return (index.data(kvoPlausiListModel::KindRole).toInt() & m_kinds) != 0;
}
