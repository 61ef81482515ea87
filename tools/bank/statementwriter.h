#pragma once

#include "banking/bankstatement.h"

#include <QByteArray>

// Writes statements as the bank's files: CAMT.053 (version 001.02, UTF-8)
// or MT940 (German field layout, UTF-8). What they write, the readers of
// banking read back unchanged.
class StatementWriter
{
public:
    static QByteArray camt053(const BankStatement& statement, const EuroType& openingBalance);
    static QByteArray mt940(const BankStatement& statement, const EuroType& openingBalance);
    // The entries of the statements as a bank's turnover export: CSV with
    // ";", a header line, German dates and amounts, quoted texts (UTF-8).
    static QByteArray csv(const QVector<BankStatement>& statements);
    // The same as QIF of an account of the type Bank, as home-finance
    // programs exchange it.
    static QByteArray qif(const QVector<BankStatement>& statements);
};
