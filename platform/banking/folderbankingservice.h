#pragma once

#include "banking/bankingservicefolder.h"
#include "core/cloud/bankingservicebackend.h"

// The banking service of the program: BankingServiceFolder answering like a
// network service. A booking request reads one connected bank account per
// turn of the event loop and reports each as progress, so that it can be
// aborted between accounts.
class FolderBankingService : public BankingServiceBackend
{
public:
    FolderBankingService();
    FolderBankingService(const QString& serviceRoot, const QString& bankRoot);

    CloudReply* status(const CloudAccount& account) override;
    CloudReply* getBookings(const CloudAccount& account, int taxYear) override;
    CloudReply* downloadDocument(const CloudAccount& account, const QString& documentId, const QString& fileName,
                                 const QString& targetFolder) override;
    QString describe() const override;

private:
    BankingServiceFolder m_folder;
};
