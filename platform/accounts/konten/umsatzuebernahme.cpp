#include "accounts/konten/umsatzuebernahme.h"

#include "accounts/booking/sks0001.h"
#include "accounts/konten/journal.h"
#include "accounts/konten/kontenplan.h"
#include "accounts/konten/kontentabellen.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontomeldung.h"
#include "accounts/konten/kontotext.h"
#include "core/case/steuer.h"
#include "core/project/project.h"

#include <QSqlError>

namespace {

constexpr unsigned kGeldtransit = 1360;
constexpr unsigned kBank = 1200;

BankBookingsRefresh& refreshHook()
{
    static BankBookingsRefresh refresh;
    return refresh;
}

Sks0001_* bankBookings(Steuer* steuer)
{
    Sks0001_::registerRecordClass();
    return steuer ? dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path())) : nullptr;
}

} // namespace

qint64 getMaxKey(KontoDB* db, const QString& table)
{
    return db ? db->maxKey(table, table == QLatin1String("eurUmsatz") ? QStringLiteral("UmsatzID") : QStringLiteral("rowid")) : 0;
}

qint64 Umsatzuebernahme::bankverbindung(const QString& quelle, const QString& kontoId)
{
    KVO::BookingAccount account;
    if (Sks0001_* record = bankBookings(m_accounts.steuer())) {
        KVO::BookingAccounts accounts;
        QString error;
        if (accounts.fromJSON(record->getVisibleBookingAccountIds(), error, quelle))
            account = accounts.accountByAccountId(kontoId);
    }
    if (!account.isValid()) {
        // An account the case no longer lists: named by its id.
        account = KVO::BookingAccount();
        account.setSource(quelle);
        account.setAccountID(kontoId);
        account.setAccountName(kontoId);
    }
    return verbinden(account);
}

qint64 Umsatzuebernahme::verbinden(const KVO::BookingAccount& account)
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db)
        return 0;
    const QVariant known = db->value(QStringLiteral("SELECT BankverbindungID FROM eurBankverbindung WHERE Quelle = ? AND "
                                                    "QuelleKontoID = ?"),
                                     {account.getSource(), account.getAccountID()});
    if (known.isValid())
        return known.toLongLong();
    const qint64 id = db->maxKey(QStringLiteral("eurBankverbindung"), QStringLiteral("BankverbindungID")) + 1;
    QSqlQuery query = db->query();
    db->exec(query, QStringLiteral("INSERT INTO eurBankverbindung VALUES (?, ?, ?, ?, '', ?, '', '', '', 1, '', 0, 2, ?, ?, ?)"),
             {id, account.getAccountName(), account.getKonto(), account.getBank(), account.getIBAN(), kBank,
              account.getSource(), account.getAccountID()});
    return id;
}

qint64 Umsatzuebernahme::updateUmsatz(qint64 nextKey, const QList<UmsatzSatz>& records, QString* error)
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db) {
        if (error)
            *error = QStringLiteral("Die Buchhaltung des Falls ist nicht geöffnet.");
        return nextKey;
    }
    KontoDB::Transaction transaction(*db);
    QSqlQuery query = db->query();
    qint64 key = nextKey;
    for (const UmsatzSatz& record : records) {
        const bool known = db->value(QStringLiteral("SELECT 1 FROM eurUmsatz WHERE Quelle = ? AND QuelleBuchungID = ?"),
                                     {record.quelle, record.quelleBuchungId})
                               .isValid();
        if (known)
            continue;
        if (!db->exec(query, QStringLiteral("INSERT INTO eurUmsatz VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                      {key, bankverbindung(record.quelle, record.quelleKontoId), KontoText::iso(record.datum),
                       record.betrag.cents(), record.gegenseite, record.verwendungszweck, record.kategorieId, record.quelle,
                       record.quelleBuchungId})) {
            if (error)
                *error = query.lastError().text();
            return nextKey;
        }
        ++key;
    }
    if (!transaction.commit()) {
        if (error)
            *error = QStringLiteral("Die Bankumsätze konnten nicht gespeichert werden.");
        return nextKey;
    }
    return key;
}

int Umsatzuebernahme::einlesen()
{
    Sks0001_* record = bankBookings(m_accounts.steuer());
    KontoDB* db = m_accounts.bookkeeping();
    if (!record || !db)
        return -1;
    const int year = m_accounts.getSteuerjahr();
    QList<UmsatzSatz> records;
    for (const KVO::Booking& booking : record->getBookings(false)) {
        if (booking.getDate().year() != year || booking.getInfoBookingType() == KVO::BookingStore::kInfoBookingType)
            continue;
        records.append({booking.getSource(), booking.getAccountID(), booking.getID(), booking.getDate(), booking.getAmount(),
                        booking.getPerson(), booking.getPurpose().join(QLatin1Char(' ')), booking.getCategory()});
    }
    if (records.isEmpty())
        return -1;
    const qint64 next = getMaxKey(db, QStringLiteral("eurUmsatz")) + 1;
    return int(updateUmsatz(next, records) - next);
}

