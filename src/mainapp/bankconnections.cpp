/*
 * Answers numbered questions about bank connections, either as a list or as table rows. answer()
 * picks the work by kind and passes results back through value and list, with a count as return
 * value; for the table it calls fillTable(), which reads the database and appends the matching
 * rows.
 */
#include "mainapp/bankconnections.h"

#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "banking/validate.h"
#include "core/data/tabliste.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

namespace {

const int kListConnections = 1;
const int kCountList = 3;
const int kFillTable = 4;
// Only connections with this online access are listed in the table.
const int kOnlineAccess = 2;

// An SQL NULL comes out as an empty string, which the test for a missing account number relies on.
QString text(const QSqlQuery& query, const char* column)
{
    return query.value(QLatin1String(column)).toString();
}

} // namespace

int BankConnections::answer(KontoDB* db, int kind, DatenTyp& value, QList<ulqsType>* list)
{
    switch (kind) {
    case kListConnections:
        // The list is the only place for the result, so without one no query is made.
        if (!list)
            return 0;
        *list = KontoGlobal::fillBankverbindungliste(db, value.isText() ? value.toQString() : QString());
        return list->size();
    case kCountList:
        return list ? list->size() : 0;
    case kFillTable: {
        if (value.getTyp() != DatenTyp::Table)
            return 0;
        // 0 means no restriction to a single connection.
        unsigned onlyId = 0;
        if (list && !list->isEmpty() && list->first().text == QLatin1String("ImportBank"))
            onlyId = list->first().number;
        TabListeSum table = value.toTable();
        const int rows = fillTable(db, table, onlyId);
        // The rows were added to the local table, so it must be put back into value for the caller
        // to see them.
        value = DatenTyp::table(table);
        return rows;
    }
    default:
        return 0;
    }
}

int BankConnections::fillTable(KontoDB* db, TabListeSum& table, unsigned onlyId)
{
    // Without a database, as after a failed query, the table stays as it was and its existing rows
    // are counted.
    if (!db)
        return table.getNumRows();
    QSqlQuery query = db->query();
    if (!db->exec(query, QStringLiteral("SELECT * FROM eurBankverbindung ORDER BY BankverbindungID")))
        return table.getNumRows();
    while (query.next()) {
        const unsigned id = query.value(QStringLiteral("BankverbindungID")).toUInt();
        // Asking for one id doesn't lift the online access condition: a connection with another
        // access kind is skipped even then.
        if ((onlyId != 0 && id != onlyId) || query.value(QStringLiteral("OnlineArt")).toInt() != kOnlineAccess)
            continue;
        QString account = text(query, "Kontonummer");
        QString bankCode = text(query, "BLZ");
        // The IBAN is used only if both fields are empty; a record with just one of them keeps it,
        // and the other stays blank.
        if (account.isEmpty() && bankCode.isEmpty())
            KVO::Validate::getBLZundKontoFromIBAN(text(query, "IBAN"), bankCode, account);
        const int kind = query.value(QStringLiteral("KontoArt")).toInt();
        // The old row count is the new row's index: with 3 rows held, the table grows to 4 and row
        // 3 is filled.
        const int row = table.getNumRows();
        table.setNumRows(row + 1);
        table.setData(row, 0, DatenTyp(int(id)));
        table.setData(row, 1, DatenTyp(text(query, "Bezeichnung")));
        table.setData(row, 2, DatenTyp(kind == 2 ? text(query, "Kartennummer") : kind == 3 ? text(query, "Benutzername") : account));
        table.setData(row, 3, DatenTyp(kind == 2 ? 303 : kind == 3 ? 106 : 101));
        table.setData(row, 4, DatenTyp(text(query, "Bank")));
        table.setData(row, 5, DatenTyp(bankCode));
        // Text that isn't an ISO date, such as an empty one, becomes an invalid QDate.
        table.setData(row, 6, DatenTyp(QDate::fromString(text(query, "LetzterImportZY"), Qt::ISODate)));
        table.setData(row, 7, DatenTyp(query.value(QStringLiteral("LetzterImportZYID")).toInt()));
        table.setData(row, 8, DatenTyp(QStringLiteral("Nein")));
        table.setData(row, 9, DatenTyp(1));
    }
    return table.getNumRows();
}
