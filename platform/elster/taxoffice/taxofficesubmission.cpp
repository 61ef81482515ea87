#include "elster/taxoffice/taxofficesubmission.h"

#include <QCryptographicHash>
#include <QJsonDocument>

const QString TaxOfficeSubmission::kFormat = QStringLiteral("fenu-abgabe");

QJsonObject TaxOfficeSubmission::payload() const
{
    QJsonArray people;
    for (const Person& person : persons)
        people.append(QJsonObject{{QStringLiteral("idnr"), person.idnr}, {QStringLiteral("name"), person.name}});
    QJsonObject filed;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        filed.insert(it.key(), it.value());
    return QJsonObject{
        {QStringLiteral("year"), year},
        {QStringLiteral("kind"), kind},
        {QStringLiteral("owner"), owner},
        {QStringLiteral("idnr"), idnr},
        {QStringLiteral("persons"), people},
        {QStringLiteral("steuernummer"), steuernummer},
        {QStringLiteral("ElsterBescheidrueck"), bescheidRueck},
        {QStringLiteral("noticeEmail"), noticeEmail},
        {QStringLiteral("title"), title},
        {QStringLiteral("values"), filed},
        {QStringLiteral("result"),
         QJsonObject{{QStringLiteral("balance"), balance}, {QStringLiteral("incomeTax"), incomeTax}}},
        {QStringLiteral("forms"), forms},
    };
}

QString TaxOfficeSubmission::digest() const
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QJsonDocument(payload()).toJson(QJsonDocument::Compact), QCryptographicHash::Sha256)
            .toHex());
}

QByteArray TaxOfficeSubmission::toFileContent() const
{
    QJsonObject root{{QStringLiteral("format"), kFormat},
                     {QStringLiteral("version"), kVersion},
                     {QStringLiteral("submission"), payload()},
                     {QStringLiteral("digest"), digest()}};
    if (!signature.isEmpty())
        root.insert(QStringLiteral("signature"),
                    QJsonObject{{QStringLiteral("algorithm"), QStringLiteral("Ed25519")},
                                {QStringLiteral("value"), QString::fromLatin1(signature.toBase64())},
                                {QStringLiteral("certificate"), certificate}});
    if (!transferTicket.isEmpty())
        root.insert(QStringLiteral("transferTicket"), transferTicket);
    if (!received.isEmpty())
        root.insert(QStringLiteral("received"), received);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool TaxOfficeSubmission::read(const QByteArray& content, TaxOfficeSubmission* submission, QString* problem)
{
    if (content.size() > kMaxFileBytes) {
        *problem = QStringLiteral("Die Abgabe ist zu groß.");
        return false;
    }
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(content, &error).object();
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != kFormat
        || root.value(QStringLiteral("version")).toInt() != kVersion
        || !root.value(QStringLiteral("submission")).isObject()) {
        *problem = QStringLiteral("Die Datei ist keine Abgabe im Format des Finanzamts.");
        return false;
    }
    const QJsonObject body = root.value(QStringLiteral("submission")).toObject();
    TaxOfficeSubmission read;
    read.year = body.value(QStringLiteral("year")).toInt();
    read.kind = body.value(QStringLiteral("kind")).toInt();
    read.owner = body.value(QStringLiteral("owner")).toInt();
    read.idnr = body.value(QStringLiteral("idnr")).toString();
    for (const QJsonValue& value : body.value(QStringLiteral("persons")).toArray()) {
        const QJsonObject person = value.toObject();
        read.persons.append({person.value(QStringLiteral("idnr")).toString(), person.value(QStringLiteral("name")).toString()});
    }
    read.steuernummer = body.value(QStringLiteral("steuernummer")).toString();
    read.bescheidRueck = body.value(QStringLiteral("ElsterBescheidrueck")).toBool();
    read.noticeEmail = body.value(QStringLiteral("noticeEmail")).toString();
    read.title = body.value(QStringLiteral("title")).toString();
    const QJsonObject filed = body.value(QStringLiteral("values")).toObject();
    for (auto it = filed.constBegin(); it != filed.constEnd(); ++it)
        read.values.insert(it.key(), it.value().toString());
    const QJsonObject result = body.value(QStringLiteral("result")).toObject();
    read.balance = result.value(QStringLiteral("balance")).toString();
    read.incomeTax = result.value(QStringLiteral("incomeTax")).toString();
    read.forms = body.value(QStringLiteral("forms")).toArray();
    // What the digest covers is what was read: a field added, changed or
    // left out changes it.
    if (read.payload() != body || read.digest() != root.value(QStringLiteral("digest")).toString()) {
        *problem = QStringLiteral("Die Prüfsumme der Abgabe stimmt nicht: die Daten wurden verändert.");
        return false;
    }
    if (read.kind != WithoutCertificate && read.kind != WithCertificate) {
        *problem = QStringLiteral("Die Abgabeart der Abgabe ist unbekannt.");
        return false;
    }
    const QJsonObject signature = root.value(QStringLiteral("signature")).toObject();
    read.signature = QByteArray::fromBase64(signature.value(QStringLiteral("value")).toString().toLatin1());
    read.certificate = signature.value(QStringLiteral("certificate")).toObject();
    read.transferTicket = root.value(QStringLiteral("transferTicket")).toString();
    read.received = root.value(QStringLiteral("received")).toString();
    *submission = read;
    return true;
}
