#pragma once

#include "banking/bankstatement.h"
#include "banking/bookingrules.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// Turns the statement files of one bank account into the bookings the
// banking service delivers:
// - an entry found in several files (statements that overlap) counts once;
//   equal entries within one file stay apart;
// - a reversal takes back the earliest earlier entry of the opposite amount
//   with the same counterpart, and both leave; a reversal without such an
//   entry stays, since it still moved money;
// - every entry gets a stable id from the account's IBAN, the bank's
//   reference or the entry's content, and its place among equal entries;
// - the rules table decides category and relevance.
// Each correction is told in the log lines.
class BookingCollector
{
public:
    struct Entry
    {
        QString id;
        StatementEntry entry;
    };

    BookingCollector(const QString& accountIban, const BookingRules& rules = BookingRules::builtIn());

    // Takes the entries of a read file; statements of other accounts are left out.
    void addFile(const StatementParseResult& parsed, const QString& fileLabel, QStringList& log);
    // Every entry after merging and reversals, in booking order.
    QVector<Entry> entries(QStringList& log) const;
    // The tax-relevant bookings of the year as booking objects (banking/bookingjson.h),
    // with the documents of each booking id.
    QJsonArray bookings(int taxYear, const QString& accountId, const QString& source,
                        const QHash<QString, QJsonArray>& documents, QStringList& log) const;

private:
    QString keyOf(const StatementEntry& entry) const;

    QString m_iban;
    QString m_germanAccount;  // "<bank code>/<number>", the older way statements name accounts
    const BookingRules& m_rules;
    QVector<QString> m_keys;                 // in order of first appearance, one per entry
    QVector<StatementEntry> m_entries;
    QHash<QString, int> m_countByKey;        // entries held per key
};
