#pragma once

#include "core/data/eurotype.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>

class KontoDB;

// A period of the booking year: a month, a quarter or the year.
struct Zeitraum
{
    QDate von;
    QDate bis;

    // month 1..12, else quarter 1..4, else the whole year.
    static Zeitraum periode(int jahr, int monat, int quartal);
    static Zeitraum jahr(int jahr) { return periode(jahr, 0, 0); }
    QString text() const;
};

// The evaluations of one bookkeeping's journal in its booking year: sums
// and balances, account sheets, the profit by the lines of the Anlage EÜR
// and the key figures of the VAT returns. Reversals and reversed bookings
// both count, so they cancel out.
class Auswertung
{
public:
    Auswertung(const KontoDB& db, int jahr) : m_db(db), m_jahr(jahr) {}

    // Debit less credit per account in the period (no opening balances).
    QHash<unsigned, EuroType> salden(const Zeitraum& zeitraum) const;
    QHash<unsigned, EuroType> salden() const { return salden(Zeitraum::jahr(m_jahr)); }

    struct SaldenZeile
    {
        unsigned konto = 0;
        EuroType vortrag;  // opening balance, debit positive
        EuroType soll;
        EuroType haben;
        EuroType saldo;  // opening balance + debit - credit
    };
    // Every account with an opening balance or a booking in the period.
    QVector<SaldenZeile> summenUndSalden(const Zeitraum& zeitraum) const;

    struct BlattZeile
    {
        QDate datum;
        qint64 buchung = 0;
        QString beleg;
        QString text;
        unsigned gegenkonto = 0;
        EuroType soll;
        EuroType haben;
        EuroType saldo;  // running, from the opening balance
    };
    // The lines on an account in the period, with the opening balance first
    // (buchung 0) and a running balance.
    QVector<BlattZeile> kontenblatt(unsigned konto, const Zeitraum& zeitraum) const;

    // The profit determination by the lines of the Anlage EÜR: per key
    // figure the sum of its accounts (income and expenses both positive),
    // the sums and the profit.
    struct Euer
    {
        QMap<int, EuroType> kennzahlen;
        EuroType einnahmen;
        EuroType ausgaben;
        EuroType abzuege;  // section "G" (§ 7g Abs. 1 EStG)
        EuroType gewinn;
    };
    Euer euer() const;

    // The key figures of the VAT returns for the period: the bases of 81,
    // 86, 41, 21 and 45, the input tax 66, and 83 the tax that remains
    // (output tax booked less input tax; negative: a refund).
    QMap<int, EuroType> kennzahlen(const Zeitraum& zeitraum) const;
    // The turnovers of the EC sales list in the period, by the customer's
    // VAT id: supplies (key figure 41) and services (21).
    struct ZmZeile
    {
        QString ustIdNr;
        QString land;
        EuroType betrag;
        bool dienstleistung = false;
    };
    QVector<ZmZeile> zusammenfassendeMeldung(const Zeitraum& zeitraum) const;
    // The turnovers in the special scheme (MOSS) by the customer's country.
    QMap<QString, EuroType> moss(const Zeitraum& zeitraum) const;

private:
    const KontoDB& m_db;
    int m_jahr;
};

// The standard VAT rate of a member state in 2017 in percent, for the MOSS
// return; 0 for a code that is no member state.
int mossSatz(const QString& land);
