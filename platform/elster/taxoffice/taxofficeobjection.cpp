#include "elster/taxoffice/taxofficeobjection.h"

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

namespace {

const TaxOfficeEnvelope& envelope()
{
    static const TaxOfficeEnvelope kEnvelope(
        {TaxOfficeObjection::kFormat, TaxOfficeObjection::kVersion, QStringLiteral("objection"),
         QStringLiteral("Der Einspruch ist zu groß."),
         QStringLiteral("Die Datei ist kein Einspruch im Format des Finanzamts."),
         QStringLiteral("Die Prüfsumme des Einspruchs stimmt nicht: die Daten wurden verändert.")});
    return kEnvelope;
}

} // namespace

QString TaxOfficeObjection::digest() const
{
    return TaxOfficeEnvelope::digest(payload());
}

QByteArray TaxOfficeObjection::toFileContent() const
{
    return envelope().write(payload(), *this);
}

bool TaxOfficeObjection::read(const QByteArray& content, TaxOfficeObjection* objection, QString* problem)
{
    TaxOfficeObjection read;
    const auto readBody = [&read](const QJsonObject& body) {
        read.notice = body.value(QStringLiteral("notice")).toString();
        read.idnr = body.value(QStringLiteral("idnr")).toString();
        read.owner = body.value(QStringLiteral("owner")).toInt();
        read.steuernummer = body.value(QStringLiteral("steuernummer")).toString();
        read.bescheiddatum = body.value(QStringLiteral("bescheiddatum")).toString();
        read.aussetzung = body.value(QStringLiteral("aussetzung")).toBool();
        read.test = body.value(QStringLiteral("test")).toBool();
        read.reasons = body.value(QStringLiteral("reasons")).toArray();
        return read.payload();
    };
    if (!envelope().read(content, readBody, &read, problem))
        return false;
    *objection = read;
    return true;
}
