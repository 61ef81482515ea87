#pragma once

#include "core/data/datentabelle.h"
#include "core/data/eurotype.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVector>

class KontoGlobal;

// One line of a booking as the user enters it: the account, its side, the
// gross amount and the tax key that splits it.
struct BuchungsPosition
{
    unsigned konto = 0;
    bool haben = false;
    EuroType betrag;
    int steuerschluessel = 0;
};

// A booking as the user enters it. The simple form books the amount from
// the account to the counter-account ("Konto an Gegenkonto": the account in
// debit, the counter-account in credit) with the tax key on the one of the
// two that is an income or expense account.
struct BuchungsEingabe
{
    QDate datum;
    QDate belegdatum;  // invalid: the date
    QString belegnummer;
    QString text;
    QString herkunft;
    qint64 kundeId = 0;
    QVector<BuchungsPosition> positionen;

    static BuchungsEingabe einfach(const QDate& datum, const QString& belegnummer, const QString& text, unsigned konto,
                                   unsigned gegenkonto, const EuroType& betrag, int steuerschluessel);
};

// A booking's refusals (FeldFehler) name the fields "datum", "konto",
// "gegenkonto", "betrag", "steuerschluessel", "positionen" (the balance).

// One stored line of a booking (eurVerbuchtBuchungszeilen).
struct Buchungszeile
{
    unsigned konto = 0;
    unsigned gegenkonto = 0;
    bool haben = false;
    EuroType betrag;
    int steuerschluessel = 0;
    QString text;
    // A line that books the tax of another line of the booking.
    bool steuerzeile = false;
};

// One booking of the journal with its lines.
struct Buchung
{
    qint64 nummer = 0;
    QDate datum;
    QDate belegdatum;
    QString belegnummer;
    QString text;
    bool storno = false;
    bool storniert = false;
    qint64 stornoVon = 0;
    QString herkunft;
    qint64 kundeId = 0;
    QVector<Buchungszeile> zeilen;

    // The amount of the booking: the sum of its debit lines.
    EuroType summe() const;
    // The booking as it could be entered again (gross positions).
    BuchungsEingabe eingabe() const;
};

// The journal of the profit determination: bookings that balance, checked
// against the chart, the booking year, the lock date and the tax keys; a
// tax key books the tax (output tax 1776/1771, input tax 1576/1571) on the
// side of the income or expense account. A booking on or before the lock
// date (KontoGlobal::getFestgeschriebenBis) never changes or goes: a
// change reverses it (a new booking with the sides swapped, Storno 1; the
// original Storniert 1) and books the new one.
class Journal
{
public:
    explicit Journal(KontoGlobal& accounts) : m_accounts(accounts) {}

    // The reasons the entry would be refused; empty when it may be booked.
    // A correction (the new booking of a change) may lie on or before the
    // lock date.
    FeldFehler pruefen(const BuchungsEingabe& eingabe, bool korrektur = false) const;
    // The lines the entry makes, with the tax split off.
    QVector<Buchungszeile> zeilen(const BuchungsEingabe& eingabe) const;

    // Books the entry: its number, or 0 with the reasons in fehler (may be null).
    qint64 buchen(const BuchungsEingabe& eingabe, FeldFehler* fehler);
    // Changes a booking: in place while it is not locked; a locked one is
    // reversed and the entry booked anew. The number of the booking that
    // holds the entry now, or 0 with the reasons.
    qint64 aendern(qint64 nummer, const BuchungsEingabe& eingabe, FeldFehler* fehler);
    // Reverses a booking; false with the reason (already reversed, a
    // reversal itself, the year closed).
    bool stornieren(qint64 nummer, QString* fehler);
    // Books an entry carried over from elsewhere (the form list of older
    // files, a takeover) without checking its date against the booking year
    // and the lock; its accounts must be in the chart. Its number, or 0.
    qint64 nachtragen(const BuchungsEingabe& eingabe);
    // Books lines made elsewhere (the year-end closing) as they are, with
    // the date, text and origin of the entry; they must balance. Its
    // number, or 0.
    qint64 buchenZeilen(const BuchungsEingabe& kopf, const QVector<Buchungszeile>& zeilen);
    // Deletes a booking that is not locked; false with the reason.
    bool loeschen(qint64 nummer, QString* fehler);

    bool istFestgeschrieben(const Buchung& buchung) const;
    // Every booking, by date and number; null when there is none of the number.
    QVector<Buchung> buchungen() const;
    Buchung buchung(qint64 nummer) const;
    // How many bookings lie after the lock and on or before the day.
    int zahlBis(const QDate& datum) const;

private:
    qint64 schreiben(const BuchungsEingabe& eingabe, qint64 nummer);
    qint64 schreibenZeilen(const BuchungsEingabe& kopf, const QVector<Buchungszeile>& zeilen, qint64 nummer);
    FeldFehler pruefenJahr(const QDate& datum, bool korrektur) const;

    KontoGlobal& m_accounts;
};
