#include "accounts/konten/vorlagen.h"

#include "accounts/eur/eurmodule.h"
#include "accounts/konten/journal.h"
#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontentabellen.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontomeldung.h"
#include "accounts/konten/kontotext.h"

namespace {

const QString kSelect = QStringLiteral("SELECT VorlageID, Bezeichnung, Konto, Gegenkonto, Betrag, Steuerschluessel, "
                                       "Buchungstext, Intervall, Naechste, Ende, Ausfuehrung FROM eurBuchungsvorlage");

Vorlagen::Vorlage fromRow(const QSqlQuery& row)
{
    return {row.value(0).toLongLong(),
            row.value(1).toString(),
            row.value(2).toUInt(),
            row.value(3).toUInt(),
            EuroType::fromCents(row.value(4).toLongLong()),
            row.value(5).toInt(),
            row.value(6).toString(),
            row.value(7).toInt(),
            KontoText::fromIso(row.value(8).toString()),
            KontoText::fromIso(row.value(9).toString()),
            row.value(10).toInt()};
}

// Reminder kinds (eurErinnerung.Art).
constexpr int kReminderTemplate = 1;
constexpr int kReminderInvoice = 2;

} // namespace

QVector<Vorlagen::Vorlage> Vorlagen::alle() const
{
    QVector<Vorlage> list;
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    QSqlQuery query = db ? db->query() : QSqlQuery();
    if (db && db->exec(query, kSelect + QStringLiteral(" ORDER BY Bezeichnung, VorlageID"))) {
        while (query.next())
            list.append(fromRow(query));
    }
    return list;
}

Vorlagen::Vorlage Vorlagen::vorlage(qint64 id) const
{
    KontoDB* db = m_accounts.hasDatabase() ? m_accounts.GetDBConnectKonto_Ptr() : nullptr;
    QSqlQuery query = db ? db->query() : QSqlQuery();
    if (db && db->exec(query, kSelect + QStringLiteral(" WHERE VorlageID = ?"), {id}) && query.next())
        return fromRow(query);
    return Vorlage();
}

QVector<Vorlagen::Faelligkeit> Vorlagen::faellig(const QDate& bis, Ausfuehrung ausfuehrung) const
{
    QVector<Faelligkeit> due;
    const QDate yearEnd(m_accounts.getSteuerjahr(), 12, 31);
    const QDate lock = m_accounts.getFestgeschriebenBis(nullptr);
    const QDate last = bis < yearEnd ? bis : yearEnd;
    for (const Vorlage& entry : alle()) {
        if (entry.ausfuehrung != ausfuehrung || entry.intervall <= 0 || !entry.naechste.isValid())
            continue;
        for (QDate day = entry.naechste; day <= last && (!entry.ende.isValid() || day <= entry.ende);
             day = weiter(day, entry.intervall)) {
            if (day.year() != m_accounts.getSteuerjahr())
                continue;
            const QString text = QStringLiteral("%1: %2 (%3)").arg(KontoText::datum(day), entry.name, KontoText::betrag(entry.betrag));
            due.append({entry.id, day, text, lock.isValid() && day <= lock});
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Faelligkeit& a, const Faelligkeit& b) { return a.datum < b.datum; });
    return due;
}

bool Vorlagen::buchen(qint64 id, const QDate& datum, QString* fehler)
{
    const Vorlage entry = vorlage(id);
    KontoDB* db = m_accounts.bookkeeping();
    if (entry.id == 0 || !db) {
        if (fehler)
            *fehler = QStringLiteral("Die Buchungsvorlage gibt es nicht mehr.");
        return false;
    }
    BuchungsEingabe booking = BuchungsEingabe::einfach(datum, QString(), entry.text.isEmpty() ? entry.name : entry.text,
                                                       entry.konto, entry.gegenkonto, entry.betrag, entry.steuerschluessel);
    booking.herkunft = QStringLiteral("vorlage");
    KontoDB::Transaction transaction(*db);
    FeldFehler reasons;
    if (Journal(m_accounts).buchen(booking, &reasons) == 0) {
        if (fehler)
            *fehler = QStringList(reasons.values()).join(QLatin1Char(' '));
        return false;
    }
    // The template is due next an interval after the day it was posted for.
    if (entry.intervall > 0 && entry.naechste.isValid() && datum >= entry.naechste) {
        const QDate next = weiter(datum, entry.intervall);
        QSqlQuery query = db->query();
        db->exec(query, QStringLiteral("UPDATE eurBuchungsvorlage SET Naechste = ? WHERE VorlageID = ?"),
                 {entry.ende.isValid() && next > entry.ende ? QString() : KontoText::iso(next), id});
    }
    return transaction.commit();
}

