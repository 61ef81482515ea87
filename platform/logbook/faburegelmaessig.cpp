/*
 * Works out when recurring costs fall due and books them into fabuKosten. Both public paths read
 * the entries with eintraege and expand them into days with tage, limited by bis. faellig only
 * reports the days, while eintragen writes a cost for each and moves Naechste on, so that no day
 * is booked twice.
 */
#include "logbook/faburegelmaessig.h"

#include "core/data/eurotype.h"
#include "logbook/fabudb.h"
#include "logbook/fabufelder.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

struct Eintrag
{
    qint64 id;
    QString name;
    qint64 vehicle;
    qint64 kind;
    qint64 amount;
    int rate;
    int interval;
    QDate next;
    QDate end;
};

QVector<Eintrag> eintraege(const FabuDB& db, bool erinnern)
{
    QVector<Eintrag> list;
    QSqlQuery query = db.query();
    // Entries without a next date have run out and are skipped. Intervall > 0 is essential: with 0
    // months the loop in tage would never advance.
    if (!db.exec(query, QStringLiteral("SELECT RegelmaessigID, Bezeichnung, FahrzeugID, KostenartID, Betrag, Steuersatz, Intervall, "
                                       "Naechste, Ende FROM fabuRegelmaessig WHERE Erinnern = ? AND Naechste <> '' AND Intervall > 0"),
                 {erinnern ? 1 : 0}))
        return list;
    while (query.next()) {
        list.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toLongLong(),
                     query.value(3).toLongLong(), query.value(4).toLongLong(), query.value(5).toInt(), query.value(6).toInt(),
                     QDate::fromString(query.value(7).toString(), Qt::ISODate),
                     QDate::fromString(query.value(8).toString(), Qt::ISODate)});
    }
    return list;
}

// The days the entry is due on up to the day.
QVector<QDate> tage(const Eintrag& entry, const QDate& bis)
{
    QVector<QDate> days;
    // With next on 15 January, an interval of 3 and 1 August as the limit, this gives 15 January,
    // 15 April and 15 July. The end day itself still counts; an invalid end sets no limit.
    for (QDate day = entry.next; day.isValid() && day <= bis && (!entry.end.isValid() || day <= entry.end);
         day = day.addMonths(entry.interval))
        days.append(day);
    return days;
}

} // namespace

QDate FabuRegelmaessig::bis(const QDate& tag) const
{
    const QDate yearEnd(m_jahr, 12, 31);
    // A year of 0 means no limit. Otherwise the earlier day wins: for 2023, 10 February 2024
    // becomes 31 December 2023.
    return m_jahr != 0 && yearEnd < tag ? yearEnd : tag;
}

QVector<FabuRegelmaessig::Faelligkeit> FabuRegelmaessig::faellig(const QDate& tag, bool erinnern) const
{
    QVector<Faelligkeit> due;
    for (const Eintrag& entry : eintraege(m_db, erinnern)) {
        for (const QDate& day : tage(entry, bis(tag)))
            due.append({entry.id, day,
                        QStringLiteral("%1: %2 (%3 €)").arg(FabuFelder::anzeige(FabuFelder::iso(day)), entry.name,
                                                            EuroType::fromCents(entry.amount).getText(2, EuroType::Grouped))});
    }
    // The days were gathered entry by entry; the stable sort orders them by date and keeps the
    // entry order within a day.
    std::stable_sort(due.begin(), due.end(), [](const Faelligkeit& a, const Faelligkeit& b) { return a.datum < b.datum; });
    return due;
}

// Returns the number of costs booked, or 0 when a statement or the commit fails. Entries that only
// remind are left out.
int FabuRegelmaessig::eintragen(const QDate& heute)
{
    const QVector<Eintrag> entries = eintraege(m_db, false);
    FabuDB::Transaction transaction(m_db);
    int entered = 0;
    QSqlQuery query = m_db.query();
    for (const Eintrag& entry : entries) {
        const QVector<QDate> days = tage(entry, bis(heute));
        if (days.isEmpty())
            continue;
        for (const QDate& day : days) {
            // The key is determined anew for each insert, so it follows on from the row just
            // added.
            if (!m_db.exec(query, QStringLiteral("INSERT INTO fabuKosten(KostenID, FahrzeugID, Datum, KostenartID, Belegnummer, "
                                                 "Buchungstext, Betrag, Steuersatz, Kilometerstand, Zusatzinfo) "
                                                 "VALUES(?, ?, ?, ?, '', ?, ?, ?, 0, ?)"),
                           {m_db.maxKey(QStringLiteral("fabuKosten"), QStringLiteral("KostenID")) + 1, entry.vehicle,
                            FabuFelder::iso(day), entry.kind, entry.name, entry.amount, entry.rate,
                            QStringLiteral("regelmäßige Kosten")}))
                return 0;
            ++entered;
        }
        // Continues from the last booked day: after 15 July comes 15 October. If that lies past
        // Ende, Naechste is emptied and the entry is finished.
        const QDate next = days.last().addMonths(entry.interval);
        if (!m_db.exec(query, QStringLiteral("UPDATE fabuRegelmaessig SET Naechste = ? WHERE RegelmaessigID = ?"),
                       {entry.end.isValid() && next > entry.end ? QString() : FabuFelder::iso(next), entry.id}))
            return 0;
    }
    // The costs and the moved dates are committed together; with nothing booked there is nothing
    // to commit.
    return entered > 0 && !transaction.commit() ? 0 : entered;
}
