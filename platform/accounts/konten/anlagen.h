#pragma once

#include "core/data/eurotype.h"

#include <QDate>
#include <QString>
#include <QVector>

class KontoDB;

// The fixed assets and vehicles of a bookkeeping (eurAnlage, eurFahrzeug)
// with what the year-end closing books for them.
namespace Anlagen {

// Assets up to this net cost are written off in the year of acquisition
// (§ 6 Abs. 2 EStG, 2017).
constexpr qint64 kGwgGrenzeCent = 41000;

struct Anlage
{
    qint64 id = 0;
    QString name;
    unsigned konto = 0;
    unsigned afaKonto = 0;
    QDate anschaffung;
    EuroType kosten;
    int nutzungsdauer = 0;  // years
    QDate abgang;

    bool istGwg() const { return kosten.cents() <= kGwgGrenzeCent; }
    // The depreciation up to the end of the year: linear by month from the
    // month of acquisition (§ 7 Abs. 1 Satz 4 EStG) until the month it left.
    EuroType abschreibungBis(int jahr) const;
    EuroType buchwertBeginn(int jahr) const { return kosten - abschreibungBis(jahr - 1); }
    EuroType afa(int jahr) const { return abschreibungBis(jahr) - abschreibungBis(jahr - 1); }
    EuroType buchwertEnde(int jahr) const;
    // The book value that leaves with the asset in the year it left (0
    // in other years).
    EuroType restbuchwert(int jahr) const;
};
QVector<Anlage> anlagen(const KontoDB& db);

struct Fahrzeug
{
    qint64 id = 0;
    QString name;
    QString kennzeichen;
    EuroType listenpreis;
    bool privatnutzung = false;
    int monate = 12;

    // 1 % of the list price rounded down to full hundred euros, a month.
    EuroType privatanteil() const;
};
QVector<Fahrzeug> fahrzeuge(const KontoDB& db);

} // namespace Anlagen