int Vorlagen::regelmaessigBuchen(int kind, bool interactive)
{
    if (!m_accounts.hasDatabase() && kind != 2)
        return 0;
    const QDate today = KontoText::heute();
    switch (kind) {
    case 0: return hinweisNachLaden(today);
    case 1: {
        const int added = erinnerungenFuellen(today);
        if (interactive)
            EurModule::current().showReminders();
        return added;
    }
    case 2: return buchenNachAuswahl(today, interactive);
    default: return 0;
    }
}

int Vorlagen::hinweisNachLaden(const QDate& today)
{
    const int postings = faellig(today, Buchen).size();
    const int reminders = faellig(today, Erinnern).size();
    const int invoices = m_accounts.GetDBConnectKonto_Ptr()
                             ->value(QStringLiteral("SELECT COUNT(*) FROM eurRechnung WHERE Bezahlt = '' AND Faellig <> '' "
                                                    "AND Faellig < ?"),
                                     {KontoText::iso(today)})
                             .toInt();
    QStringList due;
    if (postings > 0)
        due.append(postings == 1 ? QStringLiteral("eine regelmäßige Buchung")
                                 : QStringLiteral("%1 regelmäßige Buchungen").arg(postings));
    if (reminders + invoices > 0)
        due.append(reminders + invoices == 1 ? QStringLiteral("eine Erinnerung")
                                             : QStringLiteral("%1 Erinnerungen").arg(reminders + invoices));
    if (!due.isEmpty())
        KontoMeldung::hinweis(QStringLiteral("Fällig sind %1. Sie finden sie unter Bearbeiten › Buchen "
                                             "(\"Regelmäßige Buchungen ausführen\", \"Erinnerungen\").")
                                  .arg(due.join(QStringLiteral(" und "))));
    return 0;
}

int Vorlagen::buchenNachAuswahl(const QDate& today, bool interactive)
{
    const QVector<Faelligkeit> due = faellig(today, Buchen);
    if (due.isEmpty()) {
        if (interactive)
            KontoMeldung::hinweis(QStringLiteral("Es sind keine regelmäßigen Buchungen fällig."));
        return 0;
    }
    QList<qint64> ids;
    QStringList texts;
    for (int i = 0; i < due.size(); ++i) {
        ids.append(i);
        texts.append(due.at(i).festgeschrieben ? due.at(i).text + QStringLiteral(" – festgeschrieben, wird nicht gebucht")
                                               : due.at(i).text);
    }
    const QList<qint64> ticked = EurModule::current().chooseDueTemplates(ids, texts);
    int posted = 0;
    QStringList refused;
    for (qint64 index : ticked) {
        const Faelligkeit& entry = due.at(int(index));
        QString reason;
        if (entry.festgeschrieben)
            refused.append(QStringLiteral("%1: der Tag ist festgeschrieben.").arg(entry.text));
        else if (buchen(entry.vorlage, entry.datum, &reason))
            ++posted;
        else
            refused.append(QStringLiteral("%1: %2").arg(entry.text, reason));
    }
    if (interactive && !ticked.isEmpty()) {
        KvoServices::MessageText text(posted == 1 ? QStringLiteral("Es wurde eine Buchung erzeugt.")
                                                  : QStringLiteral("Es wurden %1 Buchungen erzeugt.").arg(posted));
        if (!refused.isEmpty())
            text = text.followedBy(KontoMeldung::nichtGebucht(refused, QStringLiteral("Buchungsvorlagen: nicht gebucht")));
        KontoMeldung::hinweis(text);
    }
    return posted;
}

