#pragma once

#include "banking/bankfolder.h"
#include "core/cloud/cloudreply.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// A bank account that a storage account connected to the banking service.
// The service keeps no PIN, no TAN and no other credential: the bank
// checked them once when the connection was made.
struct BankConnection
{
    QString id;  // stable for the IBAN: the "accountId" of the delivered bookings
    QString iban;
    QString name;
    QString bank;
    QString bic;
    QString number;
    QString holder;
    QDateTime connected;
};

// The banking service kept in a folder, one record per storage account:
//
//   <root>/<storage account id>/service.json
//        {"format": 1, "registered": "<ISO time>",
//         "connections": [{"id", "iban", "name", "bank", "bic", "number", "holder", "connected"}],
//         "documents": [{"id", "bookingId", "title"}]}
//   <root>/<storage account id>/documents/<document id>   the document's content
//   <root>/<storage account id>/.lock
//
// The root is "kontolupe" in the online storage's folder. A storage account
// without a record is not registered. The service reads the connected
// accounts' statements at the bank (BankFolder) whenever bookings are asked
// for. Folders are the user's only (0700), files 0600.
class BankingServiceFolder
{
public:
    static QString defaultRoot();
    static QString connectionIdOf(const QString& iban);

    BankingServiceFolder(const QString& root, const QString& bankRoot);
    const QString& root() const { return m_root; }
    const BankFolder& bank() const { return m_bank; }

    CloudResult status(const CloudAccount& account) const;
    // Makes the account's record; an account registered before stays as it is.
    CloudResult registerAccount(const CloudAccount& account) const;
    CloudResult connections(const CloudAccount& account, QVector<BankConnection>& connections) const;
    // Connects the bank account after the bank accepted PIN and TAN.
    // bankOutcome tells the bank's answer; InvalidInput when the account is
    // connected already.
    CloudResult connectAccount(const CloudAccount& account, const QString& iban, const QString& pin, int tanNumber,
                               const QString& tan, BankFolder::Outcome& bankOutcome);
    CloudResult removeConnection(const CloudAccount& account, const QString& connectionId) const;
    // Keeps a copy of the file for the booking; result: fileId unused, path the copy.
    CloudResult attachDocument(const CloudAccount& account, const QString& bookingId, const QString& filePath) const;
    // The account object (banking/bookingjson.h) and the tax year's
    // bookings of one connection; log receives what was left out or corrected.
    CloudResult readConnection(const CloudAccount& account, const BankConnection& connection, int taxYear,
                               QJsonObject& accountObject, QJsonArray& bookings, QStringList& log) const;
    // The stored file of a document and its title.
    CloudResult document(const CloudAccount& account, const QString& documentId, QString& path, QString& title) const;

private:
    using Work = std::function<CloudResult(QJsonObject& record, bool& changed)>;
    // Runs the work on the account's record under its lock; NotRegistered
    // when there is none unless create is set.
    CloudResult run(const CloudAccount& account, bool create, const Work& work) const;
    QString accountFolder(const QString& accountId) const;

    QString m_root;
    BankFolder m_bank;
};
