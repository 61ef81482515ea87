#pragma once

#include "core/data/eurotype.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

// One entry of a bank statement, as the bank booked it.
struct StatementEntry
{
    QDate bookingDate;
    QTime bookingTime;      // invalid when the bank gives none
    QDate valueDate;
    EuroType amount;        // money in positive, money out negative
    bool reversal = false;  // the entry takes back an earlier one
    QString bookingText;    // kind of transaction ("Lastschrift", "Gutschrift" ...)
    QString person;         // counterpart: payer of a credit, payee of a debit
    QString iban;           // counterpart's account
    QString bic;
    QStringList purpose;    // purpose lines as the bank splits them
    QString endToEndId;
    QString mandateId;
    QString creditorId;
    QString bankReference;  // the bank's own reference of the entry, empty when none

    bool operator==(const StatementEntry& o) const;
};

// One statement of one account. Amounts are euros: entries in another
// currency are left out while reading (and said in the warnings).
struct BankStatement
{
    QString accountIban;    // or "<bank code>/<account number>" where the file gives no IBAN
    QString statementId;
    QDate openingDate;      // date of the opening balance, when the file gives one
    QVector<StatementEntry> entries;
};

// What reading a statement file gave.
struct StatementParseResult
{
    QString format;                   // "CAMT.053" or "MT940"
    QVector<BankStatement> statements;
    QStringList warnings;             // entries left out or read with a correction
    QString error;                    // not empty: nothing could be read
    bool complete = true;             // false: the file broke off; what came before it is kept

    bool ok() const { return error.isEmpty(); }
    int countEntries() const;
};

// Reads statement files of both formats. No widgets; nothing is written.
class BankStatementReader
{
public:
    // Files above this size are refused unread.
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

    // By content after any byte-order mark: XML is CAMT.053, a text with
    // ":20:" and ":61:" MT940.
    static StatementParseResult parse(const QByteArray& content);
    static StatementParseResult parseCamt053(const QByteArray& content);
    static StatementParseResult parseMt940(const QByteArray& content);

    // An amount as a statement writes it, without sign or groups and with
    // `point` before the decimals ("12.500", "500,", ".5"): decimals beyond
    // the cent must be 0, and the amount within what the computation takes
    // (TaxCalc::inputLimitProblem). Empty when it is read, else why not.
    static QString readAmount(const QString& text, QChar point, EuroType& amount);

    // The text of a file that has no declared encoding: by its byte-order
    // mark (UTF-8, UTF-16, UTF-32; the mark is no part of the text), else
    // UTF-8 when it is valid UTF-8, else Windows-1252 (with a warning).
    static QString decode(const QByteArray& content, QStringList& warnings);
    // The lines of a text whatever ends them (CR LF, LF or a lone CR).
    static QStringList lines(const QString& text);
};
