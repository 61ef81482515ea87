#include "bank/connectionsmodel.h"

#include "banking/iban.h"

void ConnectionsModel::setConnections(const QVector<BankConnection>& connections)
{
    beginResetModel();
    m_connections = connections;
    endResetModel();
}

int ConnectionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_connections.size();
}

int ConnectionsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant ConnectionsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_connections.size())
        return QVariant();
    const BankConnection& connection = m_connections.at(index.row());
    switch (index.column()) {
    case 0:
        return connection.bank;
    case 1:
        return connection.name;
    case 2:
        return Iban::grouped(connection.iban);
    case 3:
        return connection.connected.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    }
    return QVariant();
}

QVariant ConnectionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const headers[] = {"Bank", "Konto", "IBAN", "Verbunden seit"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 4)
        return QVariant();
    return QString::fromUtf8(headers[section]);
}
