#include "core/recent/knowncasefilesmodel.h"

#include "core/cloud/vntolmcloudutils.h"

#include <QDir>

KnownCaseFilesModel::KnownCaseFilesModel(Year year, QObject* parent) : QAbstractListModel(parent), m_year(year)
{
    refresh();
}

void KnownCaseFilesModel::refresh()
{
    beginResetModel();
    const kvoDateiXml& registry = m_year == Year::Current ? kvoDateiXml::instance() : kvoDateiXml::instanceLastYear();
    m_readable = registry.lastError() == kvoDateiXml::NoError;
    m_entries = m_readable ? registry.getEntries(0, kvoDateiXml::ByUse) : QList<kvoDateiXmlEntry>();
    endResetModel();
}

int KnownCaseFilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant KnownCaseFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    const kvoDateiXmlEntry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return entry.displayName();
    case Qt::ToolTipRole: return QDir::toNativeSeparators(entry.getFilePath());
    case EntryRole: return QVariant::fromValue(entry);
    case PinnedRole: return entry.isPinned();
    case CloudRole: return entry.getCloudFileId() > 0;
    default: return QVariant();
    }
}

kvoDateiXmlEntry KnownCaseFilesFilter::entry(int row) const
{
    return data(index(row, 0), KnownCaseFilesModel::EntryRole).value<kvoDateiXmlEntry>();
}

bool KnownCaseFilesFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto entry = sourceModel()->index(sourceRow, 0, sourceParent).data(KnownCaseFilesModel::EntryRole)
                           .value<kvoDateiXmlEntry>();
    return entry.cloudAccountName().isEmpty() || vnTolmCloudUtils::isCloudActive();
}
