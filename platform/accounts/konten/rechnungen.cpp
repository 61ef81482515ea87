/*
 * Keeps the invoices and turns paid ones into bookings. An invoice enters through anlegen with
 * booking number 0, zuVerbuchen lists it once it has a payment date, and verbuchen posts it
 * through the Journal and stores the booking's number in it, which takes it off that list. All
 * reading of invoices goes through lesen, which leaves a case without a database as it is, while
 * the writing methods set up the bookkeeping.
 */
#include "accounts/konten/rechnungen.h"

#include "accounts/konten/journal.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"

// The text in where is appended to the statement as it stands and may hold conditions and an
// order; values fill its placeholders. The LEFT JOIN keeps invoices whose customer record is
// missing, with an empty name. The list is empty without a database or when the query fails.
QVector<Rechnungen::Rechnung> Rechnungen::lesen(const QString& where, const QVariantList& values) const
{
    QVector<Rechnung> list;
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    if (!db)
        return list;
    QSqlQuery query = db->query();
    if (!db->exec(query, QStringLiteral("SELECT r.RechnungID, r.Rechnungsnummer, r.KundeID, COALESCE(k.Name, ''), "
                                        "r.Rechnungsdatum, r.Faellig, r.Betrag, r.Konto, r.Steuerschluessel, r.Text, "
                                        "r.Bezahlt, r.Zahlungskonto, r.Buchungsnummer FROM eurRechnung r LEFT JOIN eurKunde k "
                                        "ON k.KundeID = r.KundeID ")
                             + where,
                  values))
        return list;
    // Rechnung is filled by position, so the SELECT columns, these values and the fields of the
    // struct must change together.
    while (query.next())
        list.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toLongLong(),
                     query.value(3).toString(), KontoText::fromIso(query.value(4).toString()),
                     KontoText::fromIso(query.value(5).toString()), EuroType::fromCents(query.value(6).toLongLong()),
                     query.value(7).toUInt(), query.value(8).toInt(), query.value(9).toString(),
                     KontoText::fromIso(query.value(10).toString()), query.value(11).toUInt(),
                     query.value(12).toLongLong()});
    return list;
}

QVector<Rechnungen::Rechnung> Rechnungen::alle() const
{
    return lesen(QStringLiteral("ORDER BY r.Rechnungsdatum, r.RechnungID"), {});
}

Rechnungen::Rechnung Rechnungen::rechnung(qint64 id) const
{
    const QVector<Rechnung> found = lesen(QStringLiteral("WHERE r.RechnungID = ?"), {id});
    // Not found is a default Rechnung; callers recognise it by its id 0.
    return found.isEmpty() ? Rechnung() : found.first();
}

QVector<Rechnungen::Rechnung> Rechnungen::zuVerbuchen() const
{
    // An unpaid invoice holds the empty text as its date, because KontoText::iso writes that for
    // an invalid one. ISO dates sort as text in the order of the days.
    return lesen(QStringLiteral("WHERE r.Bezahlt <> '' AND r.Buchungsnummer = 0 ORDER BY r.Bezahlt, r.RechnungID"), {});
}

bool Rechnungen::anlegen(const QVector<Rechnung>& list, QString* fehler)
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db) {
        *fehler = QStringLiteral("Die Buchhaltung ist nicht eingerichtet.");
        return false;
    }
    const QString failed = QStringLiteral("Die Rechnungen konnten nicht gespeichert werden.");
    // One transaction spans the whole list, and commit is reached only when each invoice has been
    // stored.
    KontoDB::Transaction transaction(*db);
    QSqlQuery query = db->query();
    // Read once and counted up in the loop: with 41 as the highest id, the new invoices get 42, 43
    // and so on.
    qint64 id = db->maxKey(QStringLiteral("eurRechnung"), QStringLiteral("RechnungID"));
    for (const Rechnung& invoice : list) {
        // Runs after the inserts of the earlier rounds, so a number occurring twice within the
        // list is refused as well.
        if (db->value(QStringLiteral("SELECT 1 FROM eurRechnung WHERE Rechnungsnummer = ?"), {invoice.nummer}).isValid()) {
            *fehler = QStringLiteral("Die Rechnung %1 gibt es bereits.").arg(invoice.nummer);
            return false;
        }
        // The customer is the given id, else one with exactly this name, else a new record. A
        // second invoice in the list for the same new name finds the record the first one made.
        qint64 customer = invoice.kundeId;
        if (customer == 0)
            customer = db->value(QStringLiteral("SELECT KundeID FROM eurKunde WHERE Name = ? ORDER BY KundeID"),
                                 {invoice.kunde})
                           .toLongLong();
        if (customer == 0) {
            customer = db->maxKey(QStringLiteral("eurKunde"), QStringLiteral("KundeID")) + 1;
            if (!db->exec(query, QStringLiteral("INSERT INTO eurKunde VALUES (?, ?, '', '', '', 'DE', '', '')"),
                          {customer, invoice.kunde})) {
                *fehler = failed;
                return false;
            }
        }
        // The closing 0 is the booking number: each invoice starts as not posted, whatever the
        // entry in the list says.
        if (!db->exec(query, QStringLiteral("INSERT INTO eurRechnung VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                      {++id, invoice.nummer, customer, KontoText::iso(invoice.datum), KontoText::iso(invoice.faellig),
                       invoice.betrag.cents(), invoice.konto, invoice.steuerschluessel, invoice.text,
                       KontoText::iso(invoice.bezahlt), invoice.zahlungskonto})) {
            *fehler = failed;
            return false;
        }
    }
    if (!transaction.commit()) {
        *fehler = failed;
        return false;
    }
    // Marked only after the commit, so a refused list does not count as a change.
    KontoGlobal::markKassenbuchRechnungsbuchChanged();
    return true;
}

