/*
 * Keeps the batch on disk as one JSON file per row and holds nothing in memory but the folder
 * path. storeProjekt renders the submission and the PDF, stores both as base64 under a common
 * digest and then records the filing in the case. The other methods go back to the file on each
 * call, so a row is judged by its present content. send and markPrinted change only fields outside
 * the digest and write the whole object again, which keeps the digest valid.
 */
#include "elster/filing/kvoelsterstapeldata.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "core/case/steuer.h"
#include "core/text/checkedreader.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/filing/elsterfiling.h"
#include "elster/history/prt.h"
#include "elster/taxoffice/taxofficereception.h"
#include "elster/taxoffice/taxofficesubmission.h"
#include "gui/print/formdocumentpdf.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

namespace {

const QString kFormat = QStringLiteral("fenu-stapel");
const int kVersion = 1;
// Bounds both the file read and the JSON parser. Base64 is a third longer than its bytes, so the
// submission and the PDF together have room for a little under 48 MiB.
const qint64 kMaxRowBytes = 64 * 1024 * 1024;

// Hashes the submission first and the PDF second; storing and checking must keep this order. No
// other field goes in, so the times and the ticket can change without a new digest.
QString digestOf(const QByteArray& submission, const QByteArray& pdf)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(submission);
    hash.addData(pdf);
    return QString::fromLatin1(hash.result().toHex());
}

// Qt::ISODate drops the fraction of a second, so two rows stored within one second carry equal
// times.
QString timeText(const QDateTime& time)
{
    return time.isValid() ? time.toString(Qt::ISODate) : QString();
}

// The row's object, or an empty one when the file cannot be read.
QJsonObject readObject(const QString& path)
{
    const auto content = KvoPlatformApi::UserFile::read(path, kMaxRowBytes);
    if (content.state != KvoPlatformApi::UserFile::State::Regular)
        return QJsonObject();
    const QJsonObject object = KvoPlatformApi::CheckedReader::readJson(content.bytes, kMaxRowBytes).object();
    // A missing version reads as 0 and is refused like a foreign format. The empty object returned
    // then makes intact report the row as damaged.
    return object.value(QStringLiteral("format")).toString() == kFormat
                   && object.value(QStringLiteral("version")).toInt() == kVersion
               ? object
               : QJsonObject();
}

// A missing key or a value that is no string gives empty bytes, and fromBase64 skips invalid
// characters without an error. Damage therefore shows only in the digest, and callers test intact
// before they use the bytes.
QByteArray bytesOf(const QJsonObject& object, const char* key)
{
    return QByteArray::fromBase64(object.value(QLatin1String(key)).toString().toLatin1());
}

bool intact(const QJsonObject& object)
{
    return !object.isEmpty()
           && digestOf(bytesOf(object, "submission"), bytesOf(object, "pdf"))
                  == object.value(QStringLiteral("sha256")).toString();
}

bool writeObject(const QString& path, const QJsonObject& object)
{
    return KvoPlatformApi::UserFile::write(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// The id becomes a file name in rowPath, so ids from outside are tested here first: separators and
// dots do not match. The form is that of QUuid::Id128; the usual 36-character form with hyphens is
// refused.
bool isRowId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{32}$"));
    return pattern.match(id).hasMatch();
}

} // namespace

kvoElsterStapelData::kvoElsterStapelData()
    : kvoElsterStapelData(QDir(KVO_ApplicationDirectories::getWriteableHomeDir()).filePath(QStringLiteral("elster-stapel")))
{
}

kvoElsterStapelData::kvoElsterStapelData(const QString& folder) : m_folder(folder)
{
}

QString kvoElsterStapelData::rowPath(const QString& id) const
{
    return QDir(m_folder).filePath(id + QStringLiteral(".json"));
}

// Renders the submission and the PDF before it touches the disk, so a return that cannot be
// rendered leaves neither a row nor a history entry. The problem pointer must not be null: each
// failure writes through it.
QString kvoElsterStapelData::storeProjekt(const kvoElsterJahressteuerData& data, QString* problem)
{
    Steuer* steuer = GetSteuerPtr(data.slot());
    if (!steuer || data.isEmpty()) {
        *problem = QStringLiteral("Die Erklärung enthält kein Formular mit Angaben.");
        return QString();
    }
    // The return is fixed at this moment: send later hands over these bytes, whatever has changed
    // in the case since.
    const QByteArray submission =
        ElsterFiling::submission(data, TaxOfficeSubmission::WithoutCertificate).toFileContent();
    const QByteArray pdf = FormDocumentPdf::render(data.document());
    if (pdf.isEmpty()) {
        *problem = QStringLiteral("Die Erklärung konnte nicht als PDF erstellt werden.");
        return QString();
    }
    if (!KvoPlatformApi::UserFile::makePrivateFolder(m_folder)) {
        *problem = QStringLiteral("Der Ordner des ELSTER-Stapels kann nicht angelegt werden.");
        return QString();
    }
    QStringList names;
    for (const auto& person : data.persons())
        names.append(person.second);
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    // Taken once, so that the row and the history entry name the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const QJsonObject row{{QStringLiteral("format"), kFormat},
                          {QStringLiteral("version"), kVersion},
                          {QStringLiteral("id"), id},
                          {QStringLiteral("owner"), data.getBesitzer()},
                          {QStringLiteral("person"), names.join(QStringLiteral(" und "))},
                          {QStringLiteral("steuernummer"), data.steuernummer()},
                          {QStringLiteral("title"), data.document().title},
                          {QStringLiteral("stored"), timeText(now)},
                          {QStringLiteral("printed"), QString()},
                          {QStringLiteral("sent"), QString()},
                          {QStringLiteral("ticket"), QString()},
                          {QStringLiteral("submission"), QString::fromLatin1(submission.toBase64())},
                          {QStringLiteral("pdf"), QString::fromLatin1(pdf.toBase64())},
                          {QStringLiteral("sha256"), digestOf(submission, pdf)}};
    // The row is written before the case is touched, so a failed write leaves no filing in the
    // history without its row.
    if (!writeObject(rowPath(id), row)) {
        *problem = QStringLiteral("Die Erklärung konnte nicht auf den ELSTER-Stapel gelegt werden.");
        return QString();
    }
    kvoAbgabeDaten filing(kvoAbgabeDaten::ElsterStapel, data.getBesitzer());
    filing.setZeitpunkt(now);
    filing.setDescription(data.document().title);
    filing.setElsterSteuernummer(data.steuernummer());
    filing.setAbgabeart(TaxOfficeSubmission::WithoutCertificate);
    filing.setFiledValues(data.values());
    steuer->Prt()->saveAbgabe(filing);
    ElsterFiling::recordInFilingList(data, filing, {});
    return id;
}

