#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QSharedDataPointer>
#include <QString>
#include <QVector>

namespace KVO {

class BookingAccountData;

// A bank account as the banking service names it. Implicitly shared.
// JSON layout: banking/bookingjson.h.
class BookingAccount
{
public:
    BookingAccount();
    BookingAccount(const BookingAccount& other);
    BookingAccount& operator=(const BookingAccount& other);
    ~BookingAccount();

    // An account needs an id and a source; an account not found is invalid.
    bool isValid() const;
    const QString& getAccountID() const;
    const QString& getSource() const;
    const QString& getAccountName() const;
    const QString& getBank() const;
    // The account number.
    const QString& getKonto() const;
    const QString& getIBAN() const;
    const QString& getBIC() const;
    const QString& getHolder() const;
    // Whether the service still reads the account.
    bool isActive() const;

    void setAccountID(const QString& id);
    void setSource(const QString& source);
    void setAccountName(const QString& name);
    void setBank(const QString& bank);
    void setKonto(const QString& number);
    void setIBAN(const QString& iban);
    void setBIC(const QString& bic);
    void setHolder(const QString& holder);
    void setActive(bool active);

    bool operator==(const BookingAccount& other) const;
    bool operator!=(const BookingAccount& other) const { return !(*this == other); }

    QJsonObject toJsonObject() const;
    static bool fromJsonObject(const QJsonObject& object, BookingAccount& account, QString* error = nullptr);

private:
    QSharedDataPointer<BookingAccountData> d;
};

// A list of bank accounts in the order they were added; an account (by
// source and id) is held once.
class BookingAccounts
{
public:
    bool isEmpty() const { return m_accounts.isEmpty(); }
    void clear() { m_accounts.clear(); }
    int countAccounts() const { return m_accounts.size(); }
    // False when the account is invalid or already held (same source and id).
    bool appendAccount(const BookingAccount& account);
    bool containsAccount(const BookingAccount& account) const;
    // The first account with that id; an invalid account when there is none.
    BookingAccount accountByAccountId(const QString& accountId) const;
    // The accounts of the source; onlyActive leaves out those the service no
    // longer reads.
    QVector<BookingAccount> getAccountsForSource(const QString& source, bool onlyActive) const;
    QVector<BookingAccount> getAllAccounts(bool onlyActive) const;

    // A JSON array of account objects.
    QString toJSON() const;
    // Replaces the list with the accounts of the text; with a source, only
    // that source's accounts are taken. On a malformed text the list is
    // left empty, false is returned and error says why. An empty text is an
    // empty list.
    bool fromJSON(const QString& text, QString& error, const QString& source);
    bool fromJsonArray(const QJsonArray& array, QString& error, const QString& source);

    bool operator==(const BookingAccounts& other) const { return m_accounts == other.m_accounts; }

private:
    QVector<BookingAccount> m_accounts;
};

} // namespace KVO
