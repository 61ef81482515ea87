#pragma once

#include "core/recent/kvodateixml.h"

#include <QAbstractListModel>
#include <QSortFilterProxyModel>

// The known case files of a registry (kvoDateiXml: this year's or last
// year's) as a list model: a row per entry of every program mode, in the
// registry's own order (most recently used first). It shows the entries as
// refresh last read them, and none while the registry cannot be read.
class KnownCaseFilesModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum class Year { Current, Previous };
    enum Role {
        // The entry (kvoDateiXmlEntry).
        EntryRole = Qt::UserRole,
        // The entry is pinned (bool).
        PinnedRole,
        // The entry is a case of the online storage (bool).
        CloudRole,
    };

    explicit KnownCaseFilesModel(Year year = Year::Current, QObject* parent = nullptr);

    // Reads the registry anew.
    void refresh();
    // The registry could be read when refresh last looked.
    bool isReadable() const { return m_readable; }
    kvoDateiXmlEntry entry(int row) const { return m_entries.value(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Display: the entry's name (plain text); tool tip: its path.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    Year m_year;
    bool m_readable = false;
    QList<kvoDateiXmlEntry> m_entries;
};

// The known case files that a list offers: the cases of the online storage
// only while the program offers the storage (vnTolmCloudUtils::isCloudActive).
class KnownCaseFilesFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    kvoDateiXmlEntry entry(int row) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};
