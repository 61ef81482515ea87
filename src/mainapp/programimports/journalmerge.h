#pragma once

#include "accounts/konten/journal.h"

#include <QDate>
#include <QStringList>
#include <QVector>

class KontoGlobal;

// The bookings of another profit determination of the year joined to this
// case's journal. They get new numbers; a booking already there (the same
// receipt number, date and amount) and one into this case's locked period
// are left out; reversed bookings and their reversals cancel out and stay
// behind. A booking this case's chart or tax keys refuse is a refusal: while
// there is one, nothing is joined.
class JournalMerge
{
public:
    // The bookings of the source dated from..to (invalid: no bound).
    JournalMerge(KontoGlobal& source, KontoGlobal& target, const QDate& from = QDate(), const QDate& to = QDate());

    int count() const { return m_entries.size(); }
    int duplicates() const { return m_duplicates; }
    int locked() const { return m_locked; }
    // A line each: the booking and why this case refuses it.
    const QStringList& refusals() const { return m_refusals; }
    // What the user reads before confirming, a line each.
    QStringList summary() const;

    // Books the entries in one transaction; false (the journal as it was)
    // when one failed.
    bool apply();

private:
    KontoGlobal& m_target;
    QVector<BuchungsEingabe> m_entries;
    int m_duplicates = 0;
    int m_locked = 0;
    QStringList m_refusals;
};
