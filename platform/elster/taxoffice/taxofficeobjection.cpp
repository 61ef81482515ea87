#include "elster/taxoffice/taxofficeobjection.h"

#include <QCryptographicHash>
#include <QJsonDocument>

const QString TaxOfficeObjection::kFormat = QStringLiteral("fenu-einspruch");

QJsonObject TaxOfficeObjection::payload() const
{
    return QJsonObject{
        {QStringLiteral("notice"), notice},
        {QStringLiteral("idnr"), idnr},
        {QStringLiteral("owner"), owner},
        {QStringLiteral("steuernummer"), steuernummer},
        {QStringLiteral("bescheiddatum"), bescheiddatum},
        {QStringLiteral("aussetzung"), aussetzung},
        {QStringLiteral("test"), test},
        {QStringLiteral("reasons"), reasons},
    };
}

QString TaxOfficeObjection::digest() const
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QJsonDocument(payload()).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256)
            .toHex());
}

QByteArray TaxOfficeObjection::toFileContent() const
{
    QJsonObject root{{QStringLiteral("format"), kFormat},
                     {QStringLiteral("version"), kVersion},
                     {QStringLiteral("objection"), payload()},
                     {QStringLiteral("digest"), digest()},
                     {QStringLiteral("signature"),
                      QJsonObject{{QStringLiteral("algorithm"), QStringLiteral("Ed25519")},
                                  {QStringLiteral("value"), QString::fromLatin1(signature.toBase64())},
                                  {QStringLiteral("certificate"), certificate}}}};
    if (!transferTicket.isEmpty())
        root.insert(QStringLiteral("transferTicket"), transferTicket);
    if (!received.isEmpty())
        root.insert(QStringLiteral("received"), received);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool TaxOfficeObjection::read(const QByteArray& content, TaxOfficeObjection* objection, QString* problem)
{
    if (content.size() > kMaxFileBytes) {
        *problem = QStringLiteral("Der Einspruch ist zu groß.");
        return false;
    }
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(content, &error).object();
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != kFormat
        || root.value(QStringLiteral("version")).toInt() != kVersion
        || !root.value(QStringLiteral("objection")).isObject()) {
        *problem = QStringLiteral("Die Datei ist kein Einspruch im Format des Finanzamts.");
        return false;
    }
    const QJsonObject body = root.value(QStringLiteral("objection")).toObject();
    TaxOfficeObjection read;
    read.notice = body.value(QStringLiteral("notice")).toString();
    read.idnr = body.value(QStringLiteral("idnr")).toString();
    read.owner = body.value(QStringLiteral("owner")).toInt();
    read.steuernummer = body.value(QStringLiteral("steuernummer")).toString();
    read.bescheiddatum = body.value(QStringLiteral("bescheiddatum")).toString();
    read.aussetzung = body.value(QStringLiteral("aussetzung")).toBool();
    read.test = body.value(QStringLiteral("test")).toBool();
    read.reasons = body.value(QStringLiteral("reasons")).toArray();
    if (read.payload() != body || read.digest() != root.value(QStringLiteral("digest")).toString()) {
        *problem = QStringLiteral("Die Prüfsumme des Einspruchs stimmt nicht: die Daten wurden verändert.");
        return false;
    }
    const QJsonObject signature = root.value(QStringLiteral("signature")).toObject();
    read.signature = QByteArray::fromBase64(signature.value(QStringLiteral("value")).toString().toLatin1());
    read.certificate = signature.value(QStringLiteral("certificate")).toObject();
    read.transferTicket = root.value(QStringLiteral("transferTicket")).toString();
    read.received = root.value(QStringLiteral("received")).toString();
    *objection = read;
    return true;
}
