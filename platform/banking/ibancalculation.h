#pragma once

#include <QString>

// What the IBAN calculator answers, without widgets: the German IBAN of a
// bank code and an account number, or the check of a typed IBAN, each with
// a sentence for the user (values from the input in it as written).
struct IbanCalculation
{
    bool ok = false;
    QString iban;          // grouped in fours; empty when there is none
    QString bankCode;      // of a valid German IBAN
    QString accountNumber; // of a valid German IBAN, without leading zeros
    QString message;

    // Bank code: 8 digits; account number: 1 to 10 digits; blanks are ignored.
    static IbanCalculation fromAccount(const QString& bankCode, const QString& accountNumber);
    static IbanCalculation check(const QString& iban);
};
