#pragma once

#include "accounts/konten/journal.h"

#include <QString>
#include <QStringList>
#include <QVector>

class KontoGlobal;

// The year-end closing of the profit determination. From 2010 it is one run
// of steps, named by bits (vn_eurJahresabschluss(63) runs all six):
//   1  Abschreibungen: the depreciation of the fixed assets for the year
//      (linear by month, § 7 Abs. 1 EStG; low-value assets at once, § 6
//      Abs. 2 EStG) and the book value of assets that left
//   2  Private Kfz-Nutzung: 1 % of the list price (rounded down to full
//      hundred euros) a month of private use (§ 6 Abs. 1 Nr. 4 Satz 2
//      EStG) as a withdrawal, with the VAT on 80 % of it when liable
//   4  Umsatzsteuer: the year's VAT balance as the VAT return computes it
//      (the tax on the whole-euro bases less input tax less the advance
//      payments), shown; nothing is booked (cash accounting books the
//      payment when it is made)
//   8  Umsätze: every bank turnover of the year posted
//  16  Festschreiben: the bookings locked up to 31 December
//  32  Abschluss: the year closed (getJahresabschluss() 1; no booking goes
//      into it any more)
// Steps done are kept (setting "JahresabschlussSchritte") and not done
// twice. Before 2010 the closing is a switch (umschalten).
class Jahresabschluss
{
public:
    enum Schritt {
        Abschreibungen = 1,
        Privatnutzung = 2,
        Umsatzsteuer = 4,
        Umsaetze = 8,
        Festschreiben = 16,
        Abschliessen = 32,
        AlleSchritte = 63
    };

    struct Vorschau
    {
        Schritt schritt = Abschreibungen;
        QString titel;
        // The bookings it makes or what it shows, one a line.
        QStringList zeilen;
        bool erledigt = false;
    };

    explicit Jahresabschluss(KontoGlobal& accounts) : m_accounts(accounts) {}

    // The steps of the bits in order, with what each would do.
    QVector<Vorschau> vorschau(int schritte) const;
    // Runs the steps not done yet; false with the reason at the first that
    // cannot run (the earlier ones stay done).
    bool ausfuehren(int schritte, QString* fehler);
    int erledigteSchritte() const;

    // The old closing (before 2010): closes an open year, reopens a closed
    // one unless its bookings are locked. True when it changed.
    bool umschalten();
    // The summary the old closing's dialog shows (HTML).
    QString zusammenfassung() const;

private:
    QVector<BuchungsEingabe> abschreibungen() const;
    QVector<BuchungsEingabe> privatnutzung() const;
    QString umsatzsteuerSaldo() const;
    int offeneUmsaetze() const;
    bool schrittAusfuehren(Schritt schritt, QString* fehler);

    KontoGlobal& m_accounts;
};