int Umsatzuebernahme::buchen(QStringList* refused)
{
    KontoDB* db = m_accounts.bookkeeping();
    if (!db)
        return 0;
    const Kontenplan plan(*db);
    const bool vatLiable = m_accounts.getUstPflicht();
    Journal journal(m_accounts);
    QSqlQuery query = db->query();
    if (!db->exec(query, QStringLiteral("SELECT u.UmsatzID, u.Datum, u.Betrag, u.Gegenseite, u.Verwendungszweck, "
                                        "u.KategorieID, COALESCE(v.Konto, ?) FROM eurUmsatz u LEFT JOIN eurBankverbindung v "
                                        "ON v.BankverbindungID = u.BankverbindungID WHERE u.Buchungsnummer = 0 ORDER BY "
                                        "u.Datum, u.UmsatzID"),
                  {kBank}))
        return 0;
    struct Open
    {
        qint64 id;
        BuchungsEingabe entry;
    };
    QVector<Open> open;
    while (query.next()) {
        KategorieKonten::Ziel target = KategorieKonten::instance().ziel(query.value(5).toString());
        if (target.konto == 0 || !plan.konto(target.konto))
            target = {kGeldtransit, 0};
        if (!vatLiable)
            target.steuerschluessel = 0;
        const EuroType amount = EuroType::fromCents(query.value(2).toLongLong());
        const unsigned bank = query.value(6).toUInt();
        const QString text = QStringLiteral("%1 %2").arg(query.value(3).toString(), query.value(4).toString()).trimmed();
        const bool incoming = !amount.isNegative();
        BuchungsEingabe entry = BuchungsEingabe::einfach(KontoText::fromIso(query.value(1).toString()), QString(), text,
                                                         incoming ? bank : target.konto, incoming ? target.konto : bank,
                                                         amount.abs(), target.steuerschluessel);
        entry.herkunft = QStringLiteral("umsatz");
        open.append({query.value(0).toLongLong(), entry});
    }
    int posted = 0;
    QSqlQuery update = db->query();
    for (const Open& turnover : open) {
        KontoDB::Transaction transaction(*db);
        FeldFehler reasons;
        const qint64 number = journal.buchen(turnover.entry, &reasons);
        if (number != 0 && db->exec(update, QStringLiteral("UPDATE eurUmsatz SET Buchungsnummer = ? WHERE UmsatzID = ?"),
                                    {number, turnover.id})
            && transaction.commit()) {
            ++posted;
        } else if (refused) {
            refused->append(QStringLiteral("%1 %2: %3")
                                .arg(KontoText::datum(turnover.entry.datum), turnover.entry.text,
                                     QStringList(reasons.values()).join(QLatin1Char(' '))));
        }
    }
    return posted;
}

void vn_setBankBookingsRefresh(BankBookingsRefresh refresh)
{
    refreshHook() = std::move(refresh);
}

bool vn_importKontoLupe(QWidget* parent)
{
    if (refreshHook())
        refreshHook()(parent);
    if (!KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        // Elsewhere the caller puts the case's bank bookings into its import tree.
        const Sks0001_* record = bankBookings(GetSteuerPtr(ProjektIndex::activeIndex()));
        return record && !record->getBookings(false).isEmpty();
    }
    KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
    return accounts && Umsatzuebernahme(*accounts).einlesen() >= 0;
}

int vn_umsatzUebernahme(int, const QString&)
{
    KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
    if (!accounts || !KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        KontoMeldung::hinweis(QStringLiteral("Bankumsätze werden in der Einnahmen-Überschuss-Rechnung gebucht."));
        return 0;
    }
    Umsatzuebernahme takeover(*accounts);
    takeover.einlesen();
    QStringList refused;
    const int posted = takeover.buchen(&refused);
    KvoServices::MessageText text(posted == 0 ? QStringLiteral("Es wurden keine Bankumsätze gebucht.")
                                  : posted == 1 ? QStringLiteral("Es wurde ein Bankumsatz gebucht.")
                                                : QStringLiteral("Es wurden %1 Bankumsätze gebucht.").arg(posted));
    if (!refused.isEmpty())
        text = text.followedBy(KontoMeldung::nichtGebucht(refused, QStringLiteral("Bankumsätze: nicht gebucht")));
    KontoMeldung::hinweis(text);
    return posted > 0 ? 1 : 0;
}
