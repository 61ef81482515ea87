/*
 * Fills the logbook's pick lists from the texts of trips. ausFahrt takes one trip and adds the
 * places, partner, purpose and route that are not listed yet; ausAllenFahrten feeds it every trip
 * not marked as deleted. Existing entries are looked up by equal text and left unchanged, so
 * repeating a trip adds nothing new.
 */
#include "logbook/fabulisten.h"

#include "logbook/fabudb.h"

#include "core/case/workingcopyrecords.h"

#include <QSqlQuery>

void FabuListen::ausFahrt(const QString& start, const QString& ziel, const QString& ueber, const QString& partner,
                          const QString& zweck, qint64 entfernung)
{
    // The places come first, because the partner and the route below refer to them by id.
    const qint64 from = ort(start);
    const qint64 to = ort(ziel);
    // Called only to list the place; the route keeps the via point as text, not as an id.
    ort(ueber);
    // A new partner gets this trip's destination as its place, or 0 when the trip names none.
    if (!partner.isEmpty() && !m_db.value(QStringLiteral("SELECT 1 FROM fabuGeschaeftspartner WHERE Name = ?"), {partner}).isValid())
        neu(QStringLiteral("fabuGeschaeftspartner"), QStringLiteral("GeschaeftspartnerID"),
            {QStringLiteral("Name"), QStringLiteral("OrtID")}, {partner, to});
    if (!zweck.isEmpty() && !m_db.value(QStringLiteral("SELECT 1 FROM fabuZwecke WHERE Zweck = ?"), {zweck}).isValid())
        neu(QStringLiteral("fabuZwecke"), QStringLiteral("ZweckID"), {QStringLiteral("Zweck")}, {zweck});
    // The via text is part of the comparison, so one pair of places can have several routes. A
    // known route keeps its distance: after a first trip of 12 km, a later one of 15 km changes
    // nothing.
    if (from != 0 && to != 0
        && !m_db.value(QStringLiteral("SELECT 1 FROM fabuRouten WHERE Start = ? AND Ziel = ? AND Ueber = ?"), {from, to, ueber})
                .isValid())
        neu(QStringLiteral("fabuRouten"), QStringLiteral("RouteID"),
            {QStringLiteral("Start"), QStringLiteral("Ziel"), QStringLiteral("Ueber"), QStringLiteral("Entfernung")},
            {from, to, ueber, entfernung});
}

void FabuListen::ausAllenFahrten()
{
    QSqlQuery query = m_db.query();
    // The distance is the difference of the odometer readings, 12045 - 12000 = 45. Sorting by
    // FahrtID lets the earliest trip set a route's distance.
    if (!m_db.exec(query, QStringLiteral("SELECT Start, Ziel, Ueber, Geschaeftspartner, Zweck, "
                                         "KilometerstandAnkunft - KilometerstandAbfahrt FROM fabuFahrten "
                                         "WHERE geloescht = 0 ORDER BY FahrtID")))
        return;
    // The rows are read whole first: adding to the lists writes.
    QVector<QVariantList> trips;
    while (query.next())
        trips.append({query.value(0), query.value(1), query.value(2), query.value(3), query.value(4), query.value(5)});
    for (const QVariantList& trip : trips)
        ausFahrt(trip.at(0).toString().trimmed(), trip.at(1).toString().trimmed(), trip.at(2).toString().trimmed(),
                 trip.at(3).toString().trimmed(), trip.at(4).toString().trimmed(), trip.at(5).toLongLong());
}

// The place's id, added (kind 0) when new; 0 for no place.
qint64 FabuListen::ort(const QString& name)
{
    if (name.isEmpty())
        return 0;
    const QVariant known = m_db.value(QStringLiteral("SELECT OrtID FROM fabuOrte WHERE Bezeichnung = ?"), {name});
    return known.isValid() ? known.toLongLong()
                           : neu(QStringLiteral("fabuOrte"), QStringLiteral("OrtID"),
                                 {QStringLiteral("Bezeichnung"), QStringLiteral("Art")}, {name, 0});
}

qint64 FabuListen::neu(const QString& table, const QString& key, const QStringList& columns, const QVariantList& values)
{
    // Starts at 0 for a new record; store receives the variable itself and can put the new id
    // there.
    qint64 id = 0;
    WorkingCopyRecords::store(m_db, table, key, id, columns, values);
    return id;
}
