#include "elster/taxoffice/taxofficereception.h"

#include "core/text/checkedreader.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/taxoffice/taxofficecertificates.h"
#include "elster/taxoffice/taxofficeobjection.h"
#include "elster/taxoffice/taxofficesubmission.h"

#include "base/files/userfile.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

const qint64 kMaxSettingsBytes = 256 * 1024;
const int kMaxNoteLength = 4000;

// What is signed and how the reasons name it.
struct Signed
{
    QString holder;
    QString digest;
    QByteArray signature;
    QJsonObject certificate;
    QString unsignedText;
    QString invalidText;
    bool testAllowed = false;
};

// The certificate the office registered for the holder signed the digest.
bool checkSigner(const TaxOfficeFolder& folder, const Signed& what, QString* problem)
{
    const QString& holder = what.holder;
    const QJsonObject& certificate = what.certificate;
    const QByteArray& signature = what.signature;
    const QString signer = certificate.value(QStringLiteral("idnr")).toString();
    if (signature.isEmpty() || certificate.isEmpty()) {
        *problem = what.unsignedText;
        return false;
    }
    const QJsonObject registered = TaxOfficeCertificates::registered(folder, signer);
    if (registered.isEmpty()
        || registered.value(QStringLiteral("publicKey")) != certificate.value(QStringLiteral("publicKey"))) {
        *problem = QStringLiteral("Das Zertifikat ist dem Finanzamt nicht bekannt.");
        return false;
    }
    // The test certificate signs for anyone: the office takes such a filing as a test.
    if (signer != holder && !(signer == TaxOfficeCertificates::kTestIdNr && what.testAllowed)) {
        *problem = QStringLiteral("Das Zertifikat gehört nicht der Person, deren Erklärung abgegeben wird.");
        return false;
    }
    const QByteArray publicKey =
        QByteArray::fromBase64(registered.value(QStringLiteral("publicKey")).toString().toLatin1());
    if (!ElsterCertificate::verify(publicKey, what.digest.toLatin1(), signature)) {
        *problem = what.invalidText;
        return false;
    }
    return true;
}

bool checkSignature(const TaxOfficeFolder& folder, const TaxOfficeSubmission& submission, QString* problem)
{
    return checkSigner(folder,
                       {submission.idnr, submission.digest(), submission.signature, submission.certificate,
                        QStringLiteral("Die Abgabe mit Zertifikat ist nicht signiert."),
                        QStringLiteral("Die Signatur der Abgabe ist ungültig."), true},
                       problem);
}

QString newTicket(const char* prefix, const QDateTime& now)
{
    return QStringLiteral("%1-%2-%3")
        .arg(QLatin1String(prefix), now.toString(QStringLiteral("yyyyMMddhhmmsszzz")))
        .arg(QRandomGenerator::global()->bounded(0x10000), 4, 16, QLatin1Char('0'))
        .toUpper();
}

// Stamps a checked file with a new ticket ("<prefix>-...") and the time it
// came and puts it into its box as "<ticket>.json": the ticket, or empty.
template <typename SignedFile>
QString takeIn(const TaxOfficeFolder& folder, TaxOfficeFolder::Box box, const char* prefix, SignedFile file,
               QString* problem)
{
    const QDateTime now = QDateTime::currentDateTime();
    file.transferTicket = newTicket(prefix, now);
    file.received = now.toString(Qt::ISODate);
    const QString path =
        folder.putFile(box, file.transferTicket, QStringLiteral(".json"), file.toFileContent(), problem);
    return path.isEmpty() ? QString() : file.transferTicket;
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
    return check(folder, content, &submission, problem)
               ? takeIn(folder, TaxOfficeFolder::Outbox, "FA", submission, problem)
               : QString();
}

bool TaxOfficeReception::checkObjection(const TaxOfficeFolder& folder, const QByteArray& content,
                                        TaxOfficeObjection* objection, QString* problem)
{
    if (!TaxOfficeObjection::read(content, objection, problem))
        return false;
    // The notice's filing: a ticket is a file name of the outbox only.
    static const QRegularExpression ticketForm(QStringLiteral("^[A-Z0-9-]{1,64}$"));
    TaxOfficeSubmission filing;
    QString unread;
    const auto filed = ticketForm.match(objection->notice).hasMatch()
                           ? KvoPlatformApi::UserFile::read(QDir(folder.path(TaxOfficeFolder::Outbox))
                                                                .filePath(objection->notice + QStringLiteral(".json")),
                                                            TaxOfficeSubmission::kMaxFileBytes)
                           : KvoPlatformApi::UserFile::Content();
    if (filed.state != KvoPlatformApi::UserFile::State::Regular || !TaxOfficeSubmission::read(filed.bytes, &filing, &unread)) {
        *problem = QStringLiteral("Der Bescheid, gegen den sich der Einspruch richtet, ist dem Finanzamt nicht bekannt.");
        return false;
    }
    if (filing.idnr != objection->idnr) {
        *problem = QStringLiteral("Der Einspruch kommt nicht vom Empfänger des Bescheids.");
        return false;
    }
    return checkSigner(folder,
                       {objection->idnr, objection->digest(), objection->signature, objection->certificate,
                        QStringLiteral("Der Einspruch ist nicht signiert."),
                        QStringLiteral("Die Signatur des Einspruchs ist ungültig.")},
                       problem);
}

QString TaxOfficeReception::receiveObjection(const TaxOfficeFolder& folder, const QByteArray& content, QString* problem)
{
    TaxOfficeObjection objection;
    return checkObjection(folder, content, &objection, problem)
               ? takeIn(folder, TaxOfficeFolder::Objections, "EA", objection, problem)
               : QString();
}

bool TaxOfficeReception::makeNoticeKey(const TaxOfficeSubmission& submission, const QString& ticket, QString* pin,
                                       ElsterCertificate* key, QString* problem)
{
    if (pin->isEmpty()) {
        for (int i = 0; i < ElsterCertificate::kMinPinLength; ++i)
            pin->append(QChar(u'0' + QRandomGenerator::system()->bounded(10)));
    }
    // The case keeps the notice PIN beside the key: a costly derivation
    // would guard nothing.
    return ElsterCertificate::create(submission.idnr, QStringLiteral("Steuerbescheid %1").arg(ticket), *pin, key,
                                     problem, ElsterCertificate::KeyCost::Low);
}

namespace {
QJsonObject officeSettings(const TaxOfficeFolder& folder)
{
    const auto content = KvoPlatformApi::UserFile::read(folder.rootFile(QStringLiteral("office.json")), kMaxSettingsBytes);
    if (content.state != KvoPlatformApi::UserFile::State::Regular)
        return QJsonObject();
    return KvoPlatformApi::CheckedReader::readJson(content.bytes, kMaxSettingsBytes).object();
}
} // namespace

QString TaxOfficeReception::note(const TaxOfficeFolder& folder)
{
    return officeSettings(folder).value(QStringLiteral("note")).toString().left(kMaxNoteLength);
}

bool TaxOfficeReception::isBlocked(const TaxOfficeFolder& folder)
{
    return officeSettings(folder).value(QStringLiteral("blocked")).toBool();
}
