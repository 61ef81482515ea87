#pragma once

#include "core/cloud/cloudreply.h"

#include <QString>

// Where the banking service runs. Every request returns a new reply that
// finishes later; the caller owns it. The program's start installs the
// folder-backed service of platform/banking
// (vnCloudAccessManager::setDefaultBankingService); tests plug in scripted ones.
class BankingServiceBackend
{
public:
    virtual ~BankingServiceBackend() = default;

    // Result: finanzenStatus of the account.
    virtual CloudReply* status(const CloudAccount& account) = 0;
    // Result: data, the answer of banking/bookingjson.h for the tax
    // year; NotRegistered (10) for an account without the service. The reply
    // reports downloadProgress(done, total) per bank account.
    virtual CloudReply* getBookings(const CloudAccount& account, int taxYear) = 0;
    // Copies the document into targetFolder under fileName (reduced to a
    // plain file name); result: path, the file written.
    virtual CloudReply* downloadDocument(const CloudAccount& account, const QString& documentId,
                                         const QString& fileName, const QString& targetFolder) = 0;

    virtual QString describe() const = 0;
};
