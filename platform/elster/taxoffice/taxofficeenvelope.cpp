#include "elster/taxoffice/taxofficeenvelope.h"

#include "core/text/checkedreader.h"

#include <QCryptographicHash>
#include <QJsonDocument>

QString TaxOfficeEnvelope::digest(const QJsonObject& body)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QJsonDocument(body).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256)
            .toHex());
}

QByteArray TaxOfficeEnvelope::write(const QJsonObject& body, const TaxOfficeSeal& seal) const
{
    QJsonObject root{{QStringLiteral("format"), m_layout.format},
                     {QStringLiteral("version"), m_layout.version},
                     {m_layout.bodyKey, body},
                     {QStringLiteral("digest"), digest(body)}};
    if (!seal.signature.isEmpty())
        root.insert(QStringLiteral("signature"),
                    QJsonObject{{QStringLiteral("algorithm"), QStringLiteral("Ed25519")},
                                {QStringLiteral("value"), QString::fromLatin1(seal.signature.toBase64())},
                                {QStringLiteral("certificate"), seal.certificate}});
    if (!seal.transferTicket.isEmpty())
        root.insert(QStringLiteral("transferTicket"), seal.transferTicket);
    if (!seal.received.isEmpty())
        root.insert(QStringLiteral("received"), seal.received);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool TaxOfficeEnvelope::open(const QByteArray& content, QJsonObject* root, QString* problem) const
{
    if (content.size() > kMaxFileBytes) {
        *problem = m_layout.tooLarge;
        return false;
    }
    QJsonParseError error;
    *root = KvoPlatformApi::CheckedReader::readJson(content, kMaxFileBytes, &error).object();
    if (error.error == QJsonParseError::DeepNesting) {
        *problem = KvoPlatformApi::CheckedReader::tooDeep();
        return false;
    }
    if (error.error != QJsonParseError::NoError || root->value(QStringLiteral("format")).toString() != m_layout.format
        || root->value(QStringLiteral("version")).toInt() != m_layout.version
        || !root->value(m_layout.bodyKey).isObject()) {
        *problem = m_layout.foreign;
        return false;
    }
    return true;
}

bool TaxOfficeEnvelope::checkDigest(const QJsonObject& root, const QJsonObject& reread, QString* problem) const
{
    if (reread != root.value(m_layout.bodyKey).toObject()
        || digest(reread) != root.value(QStringLiteral("digest")).toString()) {
        *problem = m_layout.altered;
        return false;
    }
    return true;
}

void TaxOfficeEnvelope::readSeal(const QJsonObject& root, TaxOfficeSeal* seal)
{
    const QJsonObject signature = root.value(QStringLiteral("signature")).toObject();
    seal->signature = QByteArray::fromBase64(signature.value(QStringLiteral("value")).toString().toLatin1());
    seal->certificate = signature.value(QStringLiteral("certificate")).toObject();
    seal->transferTicket = root.value(QStringLiteral("transferTicket")).toString();
    seal->received = root.value(QStringLiteral("received")).toString();
}
