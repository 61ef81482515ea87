#pragma once

#include "elster/history/kvovastdaten.h"
#include "elster/retrieval/vastretrieval.h"

#include <QAbstractTableModel>
#include <QList>

// Receipts of pre-filled tax-office data as a table: for whom, what, from
// whom, their state and their id. Rows of the inbox can be ticked (the new
// ones are at first); rows of the e-filing history are read-only.
class VaStReceiptModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { PersonColumn, KindColumn, SenderColumn, StateColumn, IdColumn, ColumnCount };

    explicit VaStReceiptModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The receipts of the inbox, to be chosen.
    void setReceipts(const QList<VaStReceipt>& receipts);
    // The receipts taken over by the retrievals, read-only; those whose
    // hash is among knownHashes say so in their state.
    void setRetrievals(const QList<kvoVaStDaten>& retrievals, const QStringList& knownHashes = {});

    // The inbox receipts ticked, in the order of the rows.
    QList<VaStReceipt> chosen() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row
    {
        int person = 0;
        QString kind;
        QString sender;
        QString id;
        QString state;
        bool checkable = false;
        bool checked = false;
        int receipt = -1;  // position in m_receipts
    };

    QList<Row> m_rows;
    QList<VaStReceipt> m_receipts;
};
