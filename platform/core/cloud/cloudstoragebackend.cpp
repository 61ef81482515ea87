#include "core/cloud/cloudstoragebackend.h"

namespace {

CloudReply* refused(const QString& text)
{
    auto* reply = new CloudReply;
    reply->runLater([text] { return CloudResult(vnCloudAccessError(vnCloudAccessError::InvalidInput, text)); });
    return reply;
}

} // namespace

CloudReply* CloudStorageBackend::createAccount(const QString&, const QString&)
{
    return refused(QStringLiteral("Diese Ablage legt keine Konten an."));
}

CloudReply* CloudStorageBackend::readRecord(const CloudAccount&, const QString&)
{
    return refused(QStringLiteral("Diese Ablage führt keine Kontodaten."));
}

CloudReply* CloudStorageBackend::writeRecord(const CloudAccount&, const QString&, const QByteArray&)
{
    return refused(QStringLiteral("Diese Ablage führt keine Kontodaten."));
}
