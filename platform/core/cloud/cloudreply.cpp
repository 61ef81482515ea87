#include "core/cloud/cloudreply.h"

#include <QTimer>

namespace {

QNetworkReply::NetworkError networkErrorOf(vnCloudAccessError::ErrorType type)
{
    switch (type) {
    case vnCloudAccessError::Ok:
        return QNetworkReply::NoError;
    case vnCloudAccessError::NotLoggedIn:
    case vnCloudAccessError::LoginFailed:
        return QNetworkReply::AuthenticationRequiredError;
    case vnCloudAccessError::ServerUnavailable:
        return QNetworkReply::ServiceUnavailableError;
    case vnCloudAccessError::FileNotFound:
    case vnCloudAccessError::FileEmpty:
        return QNetworkReply::ContentNotFoundError;
    case vnCloudAccessError::LockedByOther:
    case vnCloudAccessError::AccountExists:
        return QNetworkReply::ContentConflictError;
    case vnCloudAccessError::NotOwner:
    case vnCloudAccessError::NotRegistered:
        return QNetworkReply::ContentAccessDenied;
    case vnCloudAccessError::Timeout:
    case vnCloudAccessError::Aborted:
        return QNetworkReply::OperationCanceledError;
    case vnCloudAccessError::InvalidInput:
        return QNetworkReply::ProtocolInvalidOperationError;
    case vnCloudAccessError::LocalFileError:
    case vnCloudAccessError::StoreDamaged:
        break;
    }
    return QNetworkReply::UnknownServerError;
}

} // namespace

CloudReply::CloudReply(QObject* parent)
    : QNetworkReply(parent)
{
    open(QIODevice::ReadOnly);
}

void CloudReply::runLater(std::function<CloudResult()> job)
{
    QTimer::singleShot(0, this, [this, job = std::move(job)] {
        if (!isFinished())
            finish(job());
    });
}

void CloudReply::finish(const CloudResult& result)
{
    if (isFinished())
        return;
    m_result = result;
    setFinished(true);
    if (!result.error.isOk()) {
        setError(networkErrorOf(result.error.type()), result.error.text());
        emit errorOccurred(error());
    }
    emit finished();
}

void CloudReply::abort()
{
    finish(vnCloudAccessError(vnCloudAccessError::Timeout));
}

qint64 CloudReply::readData(char*, qint64)
{
    return -1;
}
