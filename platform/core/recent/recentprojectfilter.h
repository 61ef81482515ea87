#pragma once

#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QVector>

// The recent case files (RecentProjectModel) whose names match a file
// dialog's filter text, "Falldateien 2017 (*.tolm2017);;Alle (*.a *.b)":
// the name patterns in the parentheses, letter case ignored. An empty
// filter, or one without patterns, lets every file through.
class RecentProjectFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setFileFilter(const QString& filter);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QVector<QRegularExpression> m_patterns;
};
