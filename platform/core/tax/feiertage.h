#pragma once

#include <QDate>
#include <QHash>
#include <QString>

// The statutory public holidays of the federal states (":/calendar/
// feiertage.tsv", which names its years and its source), read once.
// States are the official numbers 1 to 16.
class Feiertage
{
public:
    static const Feiertage& instance();

    // Whether the date is a holiday in the whole state.
    bool isFeiertag(const QDate& date, int state) const;
    // A working day: neither Saturday, Sunday nor a holiday of the state.
    bool isWerktag(const QDate& date, int state) const;
    // The date when it is a working day, else the next one that is.
    QDate naechsterWerktag(const QDate& date, int state) const;
    // Whether the table covers the year; outside it only weekends count
    // (isFeiertag logs the year once).
    bool kenntJahr(int year) const;

    // Reads a table in the file's format; malformed lines are logged and
    // skipped.
    static Feiertage fromText(const QString& text);

private:
    // Date -> bit set of the states (bit n for state n).
    QHash<QDate, quint32> m_days;
    QHash<int, bool> m_years;
};

// The end of the time limit for an objection against a tax assessment
// notice of that date, for a taxpayer in the state:
// - the notice counts as delivered on the third day after it was posted
//   (§ 122 Abs. 2 Nr. 1 AO), moved to the next working day when that day is
//   a Saturday, Sunday or holiday (§ 108 Abs. 3 AO);
// - the objection period is one month from delivery (§ 355 Abs. 1 AO) and
//   ends on the day of the next month with the same number (§ 108 Abs. 1 AO,
//   § 188 Abs. 2 BGB), on the month's last day when it has no such day
//   (§ 188 Abs. 3 BGB: a delivery on 31 January ends on the last day of
//   February);
// - an end on a Saturday, Sunday or holiday moves to the next working day
//   (§ 108 Abs. 3 AO).
// An invalid date for an invalid notice date or a state outside 1 to 16.
QDate BescheidFristablauf(const QDate& bescheiddatum, int bundesland);
