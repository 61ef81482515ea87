#include "elster/taxoffice/taxofficeanswer.h"

#include "base/files/userfile.h"
#include "core/text/checkedreader.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

const QString TaxOfficeAnswer::kRejectionFormat = QStringLiteral("fenu-ablehnung");

QByteArray TaxOfficeAnswer::rejectionContent(const QString& ticket, const QString& idnr, const QDate& date,
                                             const QStringList& reasons)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), kRejectionFormat},
                                     {QStringLiteral("version"), 1},
                                     {QStringLiteral("transferTicket"), ticket},
                                     {QStringLiteral("idnr"), idnr},
                                     {QStringLiteral("date"), date.toString(Qt::ISODate)},
                                     {QStringLiteral("reasons"), QJsonArray::fromStringList(reasons)}})
        .toJson(QJsonDocument::Indented);
}

TaxOfficeAnswer TaxOfficeAnswer::fromContent(const QByteArray& content, const QString& fileName)
{
    TaxOfficeAnswer answer;
    answer.fileName = fileName;
    const QJsonObject root = KvoPlatformApi::CheckedReader::readJson(content, ElsterAPI::Steuerbescheid::kMaxJsonBytes).object();
    if (root.value(QStringLiteral("format")).toString() == kRejectionFormat) {
        answer.kind = Rejection;
        answer.ticket = root.value(QStringLiteral("transferTicket")).toString();
        answer.idnr = root.value(QStringLiteral("idnr")).toString();
        for (const QJsonValue& reason : root.value(QStringLiteral("reasons")).toArray())
            answer.reasons.append(reason.toString());
        answer.valid = root.value(QStringLiteral("version")).toInt() == 1 && !answer.ticket.isEmpty()
                       && !answer.reasons.isEmpty();
    } else {
        QJsonParseError error;
        answer.notice = ElsterAPI::Steuerbescheid::fromJson(content, &error);
        answer.ticket = answer.notice.getInfo().getTransferTicket();
        answer.idnr = answer.notice.getMetaData().values().value(QStringLiteral("idnr")).toString();
        answer.valid = error.error == QJsonParseError::NoError && !answer.notice.isEmpty()
                       && answer.notice.getInfo().getSource() == QLatin1String("Finanzamt") && !answer.ticket.isEmpty();
    }
    if (!answer.valid)
        answer.problem = QStringLiteral("Die Antwort des Finanzamts ist weder ein Steuerbescheid noch eine Ablehnung.");
    return answer;
}

bool TaxOfficeAnswer::readEach(const TaxOfficeFolder& folder, const std::function<bool(TaxOfficeAnswer&)>& take,
                               const BackgroundProgress& progress)
{
    const QDir dir(folder.path(TaxOfficeFolder::Notices));
    const QStringList names = dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::System, QDir::Name);
    for (int i = 0; i < names.size(); ++i) {
        if (progress && !progress(i, names.size()))
            return false;
        const QString& name = names.at(i);
        TaxOfficeAnswer answer;
        const auto content = KvoPlatformApi::UserFile::read(dir.filePath(name), ElsterAPI::Steuerbescheid::kMaxJsonBytes);
        if (content.state == KvoPlatformApi::UserFile::State::Regular) {
            answer = fromContent(content.bytes, name);
            answer.size = content.bytes.size();
        } else {
            answer.fileName = name;
            answer.problem = QStringLiteral("Die Antwort des Finanzamts kann nicht gelesen werden: %1.")
                                 .arg(KvoPlatformApi::UserFile::describe(content.state));
        }
        if (!take(answer))
            return false;
    }
    return !progress || progress(names.size(), names.size());
}
