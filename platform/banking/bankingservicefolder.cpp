#include "banking/bankingservicefolder.h"

#include "banking/bookingcollector.h"
#include "banking/bookingjson.h"
#include "banking/iban.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/cloud/finanzenstatus.h"
#include "core/cloud/foldercloudstorage.h"
#include "core/files/filenamehelper.h"
#include "core/text/checkedreader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QRegularExpression>
#include <QUuid>

namespace {

using Error = vnCloudAccessError;

constexpr int kFormat = 1;
constexpr int kLockWaitMs = 5000;
// The folder's own record: far below this.
constexpr qint64 kMaxRecordBytes = 16 << 20;
const QString kRecordName = QStringLiteral("service.json");

bool isSafeId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

BankConnection connectionOf(const QJsonObject& entry)
{
    auto text = [&](const char* key) { return entry.value(QLatin1String(key)).toString(); };
    return BankConnection{text("id"),     text("iban"),   text("name"),
                          text("bank"),   text("bic"),    text("number"),
                          text("holder"), QDateTime::fromString(text("connected"), Qt::ISODate)};
}

} // namespace

QString BankingServiceFolder::defaultRoot()
{
    return QDir(FolderCloudStorage::defaultRoot()).filePath(QStringLiteral("kontolupe"));
}

QString BankingServiceFolder::connectionIdOf(const QString& iban)
{
    const QByteArray digest = QCryptographicHash::hash(Iban::normalized(iban).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("KL-") + QString::fromLatin1(digest.toHex().left(16));
}

BankingServiceFolder::BankingServiceFolder(const QString& root, const QString& bankRoot)
    : m_root(root)
    , m_bank(bankRoot)
{
}

CloudResult BankingServiceFolder::status(const CloudAccount& account) const
{
    CloudResult result = run(account, false, [](QJsonObject&, bool&) { return CloudResult(); });
    if (result.error.isOk())
        result.finanzenStatus = FinanzenStatus(FinanzenStatus::Usable);
    else if (result.error.type() == Error::NotRegistered) {
        result = CloudResult();
        result.finanzenStatus = FinanzenStatus(FinanzenStatus::NotRegistered);
    }
    return result;
}

CloudResult BankingServiceFolder::registerAccount(const CloudAccount& account) const
{
    return run(account, true, [](QJsonObject& record, bool& changed) {
        if (!record.contains(QStringLiteral("registered"))) {
            record.insert(QStringLiteral("registered"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
            changed = true;
        }
        return CloudResult();
    });
}

CloudResult BankingServiceFolder::connections(const CloudAccount& account, QVector<BankConnection>& connections) const
{
    connections.clear();
    return run(account, false, [&](QJsonObject& record, bool&) {
        for (const QJsonValue& entry : record.value(QStringLiteral("connections")).toArray())
            connections.append(connectionOf(entry.toObject()));
        return CloudResult();
    });
}

CloudResult BankingServiceFolder::connectAccount(const CloudAccount& account, const QString& iban, const QString& pin,
                                                 int tanNumber, const QString& tan, BankFolder::Outcome& bankOutcome)
{
    bankOutcome = BankFolder::Outcome();
    const QString id = connectionIdOf(iban);
    return run(account, false, [&](QJsonObject& record, bool& changed) {
        QJsonArray connections = record.value(QStringLiteral("connections")).toArray();
        for (const QJsonValue& entry : connections) {
            if (entry.toObject().value(QStringLiteral("id")).toString() == id)
                return CloudResult(Error(Error::InvalidInput, QStringLiteral("Dieses Konto ist bereits verbunden.")));
        }
        bankOutcome = m_bank.authorise(iban, pin, tanNumber, tan);
        if (!bankOutcome.ok())
            return CloudResult(Error(Error::LoginFailed, bankOutcome.text));
        const BankAccountRecord bankAccount = m_bank.accountByIban(iban);
        connections.append(QJsonObject{{QStringLiteral("id"), id},
                                       {QStringLiteral("iban"), bankAccount.iban},
                                       {QStringLiteral("name"), bankAccount.name},
                                       {QStringLiteral("bank"), bankAccount.bank},
                                       {QStringLiteral("bic"), bankAccount.bic},
                                       {QStringLiteral("number"), bankAccount.number},
                                       {QStringLiteral("holder"), bankAccount.holder},
                                       {QStringLiteral("connected"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
        record.insert(QStringLiteral("connections"), connections);
        changed = true;
        vn_logInfo(QStringLiteral("Bankdienst: Konto %1 verbunden").arg(id));
        return CloudResult();
    });
}

CloudResult BankingServiceFolder::removeConnection(const CloudAccount& account, const QString& connectionId) const
{
    return run(account, false, [&](QJsonObject& record, bool& changed) {
        QJsonArray connections = record.value(QStringLiteral("connections")).toArray();
        for (int i = 0; i < connections.size(); ++i) {
            if (connections.at(i).toObject().value(QStringLiteral("id")).toString() == connectionId) {
                connections.removeAt(i);
                record.insert(QStringLiteral("connections"), connections);
                changed = true;
                return CloudResult();
            }
        }
        return CloudResult(Error(Error::FileNotFound, QStringLiteral("Dieses Konto ist nicht verbunden.")));
    });
}

CloudResult BankingServiceFolder::attachDocument(const CloudAccount& account, const QString& bookingId,
                                                 const QString& filePath) const
{
    const QString title = FileNameHelper::removeInvalidCharsFromFileName(QFileInfo(filePath).fileName());
    if (bookingId.isEmpty() || title.isEmpty() || !QFileInfo(filePath).isFile())
        return Error(Error::LocalFileError);
    return run(account, false, [&](QJsonObject& record, bool& changed) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString folder = QDir(accountFolder(account.id)).filePath(QStringLiteral("documents"));
        if (!KvoPlatformApi::UserFile::makePrivateFolder(folder) || !KvoPlatformApi::UserFile::copy(filePath, QDir(folder).filePath(id)))
            return CloudResult(Error(Error::ServerUnavailable));
        QJsonArray documents = record.value(QStringLiteral("documents")).toArray();
        documents.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("bookingId"), bookingId},
                                     {QStringLiteral("title"), title}});
        record.insert(QStringLiteral("documents"), documents);
        changed = true;
        CloudResult result;
        result.path = QDir(folder).filePath(id);
        return result;
    });
}

CloudResult BankingServiceFolder::readConnection(const CloudAccount& account, const BankConnection& connection,
                                                 int taxYear, QJsonObject& accountObject, QJsonArray& bookings,
                                                 QStringList& log) const
{
    QHash<QString, QJsonArray> documents;
    const CloudResult listed = run(account, false, [&](QJsonObject& record, bool&) {
        for (const QJsonValue& value : record.value(QStringLiteral("documents")).toArray()) {
            const QJsonObject entry = value.toObject();
            documents[entry.value(QStringLiteral("bookingId")).toString()].append(
                QJsonObject{{BookingJson::id(), entry.value(QStringLiteral("id"))},
                            {BookingJson::title(), entry.value(QStringLiteral("title"))}});
        }
        return CloudResult();
    });
    if (!listed.error.isOk())
        return listed;

    const QString source = FinanzenStatus::sourceToString(FinanzenStatus::KontolupeSource);
    const BankAccountRecord bankAccount = m_bank.accountByIban(connection.iban);
    accountObject = QJsonObject{{BookingJson::id(), connection.id},         {BookingJson::source(), source},
                                {BookingJson::name(), connection.name},     {BookingJson::bank(), connection.bank},
                                {BookingJson::bic(), connection.bic},       {BookingJson::iban(), connection.iban},
                                {BookingJson::number(), connection.number}, {BookingJson::holder(), connection.holder},
                                {BookingJson::active(), !bankAccount.id.isEmpty()}};
    bookings = QJsonArray();
    if (bankAccount.id.isEmpty()) {
        log << QStringLiteral("Konto %1 gibt es bei der Bank nicht mehr").arg(connection.id);
        return CloudResult();
    }
    BookingCollector collector(connection.iban);
    for (const QString& path : m_bank.statementFiles(bankAccount.id)) {
        const KvoPlatformApi::UserFile::Content file
            = KvoPlatformApi::UserFile::read(path, BankStatementReader::kMaxFileBytes);
        const QString label = QFileInfo(path).fileName();
        if (file.state != KvoPlatformApi::UserFile::State::Regular) {
            log << QStringLiteral("%1: zu groß oder nicht lesbar, übergangen").arg(label);
            continue;
        }
        const StatementParseResult parsed = BankStatementReader::parse(file.bytes);
        if (!parsed.ok()) {
            log << QStringLiteral("%1: %2").arg(label, parsed.error);
            continue;
        }
        collector.addFile(parsed, label, log);
    }
    bookings = collector.bookings(taxYear, connection.id, source, documents, log);
    return CloudResult();
}

CloudResult BankingServiceFolder::document(const CloudAccount& account, const QString& documentId, QString& path,
                                           QString& title) const
{
    return run(account, false, [&](QJsonObject& record, bool&) {
        for (const QJsonValue& value : record.value(QStringLiteral("documents")).toArray()) {
            const QJsonObject entry = value.toObject();
            const QString id = entry.value(QStringLiteral("id")).toString();
            if (id != documentId || !isSafeId(id))
                continue;
            path = QDir(QDir(accountFolder(account.id)).filePath(QStringLiteral("documents"))).filePath(id);
            title = entry.value(QStringLiteral("title")).toString();
            return QFileInfo(path).isFile() ? CloudResult() : CloudResult(Error(Error::StoreDamaged));
        }
        return CloudResult(Error(Error::FileNotFound));
    });
}

CloudResult BankingServiceFolder::run(const CloudAccount& account, bool create, const Work& work) const
{
    if (!isSafeId(account.id))
        return Error(Error::NotLoggedIn);
    const QString folder = accountFolder(account.id);
    const QString path = QDir(folder).filePath(kRecordName);
    if (!QFileInfo(path).isFile()) {
        if (!create)
            return Error(Error::NotRegistered);
        if (!KvoPlatformApi::UserFile::makePrivateFolder(m_root) || !KvoPlatformApi::UserFile::makePrivateFolder(folder))
            return Error(Error::ServerUnavailable);
    }
    QLockFile lock(QDir(folder).filePath(QStringLiteral(".lock")));
    if (!lock.tryLock(kLockWaitMs))
        return Error(Error::ServerUnavailable);
    QJsonObject record;
    const KvoPlatformApi::UserFile::Content in = KvoPlatformApi::UserFile::read(path, kMaxRecordBytes);
    const bool exists = in.state != KvoPlatformApi::UserFile::State::Missing;
    if (exists) {
        const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(in.bytes, kMaxRecordBytes);
        if (!document.isObject() || document.object().value(QStringLiteral("format")).toInt(kFormat) > kFormat) {
            vn_logError(QStringLiteral("Bankdienst: %1 ist nicht lesbar").arg(path));
            return Error(Error::StoreDamaged);
        }
        record = document.object();
    }
    bool changed = !exists;
    CloudResult result = work(record, changed);
    if (result.error.isOk() && changed) {
        record.insert(QStringLiteral("format"), kFormat);
        if (!KvoPlatformApi::UserFile::write(path, QJsonDocument(record).toJson()))
            return Error(Error::ServerUnavailable);
    }
    return result;
}

QString BankingServiceFolder::accountFolder(const QString& accountId) const
{
    return QDir(m_root).filePath(accountId);
}
