#pragma once

#include "banking/bankingservicefolder.h"
#include "core/cloud/onlinestorefolder.h"

#include <QString>
#include <QVector>

// What the banking service's set-up window does, without the window: log
// in with the storage account (registering it with the service on its first
// log-in), list, connect and remove bank accounts. Every answer is a text
// for the user; PIN and TAN pass through to the bank and are not kept.
class SetupSession
{
public:
    SetupSession();
    SetupSession(const QString& storeRoot, const QString& serviceRoot, const QString& bankRoot);

    // Empty on success, else why not.
    QString login(const QString& userName, const QString& password);
    bool isLoggedIn() const { return m_account.isValid(); }
    const CloudAccount& account() const { return m_account; }
    // Whether the last log-in registered the account with the service.
    bool registeredNow() const { return m_registeredNow; }

    QVector<BankConnection> connections(QString* error = nullptr) const;
    // The number of the TAN the bank asks for; 0 with a reason when the IBAN
    // is not valid, unknown to the bank or without TANs left.
    int tanNumberFor(const QString& iban, QString* reason) const;
    // Empty on success, else why not.
    QString connectAccount(const QString& iban, const QString& pin, int tanNumber, const QString& tan);
    QString removeConnection(const QString& connectionId);

private:
    OnlineStoreFolder m_store;
    BankingServiceFolder m_service;
    CloudAccount m_account;
    bool m_registeredNow = false;
};
