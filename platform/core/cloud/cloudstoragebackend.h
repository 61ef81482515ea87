#pragma once

#include "core/cloud/cloudreply.h"

#include <QString>

// Where the online case storage keeps its data. Every request returns a new
// reply that finishes later; the caller owns it. The account argument is the
// one a login returned. The folder-backed storage is the program's own;
// tests plug in scripted ones.
class CloudStorageBackend
{
public:
    virtual ~CloudStorageBackend() = default;

    // Result: the account.
    virtual CloudReply* login(const QString& userName, const QString& password) = 0;
    // Adds an account; result: the new account. A storage that does not
    // offer accounts refuses (InvalidInput).
    virtual CloudReply* createAccount(const QString& userName, const QString& password);
    // Succeeds while the storage can be reached.
    virtual CloudReply* ping() = 0;
    // Result: the account still exists and may use the storage.
    virtual CloudReply* checkAccount(const CloudAccount& account) = 0;
    // Result: every file of the account, with the lock state as seen from this computer.
    virtual CloudReply* listFiles(const CloudAccount& account) = 0;
    // Result: the id of a new, empty file.
    virtual CloudReply* createFile(const CloudAccount& account, const QString& name, const QString& taxKind, int year) = 0;
    // Result: the id of the account's file with that name and tax kind.
    virtual CloudReply* findFile(const CloudAccount& account, const QString& name, const QString& taxKind) = 0;
    // Locks the file for this computer. A lock held elsewhere is taken over
    // only when the file's lockState is Unlocked and its lockHolder still holds it.
    virtual CloudReply* lock(const CloudAccount& account, const cloudFile& file) = 0;
    virtual CloudReply* unlock(const CloudAccount& account, int fileId) = 0;
    // Stores the local file as the file's content; refused while another computer holds the lock.
    virtual CloudReply* upload(const CloudAccount& account, int fileId, const QString& localPath) = 0;
    // Writes the file's content to the local path; FileEmpty when it has none yet.
    virtual CloudReply* download(const CloudAccount& account, int fileId, const QString& localPath) = 0;
    // Removes the file; refused while another computer holds the lock.
    virtual CloudReply* remove(const CloudAccount& account, int fileId) = 0;

    // An account record: a small JSON object the program keeps in the account
    // beside the files (the retrieval status, for one). name is one of the
    // program's fixed record names. readRecord's result data holds the
    // object's bytes, empty while the account has none. A storage without
    // records refuses both (InvalidInput).
    virtual CloudReply* readRecord(const CloudAccount& account, const QString& name);
    virtual CloudReply* writeRecord(const CloudAccount& account, const QString& name, const QByteArray& json);

    // Lines for the developer's debug window.
    virtual QString describe() const = 0;
};
