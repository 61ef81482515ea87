#pragma once

#include "core/text/csvreader.h"
#include "imports/booking/hbsqifbuchung.h"

#include <QByteArray>
#include <QString>

// The bookings of an exchange file: QIF (accounts of the types Bank, CCard
// and Cash) or a bank statement (CAMT.053, MT940, read by the banking
// library's BankStatementReader). All or nothing: a file with a bad entry,
// another currency, or one that breaks off gives no booking and lists
// every problem with its line.
struct ExchangeRead
{
    QString format;  // "QIF", "CAMT.053" or "MT940"
    HbsQifBuchungListe bookings;
    QVector<TextLineError> errors;

    bool ok() const { return errors.isEmpty(); }
};

namespace ExchangeBookings {

// Files above this size are refused unread.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// QIF: "!Type:Bank", "!Type:CCard" or "!Type:Cash", then entries of the
// lines D (date), T or U (amount), P (payee), M (memo), L (category),
// N (number), each closed by "^". account names the account the file is of.
ExchangeRead readQif(const QByteArray& content, int importType, const QString& account);
// A CAMT.053 or MT940 statement.
ExchangeRead readStatement(const QByteArray& content, int importType);
// By content after any byte-order mark: QIF when it begins with "!Type",
// otherwise a statement.
ExchangeRead read(const QByteArray& content, int importType, const QString& account);
// Reads the file whole (refused above kMaxFileBytes).
ExchangeRead readFile(const QString& path, int importType);

} // namespace ExchangeBookings
