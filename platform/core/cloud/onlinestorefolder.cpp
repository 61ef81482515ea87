#include "core/cloud/onlinestorefolder.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/crypto/passworddigest.h"
#include "core/text/checkedreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QUuid>

namespace {

using Error = vnCloudAccessError;
// The store's folders and files hold account and case data: the user's alone.
using KvoPlatformApi::UserFile;

constexpr int Format = 1;
constexpr int LockWaitMs = 5000;
const QString StoreFileName = QStringLiteral("store.json");
const QString IndexFileName = QStringLiteral("index.json");
const QString LockFileName = QStringLiteral(".lock");

bool isSafeAccountId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

// A store's own record: far below this.
constexpr qint64 kMaxRecordBytes = 16 << 20;

// A missing file reads as an empty object.
Error readJson(const QString& path, QJsonObject& out)
{
    out = QJsonObject();
    const UserFile::Content in = UserFile::read(path, kMaxRecordBytes);
    if (in.state == UserFile::State::Missing)
        return Error();
    QJsonParseError parseError;
    const QJsonDocument doc = KvoPlatformApi::CheckedReader::readJson(in.bytes, kMaxRecordBytes, &parseError);
    if (in.state != UserFile::State::Regular || parseError.error != QJsonParseError::NoError || !doc.isObject()
        || doc.object().value(QStringLiteral("format")).toInt(Format) > Format) {
        vn_logError(QStringLiteral("Online-Speicher: %1 ist nicht lesbar").arg(path));
        return Error(in.state == UserFile::State::Unreadable ? Error::ServerUnavailable : Error::StoreDamaged);
    }
    out = doc.object();
    return Error();
}

Error writeJson(const QString& path, QJsonObject content)
{
    content.insert(QStringLiteral("format"), Format);
    if (!UserFile::write(path, QJsonDocument(content).toJson()))
        return Error(Error::ServerUnavailable);
    return Error();
}

int indexOfFile(const QJsonArray& files, int fileId)
{
    for (int i = 0; i < files.size(); ++i) {
        if (files.at(i).toObject().value(QStringLiteral("id")).toInt() == fileId)
            return i;
    }
    return -1;
}

QString lockHolderOf(const QJsonObject& entry)
{
    return entry.value(QStringLiteral("lock")).toObject().value(QStringLiteral("holder")).toString();
}

QString normalisedKind(const QString& taxKind)
{
    return taxKind.isEmpty() ? QStringLiteral("EST") : taxKind;
}

// User names are matched without regard to case, account ids exactly.
QJsonObject findAccount(const QJsonObject& store, const QString& field, const QString& value)
{
    const Qt::CaseSensitivity cs = field == QLatin1String("name") ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const QJsonValue& entry : store.value(QStringLiteral("accounts")).toArray()) {
        const QJsonObject account = entry.toObject();
        if (account.value(field).toString().compare(value, cs) == 0)
            return account;
    }
    return QJsonObject();
}

// Holds the storage lock for one request and the storage's main record.
class LockedStore
{
public:
    explicit LockedStore(const QString& root)
        : m_lock(QDir(root).filePath(LockFileName))
        , m_path(QDir(root).filePath(StoreFileName))
    {
        if (!QFileInfo(root).isDir() || !m_lock.tryLock(LockWaitMs))
            m_error = Error(Error::ServerUnavailable);
        else
            m_error = readJson(m_path, m_store);
    }

    // ServerUnavailable or StoreDamaged when the record could not be read.
    const Error& error() const { return m_error; }
    QJsonObject& store() { return m_store; }
    Error save() const { return writeJson(m_path, m_store); }

private:
    QLockFile m_lock;
    QString m_path;
    QJsonObject m_store;
    Error m_error;
};

} // namespace

struct OnlineStoreFolder::Session
{
    explicit Session(QJsonObject& storeRecord) : store(storeRecord) {}

    QJsonObject& store;
    QJsonObject account;
    QJsonArray files;
    bool storeChanged = false;
    bool filesChanged = false;
};

OnlineStoreFolder::OnlineStoreFolder(const QString& root, const QString& clientId)
    : m_root(root)
    , m_clientId(clientId)
{
}

