#include "elster/taxoffice/taxofficecertificates.h"

#include "base/files/userfile.h"
#include "core/text/checkedreader.h"
#include "elster/certificates/elstercertificate.h"

#include <QDir>
#include <QJsonDocument>

namespace {

QString registrationPath(const TaxOfficeFolder& folder, const QString& idnr)
{
    return QDir(folder.path(TaxOfficeFolder::Certificates)).filePath(idnr + QStringLiteral(".json"));
}

} // namespace

const QString TaxOfficeCertificates::kTestIdNr = QStringLiteral("00000000000");

bool TaxOfficeCertificates::registerCertificate(const TaxOfficeFolder& folder, const ElsterCertificate& certificate,
                                                QString* problem)
{
    if (!ElsterCertificate::isIdNr(certificate.idnr)) {
        *problem = QStringLiteral("Die Identifikationsnummer muss aus 11 Ziffern bestehen.");
        return false;
    }
    if (!folder.prepare(problem))
        return false;
    if (!KvoPlatformApi::UserFile::write(registrationPath(folder, certificate.idnr),
                                         QJsonDocument(certificate.publicPart()).toJson(QJsonDocument::Indented))) {
        *problem = QStringLiteral("Das Zertifikat konnte beim Finanzamt nicht eingetragen werden.");
        return false;
    }
    return true;
}

QJsonObject TaxOfficeCertificates::registered(const TaxOfficeFolder& folder, const QString& idnr)
{
    if (!ElsterCertificate::isIdNr(idnr))
        return QJsonObject();
    const auto content = KvoPlatformApi::UserFile::read(registrationPath(folder, idnr), ElsterCertificate::kMaxFileBytes);
    if (content.state != KvoPlatformApi::UserFile::State::Regular)
        return QJsonObject();
    const QJsonObject object = KvoPlatformApi::CheckedReader::readJson(content.bytes, ElsterCertificate::kMaxFileBytes).object();
    return object.value(QStringLiteral("idnr")).toString() == idnr ? object : QJsonObject();
}

bool TaxOfficeCertificates::isTestCertificate(const TaxOfficeFolder& folder, const QJsonObject& certificate)
{
    const QJsonValue publicKey = certificate.value(QStringLiteral("publicKey"));
    return certificate.value(QStringLiteral("idnr")).toString() == kTestIdNr && publicKey.isString()
           && registered(folder, kTestIdNr).value(QStringLiteral("publicKey")) == publicKey;
}
