#pragma once

#include <QString>

class KontoGlobal;

// The query language of the script function getKont and the macro
// $GETKONT (KontoGlobal::kontParser). A query is a name, optionally
// followed by a comma and an argument; names are matched without regard to
// case:
//   JAHRESABSCHLUSS          "2" when the year is closed, else "0" (number)
//   FESTGESCHRIEBENBIS       the lock date (date; empty: none)
//   USTPFLICHT               "1" or "0"
//   KONTENPLAN, STEUERJAHR, KASSENKONTO   the settings
//   GEWINN, EINNAHMEN, AUSGABEN           the profit determination's sums (number)
//   ANZAHL_BUCHUNGEN         the number of bookings
//   OFFENE_RECHNUNG_ID,<id>  the details of an open invoice (HTML), or
//                            "Rechnung nicht gefunden"
//   DRUCK                    the evaluation the print variant chose
//                            (KontoGlobal::SetFormular) as HTML
// Any other query answers the empty text (type 0).
class KontParser
{
public:
    explicit KontParser(KontoGlobal& accounts) : m_accounts(accounts) {}
    void antwort(const QString& query, bool macro, QString& result, int& type);
    // True for the queries whose answer is a page of HTML (DRUCK,
    // OFFENE_RECHNUNG_ID) with its values escaped; the others answer a
    // plain value.
    static bool answersWithPage(const QString& query);

    // The print variants' flags (the view controller's).
    static constexpr int kDruckEuer = 0x8000000;
    static constexpr int kDruckAnlagen = 0x20000;
    static constexpr int kDruckKontenblaetter = 0x10000000;
    static constexpr int kDruckFormular = 0x40000000;
    // The page the print shows for the flags.
    QString druck(int variant) const;

private:
    KontoGlobal& m_accounts;
};
