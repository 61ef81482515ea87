#pragma once

#include "core/cloud/cloudreply.h"

#include <functional>

class QJsonArray;
class QJsonObject;

// The online case storage kept in a folder (the stand-in for the storage
// service). Layout:
//
//   <root>/store.json      {"format": 1, "nextFileId": <int>,
//                           "accounts": [{"id", "name", "credential"}]}
//   <root>/<account id>/index.json
//                          {"format": 1, "files": [{"id", "name", "year", "taxKind",
//                           "size", "modified", "hasContent",
//                           "lock": {"holder", "since"}}]}
//   <root>/<account id>/<file id>.case   the file's content
//   <root>/<account id>/<name>.record    an account record (a JSON object
//                          with "format": 1), name of lower-case letters
//   <root>/.lock           held while a request reads or changes the storage
//
// File ids are unique in the whole storage and never reused. "lock" is absent
// while a file is free; "holder" is the client id of the computer that locked
// it. "credential" is a salted digest (PasswordDigest), never the password.
// Account ids are generated and are the only names of folders: no name a user
// chose ever becomes part of a path. Every call works synchronously.
class OnlineStoreFolder
{
public:
    OnlineStoreFolder(const QString& root, const QString& clientId);

    const QString& root() const { return m_root; }
    const QString& clientId() const { return m_clientId; }

    // Makes the storage folder when missing and adds an account.
    CloudResult createAccount(const QString& userName, const QString& password) const;

    CloudResult login(const QString& userName, const QString& password) const;
    CloudResult ping() const;
    CloudResult checkAccount(const CloudAccount& account) const;
    CloudResult listFiles(const CloudAccount& account) const;
    CloudResult createFile(const CloudAccount& account, const QString& name, const QString& taxKind, int year) const;
    CloudResult findFile(const CloudAccount& account, const QString& name, const QString& taxKind) const;
    CloudResult lock(const CloudAccount& account, const cloudFile& file) const;
    CloudResult unlock(const CloudAccount& account, int fileId) const;
    CloudResult upload(const CloudAccount& account, int fileId, const QString& localPath) const;
    CloudResult download(const CloudAccount& account, int fileId, const QString& localPath) const;
    CloudResult remove(const CloudAccount& account, int fileId) const;
    // result.data: the record's JSON object, empty while there is none.
    CloudResult readRecord(const CloudAccount& account, const QString& name) const;
    // Replaces the record; json must be one JSON object.
    CloudResult writeRecord(const CloudAccount& account, const QString& name, const QByteArray& json) const;

private:
    struct Session;
    using Work = std::function<CloudResult(Session&)>;
    // Works on one file's index entry; an entry left empty removes the file.
    using FileWork = std::function<CloudResult(QJsonObject& entry)>;
    enum class OtherLock { Allowed, Refused };

    // Runs the work on one account's records under the storage lock and
    // writes back what it changed when it succeeded.
    CloudResult run(const CloudAccount& account, const Work& work) const;
    // The same for one file; FileNotFound when the account has no such file,
    // LockedByOther when another computer holds its lock and that is refused.
    CloudResult runOnFile(const CloudAccount& account, int fileId, OtherLock otherLock, const FileWork& work) const;
    cloudFile toCloudFile(const QJsonObject& entry, const QJsonObject& account) const;
    QString accountFolder(const QString& accountId) const;
    QString contentPath(const QString& accountId, int fileId) const;
    // Empty for a name that is not a record name.
    QString recordPath(const QString& accountId, const QString& name) const;

    QString m_root;
    QString m_clientId;
};
