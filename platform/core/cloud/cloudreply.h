#pragma once

#include "core/cloud/cloudaccesserror.h"
#include "core/cloud/cloudfile.h"
#include "core/cloud/finanzenstatus.h"

#include <QList>
#include <QNetworkReply>

#include <functional>

// An account of the online case storage as a login returns it.
struct CloudAccount
{
    QString id;
    QString name;

    bool isValid() const { return !id.isEmpty(); }
};

// What a finished request gives back; only the parts the request fills matter.
struct CloudResult
{
    vnCloudAccessError error;
    CloudAccount account;    // login
    QList<cloudFile> files;  // file list
    int fileId = -1;         // new or found file id
    FinanzenStatus finanzenStatus;  // banking service status
    QByteArray data;         // banking service answer
    QString path;            // file written

    CloudResult() = default;
    CloudResult(const vnCloudAccessError& e) : error(e) {}
};

// One pending request to a storage backend. It reports like a network reply:
// finished() (and errorOccurred() on failure) come later from the event loop,
// never inside the call that made the request. abort() ends it before it ran.
class CloudReply : public QNetworkReply
{
    Q_OBJECT

public:
    explicit CloudReply(QObject* parent = nullptr);

    // Runs the job on a later turn of the event loop and finishes with its
    // result, unless the reply was aborted first.
    void runLater(std::function<CloudResult()> job);
    // Finishes now with the result; a finished reply ignores further results.
    void finish(const CloudResult& result);

    const CloudResult& result() const { return m_result; }

    void abort() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    CloudResult m_result;
};
