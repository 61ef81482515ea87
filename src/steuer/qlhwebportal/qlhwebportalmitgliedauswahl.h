#pragma once

#include "steuer/qlhwebportal/qlhwebportalmitglied.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QSortFilterProxyModel>

class QTableView;

// The portal's members as a table of number, surname and first name, of
// which the filter lets through those whose filter text (number or "<leer>",
// surname, first name) matches "*text*" as a wildcard pattern, without
// regard to case.
class KVO_QlhWebPortalMitgliedTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit KVO_QlhWebPortalMitgliedTableModel(const QList<KVO_QlhWebPortalMitglied>& members,
                                                QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setFilter(const QString& text);
    // The shown member of the index's row; empty for any other index.
    KVO_QlhWebPortalMitglied mitglied(const QModelIndex& index) const;

private:
    QList<KVO_QlhWebPortalMitglied> m_all;
    QList<KVO_QlhWebPortalMitglied> m_shown;
    QString m_filter;
};

// Sorts by the shown texts in the locale's order (an A with umlaut beside A).
class KVO_QlhWebPortalMitgliedSortModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

// The choice of one portal member, or (allowNew) of a new member. The
// table's column layout is kept in the ini file between runs.
class KVO_QlhWebPortalMitgliedAuswahl : public QDialog
{
    Q_OBJECT

public:
    KVO_QlhWebPortalMitgliedAuswahl(const QList<KVO_QlhWebPortalMitglied>& members, bool allowNew,
                                    QWidget* parent = nullptr);

    // The member of the current row; empty without one.
    KVO_QlhWebPortalMitglied selectedMitglied() const;
    bool isNeuanlegen() const { return m_neuanlegen; }

    // The ini key of the table header's state.
    static QString headerStateKey();

private slots:
    void neuanlegen();
    void changeFilter(const QString& text);
    void slotFinished();

private:
    QTableView* m_view;
    KVO_QlhWebPortalMitgliedTableModel* m_model;
    KVO_QlhWebPortalMitgliedSortModel* m_sortModel;
    bool m_neuanlegen = false;
};