bool Rechnungen::verbuchen(qint64 id, QString* fehler)
{
    const Rechnung invoice = rechnung(id);
    KontoDB* db = m_accounts.bookkeeping();
    QString reason;
    // The missing invoice is tested first, since the default record has no payment date either and
    // would be reported as unpaid.
    if (invoice.id == 0 || !db)
        reason = QStringLiteral("Die Rechnung gibt es nicht mehr.");
    else if (!invoice.bezahlt.isValid())
        reason = QStringLiteral("Die Rechnung %1 ist noch nicht bezahlt.").arg(invoice.nummer);
    else if (invoice.buchung != 0)
        reason = QStringLiteral("Die Rechnung %1 ist bereits gebucht.").arg(invoice.nummer);
    if (!reason.isEmpty()) {
        if (fehler)
            *fehler = reason;
        return false;
    }
    // The booking is dated by the payment, not by the invoice. Invoice "17" of customer "Muster"
    // gets the text "Rechnung 17 Muster"; trimmed drops the blank left when the name is empty.
    BuchungsEingabe booking = BuchungsEingabe::einfach(
        invoice.bezahlt, invoice.nummer,
        QStringLiteral("Rechnung %1 %2").arg(invoice.nummer, invoice.kunde).trimmed(), invoice.zahlungskonto,
        invoice.konto, invoice.betrag, invoice.steuerschluessel);
    booking.herkunft = QStringLiteral("rechnung");
    booking.kundeId = invoice.kundeId;
    // Opened before the Journal posts, so that the booking, its number in the invoice and the
    // settled reminder are committed together. Otherwise an invoice could be posted yet still be
    // listed as open for posting.
    KontoDB::Transaction transaction(*db);
    FeldFehler reasons;
    const qint64 number = Journal(m_accounts).buchen(booking, &reasons);
    QSqlQuery query = db->query();
    // A number of 0 means the Journal refused the booking; the || then skips both updates. An
    // invoice without a reminder is no failure, as an UPDATE that matches no row still succeeds.
    if (number == 0 || !db->exec(query, QStringLiteral("UPDATE eurRechnung SET Buchungsnummer = ? WHERE RechnungID = ?"),
                                 {number, id})
        || !db->exec(query, QStringLiteral("UPDATE eurErinnerung SET Erledigt = 1 WHERE Art = 2 AND BezugID = ?"), {id})) {
        if (fehler)
            *fehler = QStringList(reasons.values()).join(QLatin1Char(' '));
        return false;
    }
    if (!transaction.commit())
        return false;
    KontoGlobal::markKassenbuchRechnungsbuchChanged();
    return true;
}

QString Rechnungen::details(qint64 id) const
{
    const Rechnung invoice = rechnung(id);
    // A paid invoice is no longer open and gets the same answer as an unknown id.
    if (invoice.id == 0 || invoice.bezahlt.isValid())
        return QStringLiteral("Rechnung nicht gefunden");
    // Only the value is escaped, as the labels are fixed texts. Both places are filled by one arg
    // call, so a "%1" within a label or value is not replaced again.
    const auto row = [](const QString& label, const QString& value) {
        return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(label, value.toHtmlEscaped());
    };
    QString overdue;
    // An invoice due today is not overdue yet: due on 1.3.2017, it is from 2.3.2017 on. The
    // validity test is needed because an invalid date compares as earlier than any real day.
    if (invoice.faellig.isValid() && invoice.faellig < KontoText::heute())
        overdue = QStringLiteral("<p><b>Die Rechnung ist überfällig.</b></p>");
    return QStringLiteral("<table>") + row(QStringLiteral("Rechnung"), invoice.nummer)
           + row(QStringLiteral("Kunde"), invoice.kunde) + row(QStringLiteral("Datum"), KontoText::datum(invoice.datum))
           + row(QStringLiteral("Fällig am"), KontoText::datum(invoice.faellig))
           + row(QStringLiteral("Betrag"), KontoText::betrag(invoice.betrag)) + row(QStringLiteral("Text"), invoice.text)
           + QStringLiteral("</table>") + overdue;
}
