#pragma once

#include "banking/bankingservicefolder.h"

#include <QAbstractTableModel>
#include <QVector>

// The connected bank accounts as a table: bank, account name, IBAN, since.
class ConnectionsModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setConnections(const QVector<BankConnection>& connections);
    const BankConnection& connectionAt(int row) const { return m_connections.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<BankConnection> m_connections;
};