CloudResult OnlineStoreFolder::createAccount(const QString& userName, const QString& password) const
{
    const QString name = userName.trimmed();
    if (name.isEmpty() || password.isEmpty())
        return Error(Error::InvalidInput);
    if (!UserFile::makePrivateFolder(m_root))
        return Error(Error::ServerUnavailable);
    LockedStore locked(m_root);
    if (!locked.error().isOk())
        return locked.error();
    QJsonObject& store = locked.store();
    if (!findAccount(store, QStringLiteral("name"), name).isEmpty())
        return Error(Error::AccountExists);

    CloudAccount account{QUuid::createUuid().toString(QUuid::WithoutBraces), name};
    if (!UserFile::makePrivateFolder(accountFolder(account.id)))
        return Error(Error::ServerUnavailable);
    QJsonArray accounts = store.value(QStringLiteral("accounts")).toArray();
    accounts.append(QJsonObject{{QStringLiteral("id"), account.id},
                                {QStringLiteral("name"), name},
                                {QStringLiteral("credential"), PasswordDigest::makeDigest(password)}});
    store.insert(QStringLiteral("accounts"), accounts);
    if (!store.contains(QStringLiteral("nextFileId")))
        store.insert(QStringLiteral("nextFileId"), 1);
    if (const Error error = locked.save(); !error.isOk())
        return error;
    CloudResult result;
    result.account = account;
    return result;
}

CloudResult OnlineStoreFolder::login(const QString& userName, const QString& password) const
{
    LockedStore locked(m_root);
    if (!locked.error().isOk())
        return locked.error();
    const QJsonObject account = findAccount(locked.store(), QStringLiteral("name"), userName.trimmed());
    const QString id = account.value(QStringLiteral("id")).toString();
    if (!isSafeAccountId(id) || !PasswordDigest::matches(account.value(QStringLiteral("credential")).toString(), password))
        return Error(Error::LoginFailed);
    CloudResult result;
    result.account = CloudAccount{id, account.value(QStringLiteral("name")).toString()};
    return result;
}

CloudResult OnlineStoreFolder::ping() const
{
    return LockedStore(m_root).error();
}

CloudResult OnlineStoreFolder::checkAccount(const CloudAccount& account) const
{
    return run(account, [](Session&) { return CloudResult(); });
}

CloudResult OnlineStoreFolder::listFiles(const CloudAccount& account) const
{
    return run(account, [this](Session& session) {
        CloudResult result;
        for (const QJsonValue& entry : session.files)
            result.files.append(toCloudFile(entry.toObject(), session.account));
        return result;
    });
}

CloudResult OnlineStoreFolder::createFile(const CloudAccount& account, const QString& name, const QString& taxKind, int year) const
{
    if (name.trimmed().isEmpty())
        return Error(Error::InvalidInput);
    return run(account, [&](Session& session) {
        const int id = qMax(1, session.store.value(QStringLiteral("nextFileId")).toInt(1));
        session.store.insert(QStringLiteral("nextFileId"), id + 1);
        session.files.append(QJsonObject{{QStringLiteral("id"), id},
                                         {QStringLiteral("name"), name.trimmed()},
                                         {QStringLiteral("year"), year},
                                         {QStringLiteral("taxKind"), normalisedKind(taxKind)},
                                         {QStringLiteral("size"), 0},
                                         {QStringLiteral("hasContent"), false}});
        session.storeChanged = session.filesChanged = true;
        CloudResult result;
        result.fileId = id;
        return result;
    });
}

CloudResult OnlineStoreFolder::findFile(const CloudAccount& account, const QString& name, const QString& taxKind) const
{
    return run(account, [&](Session& session) {
        for (const QJsonValue& value : session.files) {
            const QJsonObject entry = value.toObject();
            if (entry.value(QStringLiteral("name")).toString() == name.trimmed()
                && entry.value(QStringLiteral("taxKind")).toString() == normalisedKind(taxKind)) {
                CloudResult result;
                result.fileId = entry.value(QStringLiteral("id")).toInt();
                return result;
            }
        }
        return CloudResult(Error(Error::FileNotFound));
    });
}

