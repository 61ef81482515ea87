#pragma once

#include "plausi/vnplausiinfo.h"

#include <QAbstractListModel>
#include <QList>
#include <QSortFilterProxyModel>

// The entries of an input-check list (what vnPlausiCollector found). A tip
// (class "Tipp") is a tips page, named by its form's dialog path and its
// text: its read state (Steuer::getPlausiIgnoreState of the active case,
// TipReadRole) greys it out with the note "gelesen".
class kvoPlausiListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { KindRole = Qt::UserRole + 1, DlgPathRole, ClassRole, FieldRole, TipReadRole };

    explicit kvoPlausiListModel(QObject* parent = nullptr);

    // Takes the entries (a snapshot).
    void setEntries(const QList<vnPlausiInfo>& entries);
    const vnPlausiInfo& entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Whether the entry is a tip of the active case that was read.
    static bool isTipRead(const vnPlausiInfo& info);
    // The row's read state changed: the views show it anew.
    void tipReadChanged(int row);

private:
    QList<vnPlausiInfo> m_entries;
};

// The entries whose kind is one of the chosen filter bits.
class kvoPlausiFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setKinds(int kinds);
    int kinds() const { return m_kinds; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    int m_kinds = ~0;
};
