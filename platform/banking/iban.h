#pragma once

#include <QString>

// International bank account numbers (ISO 13616): check digits by mod 97,
// German layout "DE" + 2 check digits + 8-digit bank code + 10-digit account.
class Iban
{
public:
    // Capitals without blanks.
    static QString normalized(const QString& text);
    // Country letters, check digits, length (22 for Germany, 15 to 34
    // elsewhere) and the mod-97 check.
    static bool isValid(const QString& text);
    // The German IBAN of bank code and account number; empty when either
    // does not fit (8 digits; 1 to 10 digits).
    static QString fromGermanAccount(const QString& bankCode, const QString& accountNumber);
    // Of a valid German IBAN: the bank code, and the account number without
    // leading zeros; empty otherwise.
    static QString germanBankCode(const QString& iban);
    static QString germanAccountNumber(const QString& iban);
    // In groups of four: "DE89 3704 0044 0532 0130 00".
    static QString grouped(const QString& iban);

private:
    static int mod97(const QString& rearranged);
};
