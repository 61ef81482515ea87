#include "core/cloud/cloudstoragebackend.h"

CloudReply* CloudStorageBackend::createAccount(const QString&, const QString&)
{
    auto* reply = new CloudReply;
    reply->runLater([] {
        return CloudResult(vnCloudAccessError(vnCloudAccessError::InvalidInput,
                                              QStringLiteral("Diese Ablage legt keine Konten an.")));
    });
    return reply;
}
