/*
 * Lists the kinds of invoice and adds new ones to eurRechnungsart. Reading comes back empty when
 * there is no database or the query fails, while adding reports its reason through fehler, which
 * must not be null.
 */
#include "accounts/konten/rechnungsarten.h"

#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"

#include <QSqlQuery>

QVector<Rechnungsarten::Rechnungsart> Rechnungsarten::alle() const
{
    QVector<Rechnungsart> list;
    // hasDatabase is asked first, so a connection is fetched only where there is one.
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    QSqlQuery query = db ? db->query() : QSqlQuery();
    if (!db || !db->exec(query, QStringLiteral("SELECT RechnungsartID, Bezeichnung, Konto, Steuerschluessel, Zahlungsziel "
                                               "FROM eurRechnungsart ORDER BY Bezeichnung, RechnungsartID")))
        return list;
    while (query.next())
        list.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toUInt(),
                     query.value(3).toInt(), query.value(4).toInt()});
    return list;
}

bool Rechnungsarten::anlegen(const QVector<Rechnungsart>& arten, QString* fehler)
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db) {
        *fehler = QStringLiteral("Die Buchhaltung ist nicht eingerichtet.");
        return false;
    }
    KontoDB::Transaction transaction(*db);
    QSqlQuery query = db->query();
    // The highest key is read once and counted up in the loop: with 7 as the highest, the new
    // kinds get 8, 9 and so on.
    qint64 id = db->maxKey(QStringLiteral("eurRechnungsart"), QStringLiteral("RechnungsartID"));
    for (const Rechnungsart& art : arten) {
        // This looks inside the running transaction, so it also finds a kind inserted earlier in
        // the same list; two equal names in arten are refused like one already stored.
        if (db->value(QStringLiteral("SELECT 1 FROM eurRechnungsart WHERE Bezeichnung = ?"), {art.bezeichnung}).isValid()) {
            *fehler = QStringLiteral("Die Rechnungsart \"%1\" gibt es bereits.").arg(art.bezeichnung);
            return false;
        }
        if (!db->exec(query, QStringLiteral("INSERT INTO eurRechnungsart VALUES (?, ?, ?, ?, ?)"),
                      {++id, art.bezeichnung, art.konto, art.steuerschluessel, art.zahlungsziel})) {
            *fehler = QStringLiteral("Die Rechnungsarten konnten nicht gespeichert werden.");
            return false;
        }
    }
    if (!transaction.commit()) {
        *fehler = QStringLiteral("Die Rechnungsarten konnten nicht gespeichert werden.");
        return false;
    }
    return true;
}
