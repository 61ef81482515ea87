#pragma once

#include "banking/bankstatement.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QJsonObject;

// A bank account as the bank keeps it.
struct BankAccountRecord
{
    QString id;      // generated; the only name of the account's folder
    QString bank;
    QString bic;
    QString iban;    // valid, without blanks
    QString number;  // account number
    QString holder;
    QString name;    // kind of account, e.g. "Girokonto"
};

// The bank: a folder that keeps accounts, their access data and their
// statements (the stand-in for the banks the banking service reads).
//
//   <root>/bank.json   {"format": 1, "accounts": [{"id", "bank", "bic", "iban",
//                       "number", "holder", "name", "pin": "<digest>",
//                       "tans": [{"number": 1, "digest": "<digest>", "used": false}, ...]}]}
//   <root>/<account id>/statements/<nnnn>.xml (CAMT.053) or <nnnn>.sta (MT940)
//   <root>/.lock       held while a call reads or changes the bank
//
// The root is FENU_BANK when set, else "bank" in the data folder. Neither a
// PIN nor a TAN is kept: "pin" and each TAN's "digest" are salted PBKDF2
// digests (PasswordDigest). TANs are numbered (an indexed TAN list): a
// connection asks for the next unused number, and a TAN that was used once
// is refused. Folders are the user's only (0700), files 0600.
class BankFolder
{
public:
    enum class Result {
        Ok,
        InvalidInput,      // a field is missing or not valid (IBAN, PIN form)
        AccountExists,     // an account with that IBAN exists
        UnknownAccount,
        WrongPin,
        WrongTan,          // unknown number or TAN not the one of that number
        TanUsed,
        NoTanLeft,
        StatementRefused,  // not a readable statement of the account
        BankUnavailable,   // folder or records cannot be read or written
    };

    struct Outcome
    {
        Result result = Result::Ok;
        QString text;  // German, for the user
        bool ok() const { return result == Result::Ok; }
    };

    static QString defaultRoot();
    static const char* rootVariable() { return "FENU_BANK"; }
    static constexpr int kTanCount = 20;
    static constexpr int kMinPinLength = 5;
    static constexpr int kMaxPinLength = 20;

    explicit BankFolder(const QString& root = defaultRoot());
    const QString& root() const { return m_root; }

    // Adds an account; account.id is set. tans receives the new TAN list
    // (number i at index i - 1), to be shown once and never kept.
    Outcome createAccount(BankAccountRecord& account, const QString& pin, QStringList& tans);
    QVector<BankAccountRecord> accounts(Outcome* outcome = nullptr) const;
    // The account with the IBAN (blanks and letter case aside); id empty when none.
    BankAccountRecord accountByIban(const QString& iban) const;
    // The number of the TAN the next connection of the account needs; 0 when
    // the account is unknown or has no TAN left.
    int nextTanNumber(const QString& iban) const;
    // Checks PIN and the TAN of that number; both right uses the TAN up.
    Outcome authorise(const QString& iban, const QString& pin, int tanNumber, const QString& tan);
    // Keeps a statement of the account after reading it: refused when it is
    // not a complete statement, names another account or has no entry.
    Outcome addStatement(const QString& iban, const QByteArray& content);
    // The statement files of the account, oldest first.
    QStringList statementFiles(const QString& accountId) const;

    static bool isValidPin(const QString& pin);

private:
    using Work = std::function<Outcome(QJsonObject& bank, bool& changed)>;
    // Runs the work under the bank's lock; writes the record back when changed.
    Outcome run(const Work& work) const;
    QString accountFolder(const QString& accountId) const;

    QString m_root;
};
