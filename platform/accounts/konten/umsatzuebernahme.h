#pragma once

#include "core/data/eurotype.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace KVO {
class BookingAccount;
}
class KontoDB;
class KontoGlobal;
class QWidget;

// One bank turnover for the turnover table (eurUmsatz).
struct UmsatzSatz
{
    QString quelle;
    QString quelleKontoId;
    QString quelleBuchungId;
    QDate datum;
    EuroType betrag;  // signed: a payment negative
    QString gegenseite;
    QString verwendungszweck;
    QString kategorieId;
};

// The bank turnovers of the profit determination: the case's bank bookings
// (of the chosen accounts, in the booking year) taken into eurUmsatz, each
// once, and posted into the journal: account and tax key from the table of
// the banking categories (kontentabellen.h: KategorieKonten; 1360
// Geldtransit without one), counter-account the connection's own account.
class Umsatzuebernahme
{
public:
    explicit Umsatzuebernahme(KontoGlobal& accounts) : m_accounts(accounts) {}

    // Takes the case's bank bookings in; the number of new turnovers, -1
    // when the case holds none for the booking year.
    int einlesen();
    // Posts every turnover not posted yet; the number posted. refused
    // (may be null) receives a line for each one the journal refused.
    int buchen(QStringList* refused = nullptr);
    // Writes the records as new turnovers with keys from nextKey on, in one
    // transaction (records already held are left out); the key after the
    // last one written. On a failure nothing is written, nextKey comes back
    // and error (may be null) receives the reason.
    qint64 updateUmsatz(qint64 nextKey, const QList<UmsatzSatz>& records, QString* error = nullptr);

    // The connection (eurBankverbindung) of a bank account of the case's
    // banking service: the row already held for its source and id, else a
    // new one with online access of kind 2 (OnlineArt), booked on the bank
    // account 1200. Its BankverbindungID.
    qint64 verbinden(const KVO::BookingAccount& account);

private:
    qint64 bankverbindung(const QString& quelle, const QString& kontoId);

    KontoGlobal& m_accounts;
};

// The largest key of the table (the turnovers: "eurUmsatz"); new rows take
// the next ones.
qint64 getMaxKey(KontoDB* db, const QString& table);

// The case's bank bookings, refreshed from the bank service first, into the
// turnover table of the active case's bookkeeping (mode 0x200): false when
// there were none for the booking year. Outside mode 0x200 only the refresh:
// true when the case holds bank bookings of the chosen accounts, which the
// caller takes into its import tree.
bool vn_importKontoLupe(QWidget* parent);
// Takes the case's bank bookings in and posts every turnover not posted yet
// (mode 0x200), telling the user how many; 1 when one was posted, else 0.
// kind and source are not read.
int vn_umsatzUebernahme(int kind, const QString& source);
// How the bank bookings are refreshed (the windows set it); none: as they are.
using BankBookingsRefresh = std::function<void(QWidget* parent)>;
void vn_setBankBookingsRefresh(BankBookingsRefresh refresh);