CloudResult OnlineStoreFolder::lock(const CloudAccount& account, const cloudFile& file) const
{
    return runOnFile(account, file.id, OtherLock::Allowed, [&](QJsonObject& entry) {
        const QString holder = lockHolderOf(entry);
        if (holder == m_clientId)
            return CloudResult();
        const bool takeOver = !holder.isEmpty() && file.lockState == cloudFile::Unlocked && file.lockHolder == holder;
        if (!holder.isEmpty() && !takeOver)
            return CloudResult(Error(Error::LockedByOther));
        if (takeOver)
            vn_logInfo(QStringLiteral("Online-Speicher: Sperre der Datei %1 von einem anderen Computer übernommen").arg(file.id));
        entry.insert(QStringLiteral("lock"), QJsonObject{{QStringLiteral("holder"), m_clientId},
                                                         {QStringLiteral("since"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
        return CloudResult();
    });
}

CloudResult OnlineStoreFolder::unlock(const CloudAccount& account, int fileId) const
{
    return runOnFile(account, fileId, OtherLock::Refused, [](QJsonObject& entry) {
        entry.remove(QStringLiteral("lock"));
        return CloudResult();
    });
}

CloudResult OnlineStoreFolder::upload(const CloudAccount& account, int fileId, const QString& localPath) const
{
    return runOnFile(account, fileId, OtherLock::Refused, [&](QJsonObject& entry) {
        const QFileInfo local(localPath);
        if (!local.isFile())
            return CloudResult(Error(Error::LocalFileError));
        if (!UserFile::copy(localPath, contentPath(account.id, fileId)))
            return CloudResult(Error(Error::ServerUnavailable));
        entry.insert(QStringLiteral("size"), double(local.size()));
        entry.insert(QStringLiteral("modified"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        entry.insert(QStringLiteral("hasContent"), true);
        return CloudResult();
    });
}

CloudResult OnlineStoreFolder::download(const CloudAccount& account, int fileId, const QString& localPath) const
{
    return runOnFile(account, fileId, OtherLock::Allowed, [&](QJsonObject& entry) {
        if (!entry.value(QStringLiteral("hasContent")).toBool())
            return CloudResult(Error(Error::FileEmpty));
        const QString content = contentPath(account.id, fileId);
        if (!QFileInfo(content).isFile())
            return CloudResult(Error(Error::StoreDamaged));
        if (!UserFile::copy(content, localPath))
            return CloudResult(Error(Error::LocalFileError));
        return CloudResult();
    });
}

CloudResult OnlineStoreFolder::remove(const CloudAccount& account, int fileId) const
{
    const CloudResult result = runOnFile(account, fileId, OtherLock::Refused, [](QJsonObject& entry) {
        entry = QJsonObject();
        return CloudResult();
    });
    // The index no longer names the content, so a failed removal only leaves an unused file.
    if (result.error.isOk())
        QFile::remove(contentPath(account.id, fileId));
    return result;
}

CloudResult OnlineStoreFolder::readRecord(const CloudAccount& account, const QString& name) const
{
    return run(account, [&](Session&) {
        const QString path = recordPath(account.id, name);
        if (path.isEmpty())
            return CloudResult(Error(Error::InvalidInput));
        QJsonObject record;
        if (const Error error = readJson(path, record); !error.isOk())
            return CloudResult(error);
        CloudResult result;
        if (!record.isEmpty())
            result.data = QJsonDocument(record).toJson(QJsonDocument::Compact);
        return result;
    });
}

CloudResult OnlineStoreFolder::writeRecord(const CloudAccount& account, const QString& name, const QByteArray& json) const
{
    return run(account, [&](Session&) {
        const QString path = recordPath(account.id, name);
        QJsonParseError parseError;
        const QJsonDocument doc = KvoPlatformApi::CheckedReader::readJson(json, kMaxRecordBytes, &parseError);
        if (path.isEmpty() || parseError.error != QJsonParseError::NoError || !doc.isObject())
            return CloudResult(Error(Error::InvalidInput));
        if (!UserFile::makePrivateFolder(accountFolder(account.id)))
            return CloudResult(Error(Error::ServerUnavailable));
        return CloudResult(writeJson(path, doc.object()));
    });
}

CloudResult OnlineStoreFolder::runOnFile(const CloudAccount& account, int fileId, OtherLock otherLock, const FileWork& work) const
{
    return run(account, [&](Session& session) {
        const int at = indexOfFile(session.files, fileId);
        if (at < 0)
            return CloudResult(Error(Error::FileNotFound));
        const QJsonObject before = session.files.at(at).toObject();
        const QString holder = lockHolderOf(before);
        if (otherLock == OtherLock::Refused && !holder.isEmpty() && holder != m_clientId)
            return CloudResult(Error(Error::LockedByOther));
        QJsonObject entry = before;
        const CloudResult result = work(entry);
        if (result.error.isOk() && entry != before) {
            if (entry.isEmpty())
                session.files.removeAt(at);
            else
                session.files.replace(at, entry);
            session.filesChanged = true;
        }
        return result;
    });
}

CloudResult OnlineStoreFolder::run(const CloudAccount& account, const Work& work) const
{
    if (!isSafeAccountId(account.id))
        return Error(Error::NotLoggedIn);
    LockedStore locked(m_root);
    if (!locked.error().isOk())
        return locked.error();

    Session session(locked.store());
    session.account = findAccount(session.store, QStringLiteral("id"), account.id);
    if (session.account.isEmpty())
        return Error(Error::NotLoggedIn);
    const QString indexPath = QDir(accountFolder(account.id)).filePath(IndexFileName);
    QJsonObject index;
    if (const Error error = readJson(indexPath, index); !error.isOk())
        return error;
    session.files = index.value(QStringLiteral("files")).toArray();

    CloudResult result = work(session);
    if (!result.error.isOk())
        return result;
    // The counter first: a file id must never be handed out twice.
    if (session.storeChanged) {
        if (const Error error = locked.save(); !error.isOk())
            return error;
    }
    if (session.filesChanged) {
        if (!UserFile::makePrivateFolder(accountFolder(account.id)))
            return Error(Error::ServerUnavailable);
        index.insert(QStringLiteral("files"), session.files);
        if (const Error error = writeJson(indexPath, index); !error.isOk())
            return error;
    }
    return result;
}

cloudFile OnlineStoreFolder::toCloudFile(const QJsonObject& entry, const QJsonObject& account) const
{
    cloudFile file;
    file.id = entry.value(QStringLiteral("id")).toInt(-1);
    file.name = entry.value(QStringLiteral("name")).toString();
    file.year = entry.value(QStringLiteral("year")).toInt(cloudFile::CurrentYear);
    file.taxKind = entry.value(QStringLiteral("taxKind")).toString();
    file.size = qint64(entry.value(QStringLiteral("size")).toDouble());
    file.modified = QDateTime::fromString(entry.value(QStringLiteral("modified")).toString(), Qt::ISODate);
    file.accountId = account.value(QStringLiteral("id")).toString();
    file.accountName = account.value(QStringLiteral("name")).toString();
    file.lockHolder = lockHolderOf(entry);
    file.lockedFromMe = !file.lockHolder.isEmpty() && file.lockHolder == m_clientId;
    if (file.lockHolder.isEmpty())
        file.lockState = cloudFile::Unlocked;
    else
        file.lockState = file.lockedFromMe ? cloudFile::Locked : cloudFile::LockedElsewhere;
    return file;
}

QString OnlineStoreFolder::accountFolder(const QString& accountId) const
{
    return QDir(m_root).filePath(accountId);
}

QString OnlineStoreFolder::recordPath(const QString& accountId, const QString& name) const
{
    // The name becomes part of a path: letters only, never a separator or "..".
    static const QRegularExpression pattern(QStringLiteral("^[a-z]{1,32}$"));
    if (!pattern.match(name).hasMatch())
        return QString();
    return QDir(accountFolder(accountId)).filePath(name + QStringLiteral(".record"));
}

QString OnlineStoreFolder::contentPath(const QString& accountId, int fileId) const
{
    return QDir(accountFolder(accountId)).filePath(QString::number(fileId) + QStringLiteral(".case"));
}
