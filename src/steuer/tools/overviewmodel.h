#pragma once

#include "steuer/tools/overviews.h"

#include <QAbstractTableModel>

// The rows of an overview as a table: the label, then for a couple the
// taxpayer's, the spouse's and the joint figure, else one figure. Sections
// and results are bold; figures are right-aligned in German form.
class OverviewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    OverviewModel(const QVector<Overviews::Row>& rows, bool couple, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A figure as shown ("1.234,56 €", "50", "12,3456 %").
    static QString figureText(const Overviews::Row& row, TaxCalc::Cents value);

private:
    QVector<Overviews::Row> m_rows;
    bool m_couple;
};
