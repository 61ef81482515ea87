/*
 * Presents receipts as table rows, either inbox receipts to tick or receipts of earlier retrievals
 * to look at. setReceipts() and setRetrievals() each replace the whole content, so a model holds
 * one kind at a time. The ticks live in the rows, changed through setData(), and chosen() leads
 * from a ticked row back to the full receipt.
 */
#include "elster/retrieval/vastreceiptmodel.h"

namespace {

// Any number other than 1 is shown as the taxpayer.
QString personText(int person)
{
    return person == 1 ? QStringLiteral("Ehegatte") : QStringLiteral("Steuerpflichtige(r)");
}

QString inboxState(const VaStReceipt& receipt)
{
    // Tested first, so a correction reads "neu (Korrektur)" whatever isNew says.
    if (receipt.isCorrection)
        return QStringLiteral("neu (Korrektur)");
    return receipt.isNew ? QStringLiteral("neu") : QStringLiteral("bereits übernommen");
}

} // namespace

void VaStReceiptModel::setReceipts(const QList<VaStReceipt>& receipts)
{
    // Receipts and rows change together inside the reset, because the rows refer to the receipts
    // by position.
    beginResetModel();
    m_receipts = receipts;
    m_rows.clear();
    for (int i = 0; i < receipts.size(); ++i) {
        const VaStReceipt& receipt = receipts.at(i);
        Row row;
        row.person = receipt.person;
        row.kind = receipt.receipt.kind;
        row.sender = receipt.receipt.sender;
        row.id = receipt.receipt.id;
        row.state = inboxState(receipt);
        row.checkable = true;
        // New receipts start ticked; those taken over before start unticked but can still be
        // ticked.
        row.checked = receipt.isNew;
        // The row keeps display texts and this index into m_receipts; chosen() needs it to return
        // the complete receipt.
        row.receipt = i;
        m_rows.append(row);
    }
    endResetModel();
}

// Fills the rows from retrievals already stored in the case. The check fields stay at the defaults
// of Row, and m_receipts stays empty, as there is nothing to choose.
void VaStReceiptModel::setRetrievals(const QList<kvoVaStDaten>& retrievals, const QStringList& knownHashes)
{
    beginResetModel();
    m_receipts.clear();
    m_rows.clear();
    for (const kvoVaStDaten& retrieval : retrievals) {
        for (const kvoVaStBeleg& beleg : retrieval.getBelegeList()) {
            Row row;
            row.person = beleg.getPerson();
            row.kind = beleg.getBelegart();
            row.sender = beleg.getData().value(QStringLiteral("sender")).toString();
            row.id = beleg.getBelegID();
            row.state = QStringLiteral("übernommen am %1")
                            .arg(beleg.getAbholzeitpunkt().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
            // The mark is added to the state text, as in "übernommen am 05.03.2024 10:15, Hashwert
            // bekannt".
            if (knownHashes.contains(beleg.getHashwert()))
                row.state += QStringLiteral(", Hashwert bekannt");
            m_rows.append(row);
        }
    }
    endResetModel();
}

QList<VaStReceipt> VaStReceiptModel::chosen() const
{
    QList<VaStReceipt> chosen;
    for (const Row& row : m_rows) {
        // The index is tested as well as the tick, so a row without an inbox receipt cannot reach
        // into m_receipts.
        if (row.checked && row.receipt >= 0)
            chosen.append(m_receipts.at(row.receipt));
    }
    return chosen;
}

int VaStReceiptModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int VaStReceiptModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VaStReceiptModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row& row = m_rows.at(index.row());
    // The check box sits in the person column alone; a row that is not checkable yields no check
    // state, so the view draws no box for it.
    if (role == Qt::CheckStateRole && index.column() == PersonColumn && row.checkable)
        return row.checked ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case PersonColumn:
        return personText(row.person);
    case KindColumn:
        return row.kind;
    case SenderColumn:
        return row.sender;
    case IdColumn:
        return row.id;
    case StateColumn:
        return row.state;
    default:
        return QVariant();
    }
}

bool VaStReceiptModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The index is tested for validity first, because m_rows.at() needs a row that exists.
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != PersonColumn
        || !m_rows.at(index.row()).checkable)
        return false;
    // Only the full tick counts; a partly checked state is stored as unticked.
    m_rows[index.row()].checked = value.toInt() == Qt::Checked;
    // The view repaints the box on this signal, and naming the role tells it that the texts have
    // not changed.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags VaStReceiptModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Without this flag the box would be visible but could not be clicked. The condition matches
    // the one in setData(), so both agree on which cells can be ticked.
    if (index.isValid() && index.column() == PersonColumn && m_rows.at(index.row()).checkable)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant VaStReceiptModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // The section is the index into this list, so the titles must stand in the order of the column
    // constants used by data().
    static const char* const titles[ColumnCount] = {"Person", "Beleg", "Aussteller", "Stand", "Kennung"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}