QList<kvoElsterStapelData::Row> kvoElsterStapelData::rows() const
{
    QList<Row> rows;
    const QStringList files = QDir(m_folder).entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString& file : files) {
        // Strips only the last suffix: "<id>.json" gives the id, while "<id>.copy.json" gives
        // "<id>.copy" and is skipped.
        const QString id = QFileInfo(file).completeBaseName();
        if (!isRowId(id))
            continue;
        const QJsonObject object = readObject(rowPath(id));
        Row row;
        row.id = id;
        // A damaged row stays in the list. If its file could not be read at all, the fields below
        // are empty, the owner is 0 and the times are invalid.
        row.damaged = !intact(object);
        row.owner = object.value(QStringLiteral("owner")).toInt();
        row.person = object.value(QStringLiteral("person")).toString();
        row.steuernummer = object.value(QStringLiteral("steuernummer")).toString();
        row.title = object.value(QStringLiteral("title")).toString();
        row.stored = QDateTime::fromString(object.value(QStringLiteral("stored")).toString(), Qt::ISODate);
        row.printed = QDateTime::fromString(object.value(QStringLiteral("printed")).toString(), Qt::ISODate);
        row.sent = QDateTime::fromString(object.value(QStringLiteral("sent")).toString(), Qt::ISODate);
        row.ticket = object.value(QStringLiteral("ticket")).toString();
        rows.append(row);
    }
    // Stable, so rows with equal times keep the order of the directory listing.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.stored < b.stored; });
    return rows;
}

// Callers must look at both results: a ticket can come together with a problem when the office
// took the return but the row could not be rewritten.
QString kvoElsterStapelData::send(const QString& id, QString* problem)
{
    // A malformed id gives the empty object too, and so ends in the same message as a damaged
    // file.
    QJsonObject object = isRowId(id) ? readObject(rowPath(id)) : QJsonObject();
    if (!intact(object)) {
        *problem = QStringLiteral("Der Eintrag des ELSTER-Stapels ist beschädigt und wird nicht gesendet.");
        return QString();
    }
    if (!object.value(QStringLiteral("sent")).toString().isEmpty()) {
        *problem = QStringLiteral("Die Erklärung wurde bereits gesendet.");
        return QString();
    }
    const vnElsterCheckOptions options = vnElsterCheckOptions::getDefaultValuesFromOtherData();
    const QString ticket =
        TaxOfficeReception::receive(TaxOfficeFolder(options.taxOfficeRoot), bytesOf(object, "submission"), problem);
    // The row is still unchanged here, so a refused return can be sent again.
    if (ticket.isEmpty())
        return QString();
    object.insert(QStringLiteral("sent"), timeText(QDateTime::currentDateTime()));
    object.insert(QStringLiteral("ticket"), ticket);
    if (!writeObject(rowPath(id), object))
        // The office has the return: the ticket is the answer even when the
        // batch cannot note it.
        *problem = QStringLiteral("Der Versand konnte im ELSTER-Stapel nicht vermerkt werden.");
    return ticket;
}

// The digest covers both parts, so a damaged submission withholds the PDF as well.
QByteArray kvoElsterStapelData::pdf(const QString& id) const
{
    const QJsonObject object = isRowId(id) ? readObject(rowPath(id)) : QJsonObject();
    return intact(object) ? bytesOf(object, "pdf") : QByteArray();
}

// A second printing replaces the time of the first.
bool kvoElsterStapelData::markPrinted(const QString& id)
{
    QJsonObject object = isRowId(id) ? readObject(rowPath(id)) : QJsonObject();
    if (!intact(object))
        return false;
    object.insert(QStringLiteral("printed"), timeText(QDateTime::currentDateTime()));
    return writeObject(rowPath(id), object);
}

// Works without reading the row, so a damaged one can be taken off too. The case's history keeps
// its entry.
bool kvoElsterStapelData::remove(const QString& id)
{
    return isRowId(id) && QFile::remove(rowPath(id));
}
