#pragma once

#include "core/cloud/cloudstoragebackend.h"

#include <QList>
#include <QStringList>

// A storage backend for tests: answers each request with the next scripted
// result, on a later turn of the event loop; without a script left, requests
// never finish. The calls are recorded by name.
class ScriptedCloudBackend : public CloudStorageBackend
{
public:
    QList<CloudResult> script;
    QStringList calls;

    CloudReply* login(const QString&, const QString&) override { return answer(QStringLiteral("login")); }
    CloudReply* ping() override { return answer(QStringLiteral("ping")); }
    CloudReply* checkAccount(const CloudAccount&) override { return answer(QStringLiteral("checkAccount")); }
    CloudReply* listFiles(const CloudAccount&) override { return answer(QStringLiteral("listFiles")); }
    CloudReply* createFile(const CloudAccount&, const QString&, const QString&, int) override { return answer(QStringLiteral("createFile")); }
    CloudReply* findFile(const CloudAccount&, const QString&, const QString&) override { return answer(QStringLiteral("findFile")); }
    CloudReply* lock(const CloudAccount&, const cloudFile&) override { return answer(QStringLiteral("lock")); }
    CloudReply* unlock(const CloudAccount&, int) override { return answer(QStringLiteral("unlock")); }
    CloudReply* upload(const CloudAccount&, int, const QString&) override { return answer(QStringLiteral("upload")); }
    CloudReply* download(const CloudAccount&, int, const QString&) override { return answer(QStringLiteral("download")); }
    CloudReply* remove(const CloudAccount&, int) override { return answer(QStringLiteral("remove")); }
    QString describe() const override { return QStringLiteral("scripted"); }

private:
    CloudReply* answer(const QString& call)
    {
        calls << call;
        auto* reply = new CloudReply;
        if (!script.isEmpty()) {
            const CloudResult result = script.takeFirst();
            reply->runLater([result] { return result; });
        }
        return reply;
    }
};

