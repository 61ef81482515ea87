#include "services/tabellen/datentabellenmodell.h"

#include <QFont>

DatenTabellenModell::DatenTabellenModell(DatenTabelle& tabelle, QObject* parent)
    : QAbstractTableModel(parent), m_tabelle(tabelle)
{
    neuLesen();
}

void DatenTabellenModell::neuLesen()
{
    beginResetModel();
    m_spalten = m_tabelle.spalten();
    m_zeilen = m_tabelle.zeilen();
    endResetModel();
}

int DatenTabellenModell::zeileVon(qint64 id) const
{
    for (int row = 0; row < m_zeilen.size(); ++row) {
        if (m_zeilen.at(row).id == id)
            return row;
    }
    return -1;
}

int DatenTabellenModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_zeilen.size();
}

int DatenTabellenModell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_spalten.size();
}

QVariant DatenTabellenModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_zeilen.size())
        return QVariant();
    const DatenTabelle::Zeile& row = m_zeilen.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return row.werte.value(index.column());
    case Qt::TextAlignmentRole:
        return index.column() < m_spalten.size() && m_spalten.at(index.column()).zahl
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        if (row.hervorheben) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case IdRole: return row.id;
    default: return QVariant();
    }
}

QVariant DatenTabellenModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_spalten.size())
        return m_spalten.at(section).titel;
    return QVariant();
}
