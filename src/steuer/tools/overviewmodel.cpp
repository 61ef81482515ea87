#include "steuer/tools/overviewmodel.h"

#include "steuer/tools/toolcase.h"

#include <QFont>
#include <QLocale>

using Overviews::Row;

OverviewModel::OverviewModel(const QVector<Row>& rows, bool couple, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_couple(couple)
{
}

int OverviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int OverviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (m_couple ? 4 : 2);
}

QString OverviewModel::figureText(const Row& row, TaxCalc::Cents value)
{
    switch (row.format) {
    case Row::Number:
        return QString::number(value);
    case Row::Millionths:
        return QLocale(QLocale::German, QLocale::Germany).toString(double(value) / 10000.0, 'f', 4)
               + QStringLiteral(" %");
    case Row::Money:
        break;
    }
    return toolAmountText(value);
}

QVariant OverviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row& row = m_rows.at(index.row());
    const int column = index.column();
    if (role == Qt::FontRole && (row.result || row.kind == Row::Section)) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::TextAlignmentRole && column > 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    if (column == 0)
        return row.label;
    if (row.kind == Row::Section)
        return QVariant();
    const bool lastColumn = column == columnCount() - 1;
    if (lastColumn)
        return figureText(row, row.amount);
    return row.kind == Row::PerPerson ? figureText(row, row.person[column - 1]) : QVariant();
}

QVariant OverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    static const QStringList couple{QString(), QStringLiteral("Steuerpflichtiger"), QStringLiteral("Ehegatte"),
                                    QStringLiteral("Zusammen")};
    static const QStringList single{QString(), QStringLiteral("Betrag")};
    return (m_couple ? couple : single).value(section);
}
