#pragma once

#include "core/cloud/cloudstoragebackend.h"
#include "core/cloud/onlinestorefolder.h"

// The storage backend of the program: the online storage kept in a folder
// (OnlineStoreFolder), answering like a network service, one reply per request.
class FolderCloudStorage : public CloudStorageBackend
{
public:
    // The storage folder: the environment variable FENU_ONLINESTORE when set
    // (so demos and several installations can share one storage), else
    // <dataDir>/onlinestore.
    static QString defaultRoot();
    static const char* rootVariable() { return "FENU_ONLINESTORE"; }
    // Identifies this installation as the holder of locks; made once and kept
    // in the settings folder.
    static QString defaultClientId();

    FolderCloudStorage();
    FolderCloudStorage(const QString& root, const QString& clientId);

    CloudReply* login(const QString& userName, const QString& password) override;
    CloudReply* createAccount(const QString& userName, const QString& password) override;
    CloudReply* ping() override;
    CloudReply* checkAccount(const CloudAccount& account) override;
    CloudReply* listFiles(const CloudAccount& account) override;
    CloudReply* createFile(const CloudAccount& account, const QString& name, const QString& taxKind, int year) override;
    CloudReply* findFile(const CloudAccount& account, const QString& name, const QString& taxKind) override;
    CloudReply* lock(const CloudAccount& account, const cloudFile& file) override;
    CloudReply* unlock(const CloudAccount& account, int fileId) override;
    CloudReply* upload(const CloudAccount& account, int fileId, const QString& localPath) override;
    CloudReply* download(const CloudAccount& account, int fileId, const QString& localPath) override;
    CloudReply* remove(const CloudAccount& account, int fileId) override;
    CloudReply* readRecord(const CloudAccount& account, const QString& name) override;
    CloudReply* writeRecord(const CloudAccount& account, const QString& name, const QByteArray& json) override;
    QString describe() const override;

private:
    // A reply that runs the folder operation on a later turn of the event loop.
    CloudReply* later(std::function<CloudResult(const OnlineStoreFolder&)> operation) const;

    OnlineStoreFolder m_folder;
};
