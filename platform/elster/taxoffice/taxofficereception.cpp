#include "elster/taxoffice/taxofficereception.h"

#include "elster/certificates/elstercertificate.h"
#include "elster/taxoffice/taxofficecertificates.h"
#include "elster/taxoffice/taxofficesubmission.h"

#include "base/files/userfile.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

const qint64 kMaxSettingsBytes = 256 * 1024;
const int kMaxNoteLength = 4000;

bool checkSignature(const TaxOfficeFolder& folder, const TaxOfficeSubmission& submission, QString* problem)
{
    const QString signer = submission.certificate.value(QStringLiteral("idnr")).toString();
    if (submission.signature.isEmpty() || submission.certificate.isEmpty()) {
        *problem = QStringLiteral("Die Abgabe mit Zertifikat ist nicht signiert.");
        return false;
    }
    const QJsonObject registered = TaxOfficeCertificates::registered(folder, signer);
    if (registered.isEmpty()
        || registered.value(QStringLiteral("publicKey")) != submission.certificate.value(QStringLiteral("publicKey"))) {
        *problem = QStringLiteral("Das Zertifikat ist dem Finanzamt nicht bekannt.");
        return false;
    }
    if (signer != submission.idnr) {
        *problem = QStringLiteral("Das Zertifikat gehört nicht der Person, deren Erklärung abgegeben wird.");
        return false;
    }
    const QByteArray publicKey =
        QByteArray::fromBase64(registered.value(QStringLiteral("publicKey")).toString().toLatin1());
    if (!ElsterCertificate::verify(publicKey, submission.digest().toLatin1(), submission.signature)) {
        *problem = QStringLiteral("Die Signatur der Abgabe ist ungültig.");
        return false;
    }
    return true;
}

} // namespace

bool TaxOfficeReception::check(const TaxOfficeFolder& folder, const QByteArray& content,
                               TaxOfficeSubmission* submission, QString* problem)
{
    return TaxOfficeSubmission::read(content, submission, problem)
           && (submission->kind != TaxOfficeSubmission::WithCertificate || checkSignature(folder, *submission, problem));
}

QString TaxOfficeReception::receive(const TaxOfficeFolder& folder, const QByteArray& content, QString* problem)
{
    TaxOfficeSubmission submission;
    if (!check(folder, content, &submission, problem))
        return QString();
    const QDateTime now = QDateTime::currentDateTime();
    submission.transferTicket = QStringLiteral("FA-%1-%2")
                                    .arg(now.toString(QStringLiteral("yyyyMMddhhmmsszzz")))
                                    .arg(QRandomGenerator::global()->bounded(0x10000), 4, 16, QLatin1Char('0'))
                                    .toUpper();
    submission.received = now.toString(Qt::ISODate);
    const QString path = folder.putFile(TaxOfficeFolder::Outbox, submission.transferTicket, QStringLiteral(".json"),
                                        submission.toFileContent(), problem);
    return path.isEmpty() ? QString() : submission.transferTicket;
}

QString TaxOfficeReception::note(const TaxOfficeFolder& folder)
{
    const auto content = KvoPlatformApi::UserFile::read(folder.rootFile(QStringLiteral("office.json")), kMaxSettingsBytes);
    if (content.state != KvoPlatformApi::UserFile::State::Regular)
        return QString();
    return QJsonDocument::fromJson(content.bytes).object().value(QStringLiteral("note")).toString().left(kMaxNoteLength);
}
