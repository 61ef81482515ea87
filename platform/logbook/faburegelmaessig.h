#pragma once

#include <QDate>
#include <QString>
#include <QVector>

class FabuDB;

// The logbook's recurring costs (fabuRegelmaessig, fabudb.h): those due are
// entered into the costs, or named as reminders when they only remind.
class FabuRegelmaessig
{
public:
    struct Faelligkeit
    {
        qint64 id = 0;
        QDate datum;
        QString text;  // what the user reads
    };

    // jahr: the case's year, whose end no entry goes beyond (0: none).
    explicit FabuRegelmaessig(FabuDB& db, int jahr = 0) : m_db(db), m_jahr(jahr) {}

    // The days the entries that remind (or that are entered) are due on,
    // up to the day, in date order.
    QVector<Faelligkeit> faellig(const QDate& bis, bool erinnern) const;
    // Enters every cost due up to the day (one row of fabuKosten each, in
    // one transaction) and moves each entry's next day on; the number
    // entered, 0 when the transaction failed.
    int eintragen(const QDate& heute);

private:
    // The day, or the end of the case's year when that comes first.
    QDate bis(const QDate& tag) const;

    FabuDB& m_db;
    int m_jahr;
};
