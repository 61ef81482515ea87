/*
 * Reads the assets and vehicles of a bookkeeping and works out their depreciation, book values and
 * private-use share. The asset figures rest on abschreibungBis, the total written off up to a
 * year's end; a single year's amount is the difference of two such totals, so rounding does not
 * add up over the years.
 */
#include "accounts/konten/anlagen.h"

#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontotext.h"

namespace Anlagen {

EuroType Anlage::abschreibungBis(int jahr) const
{
    if (!anschaffung.isValid() || jahr < anschaffung.year())
        return EuroType();
    if (istGwg() || nutzungsdauer <= 0)
        return kosten;
    const int total = nutzungsdauer * 12;
    // The month of acquisition counts in full: bought in March 2017, the year 2017 gives 0 + 13 -
    // 3 = 10 months.
    int months = (jahr - anschaffung.year()) * 12 + 13 - anschaffung.month();
    // The month of leaving counts too: March 2017 to June 2018 gives 12 + 6 - 3 + 1 = 16 months,
    // and later years stay at 16.
    if (abgang.isValid() && jahr >= abgang.year())
        months = (abgang.year() - anschaffung.year()) * 12 + abgang.month() - anschaffung.month() + 1;
    // Caps the total at the cost once the useful life is over; a disposal dated before the
    // acquisition gives 0.
    months = qBound(0, months, total);
    // Multiplies before dividing and rounds half up: 1000.00 over 36 months gives 277.78 for 10
    // months.
    const qint64 cents = kosten.cents() * months;
    return EuroType::fromCents((cents + total / 2) / total);
}

EuroType Anlage::buchwertEnde(int jahr) const
{
    if (abgang.isValid() && jahr >= abgang.year())
        return EuroType();
    return kosten - abschreibungBis(jahr);
}

EuroType Anlage::restbuchwert(int jahr) const
{
    if (!abgang.isValid() || abgang.year() != jahr)
        return EuroType();
    return kosten - abschreibungBis(jahr);
}

QVector<Anlage> anlagen(const KontoDB& db)
{
    QVector<Anlage> list;
    QSqlQuery query = db.query();
    if (!db.exec(query, QStringLiteral("SELECT AnlageID, Bezeichnung, Konto, AfaKonto, Anschaffung, Kosten, Nutzungsdauer, "
                                       "Abgang FROM eurAnlage ORDER BY Anschaffung, AnlageID")))
        return list;
    // The values fill the struct by position, so the SELECT's columns must keep the order of its
    // members.
    while (query.next())
        list.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toUInt(),
                     query.value(3).toUInt(), KontoText::fromIso(query.value(4).toString()),
                     EuroType::fromCents(query.value(5).toLongLong()), query.value(6).toInt(),
                     KontoText::fromIso(query.value(7).toString())});
    return list;
}

EuroType Fahrzeug::privatanteil() const
{
    if (!privatnutzung)
        return EuroType();
    // Integer division drops the part below 100 euros: 25,399.00 becomes 25,300.00, which gives
    // 253.00 a month.
    const qint64 hundreds = listenpreis.cents() / 10000 * 10000;
    return EuroType::fromCents(hundreds / 100 * qBound(0, monate, 12));
}

QVector<Fahrzeug> fahrzeuge(const KontoDB& db)
{
    QVector<Fahrzeug> list;
    QSqlQuery query = db.query();
    if (!db.exec(query, QStringLiteral("SELECT FahrzeugID, Bezeichnung, Kennzeichen, Listenpreis, Privatnutzung, Monate FROM "
                                       "eurFahrzeug ORDER BY Bezeichnung, FahrzeugID")))
        return list;
    while (query.next())
        list.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                     EuroType::fromCents(query.value(3).toLongLong()), query.value(4).toInt() != 0, query.value(5).toInt()});
    return list;
}

} // namespace Anlagen
