#pragma once

#include <QString>

namespace KVO {

// The checks of bank data that the input forms and the imports share.
class Validate
{
public:
    // The IBAN (blanks allowed) is well-formed and its check digits fit.
    static bool checkIBAN(const QString& iban);
    // Bank code and account number of a valid German IBAN; false (both left
    // as they were) for any other.
    static bool getBLZundKontoFromIBAN(const QString& iban, QString& bankCode, QString& accountNumber);
};

} // namespace KVO

using KVO_Validate = KVO::Validate;

// Name and BIC of the bank of a German bank code, from the program's table
// of the banks of this installation (fictional banks; the bank stand-in's
// statements use their codes). False, both left as they were, for a code the
// table does not know.
bool GetBankFromBlz(const QString& bankCode, QString& name, QString& bic);