int Vorlagen::erinnerungenFuellen(const QDate& today)
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db)
        return 0;
    int added = 0;
    KontoDB::Transaction transaction(*db);
    QSqlQuery query = db->query();
    for (const Faelligkeit& entry : faellig(today, Erinnern)) {
        const bool known = db->value(QStringLiteral("SELECT 1 FROM eurErinnerung WHERE Art = ? AND BezugID = ? AND Faellig = ?"),
                                     {kReminderTemplate, entry.vorlage, KontoText::iso(entry.datum)})
                               .isValid();
        if (known)
            continue;
        const Vorlage template_ = vorlage(entry.vorlage);
        if (db->exec(query, QStringLiteral("INSERT INTO eurErinnerung VALUES (NULL, ?, ?, ?, ?, 0)"),
                     {kReminderTemplate, entry.vorlage, KontoText::iso(entry.datum), entry.text}))
            ++added;
        db->exec(query, QStringLiteral("UPDATE eurBuchungsvorlage SET Naechste = ? WHERE VorlageID = ?"),
                 {KontoText::iso(weiter(entry.datum, template_.intervall)), entry.vorlage});
    }
    QSqlQuery invoices = db->query();
    if (db->exec(invoices,
                 QStringLiteral("SELECT r.RechnungID, r.Rechnungsnummer, r.Faellig, r.Betrag, COALESCE(k.Name, '') FROM "
                                "eurRechnung r LEFT JOIN eurKunde k ON k.KundeID = r.KundeID WHERE r.Bezahlt = '' AND "
                                "r.Faellig <> '' AND r.Faellig < ? AND NOT EXISTS (SELECT 1 FROM eurErinnerung e WHERE "
                                "e.Art = ? AND e.BezugID = r.RechnungID)"),
                 {KontoText::iso(today), kReminderInvoice})) {
        while (invoices.next()) {
            const QString text = QStringLiteral("Rechnung %1 an %2 über %3 war am %4 fällig")
                                     .arg(invoices.value(1).toString(), invoices.value(4).toString(),
                                          KontoText::betrag(EuroType::fromCents(invoices.value(3).toLongLong())),
                                          KontoText::datum(KontoText::fromIso(invoices.value(2).toString())));
            if (db->exec(query, QStringLiteral("INSERT INTO eurErinnerung VALUES (NULL, ?, ?, ?, ?, 0)"),
                         {kReminderInvoice, invoices.value(0), invoices.value(2), text}))
                ++added;
        }
    }
    return transaction.commit() ? added : 0;
}

int Vorlagen::standardvorlagenAnfuegen()
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db)
        return 0;
    const QVector<StandardVorlagen::Vorlage> templates = StandardVorlagen::instance().vorlagen(m_accounts.getKontenplanName());
    if (templates.isEmpty())
        return -1;
    const Kontenplan plan(*db);
    KontoDB::Transaction transaction(*db);
    QSqlQuery query = db->query();
    int added = 0;
    for (const StandardVorlagen::Vorlage& entry : templates) {
        // A template of an account the user removed is left out.
        if (!plan.konto(entry.konto) || !plan.konto(entry.gegenkonto))
            continue;
        if (db->exec(query, QStringLiteral("INSERT INTO eurBuchungsvorlage VALUES (NULL, ?, ?, ?, 0, ?, ?, 0, '', '', 0)"),
                     {entry.name, entry.konto, entry.gegenkonto, entry.steuerschluessel, entry.text}))
            ++added;
    }
    return transaction.commit() ? added : 0;
}

bool Vorlagen::alleLoeschen()
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db)
        return false;
    KontoDB::Transaction transaction(*db);
    QSqlQuery query = db->query();
    return db->exec(query, QStringLiteral("DELETE FROM eurBuchungsvorlage"))
           && db->exec(query, QStringLiteral("DELETE FROM eurErinnerung WHERE Art = ?"), {kReminderTemplate})
           && transaction.commit();
}
