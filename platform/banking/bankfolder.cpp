#include "banking/bankfolder.h"

#include "banking/iban.h"
#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/crypto/passworddigest.h"
#include "core/text/checkedreader.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

#include <functional>

namespace {

using Result = BankFolder::Result;
using Outcome = BankFolder::Outcome;

constexpr int kFormat = 1;
constexpr int kLockWaitMs = 5000;
// The folder's own record: far below this.
constexpr qint64 kMaxRecordBytes = 16 << 20;
// TANs are random and single-use, and one is checked per connection: fewer
// rounds than for a PIN keep making a list quick.
constexpr int kTanIterations = 20000;
const QString kRecordName = QStringLiteral("bank.json");

Outcome outcome(Result result, const QString& text)
{
    return Outcome{result, text};
}

Outcome unavailable()
{
    return outcome(Result::BankUnavailable, QStringLiteral("Die Bank ist zurzeit nicht erreichbar."));
}

QJsonArray accountsOf(const QJsonObject& bank)
{
    return bank.value(QStringLiteral("accounts")).toArray();
}

int indexByIban(const QJsonArray& accounts, const QString& iban)
{
    const QString wanted = Iban::normalized(iban);
    for (int i = 0; i < accounts.size(); ++i) {
        if (accounts.at(i).toObject().value(QStringLiteral("iban")).toString() == wanted)
            return i;
    }
    return -1;
}

BankAccountRecord recordOf(const QJsonObject& entry)
{
    auto text = [&](const char* key) { return entry.value(QLatin1String(key)).toString(); };
    return BankAccountRecord{text("id"), text("bank"), text("bic"), text("iban"), text("number"), text("holder"), text("name")};
}

QString randomTan()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

bool isSafeId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

} // namespace

QString BankFolder::defaultRoot()
{
    const QString fromEnvironment = qEnvironmentVariable(rootVariable());
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(KvoPlatformApi::Directories::dataDir()).filePath(QStringLiteral("bank"));
}

BankFolder::BankFolder(const QString& root) : m_root(root) {}

bool BankFolder::isValidPin(const QString& pin)
{
    static const QRegularExpression pattern(QStringLiteral("^\\S+$"));
    return pin.size() >= kMinPinLength && pin.size() <= kMaxPinLength && pattern.match(pin).hasMatch();
}

Outcome BankFolder::createAccount(BankAccountRecord& account, const QString& pin, QStringList& tans)
{
    tans.clear();
    account.iban = Iban::normalized(account.iban);
    if (!Iban::isValid(account.iban))
        return outcome(Result::InvalidInput, QStringLiteral("Die IBAN ist nicht gültig."));
    if (account.bank.trimmed().isEmpty() || account.holder.trimmed().isEmpty() || account.name.trimmed().isEmpty())
        return outcome(Result::InvalidInput, QStringLiteral("Bank, Kontoinhaber und Kontoname sind nötig."));
    if (!isValidPin(pin))
        return outcome(Result::InvalidInput, QStringLiteral("Die PIN muss %1 bis %2 Zeichen ohne Leerzeichen haben.")
                                                 .arg(kMinPinLength)
                                                 .arg(kMaxPinLength));
    if (account.number.isEmpty())
        account.number = Iban::germanAccountNumber(account.iban);
    if (!KvoPlatformApi::UserFile::makePrivateFolder(m_root))
        return unavailable();

    QStringList newTans;
    QJsonArray tanEntries;
    for (int number = 1; number <= kTanCount; ++number) {
        newTans << randomTan();
        tanEntries.append(QJsonObject{{QStringLiteral("number"), number},
                                      {QStringLiteral("digest"), PasswordDigest::makeDigest(newTans.last(), kTanIterations)},
                                      {QStringLiteral("used"), false}});
    }
    const QString pinDigest = PasswordDigest::makeDigest(pin);
    BankAccountRecord made = account;
    made.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Outcome result = run([&](QJsonObject& bank, bool& changed) {
        QJsonArray accounts = accountsOf(bank);
        if (indexByIban(accounts, made.iban) >= 0)
            return outcome(Result::AccountExists, QStringLiteral("Zu dieser IBAN gibt es bereits ein Konto."));
        if (!KvoPlatformApi::UserFile::makePrivateFolder(accountFolder(made.id))
            || !KvoPlatformApi::UserFile::makePrivateFolder(QDir(accountFolder(made.id)).filePath(QStringLiteral("statements"))))
            return unavailable();
        accounts.append(QJsonObject{{QStringLiteral("id"), made.id},         {QStringLiteral("bank"), made.bank},
                                    {QStringLiteral("bic"), made.bic},       {QStringLiteral("iban"), made.iban},
                                    {QStringLiteral("number"), made.number}, {QStringLiteral("holder"), made.holder},
                                    {QStringLiteral("name"), made.name},     {QStringLiteral("pin"), pinDigest},
                                    {QStringLiteral("tans"), tanEntries}});
        bank.insert(QStringLiteral("accounts"), accounts);
        changed = true;
        return Outcome();
    });
    if (result.ok()) {
        account = made;
        tans = newTans;
        vn_logInfo(QStringLiteral("Bank: Konto %1 angelegt").arg(made.id));
    }
    return result;
}

QVector<BankAccountRecord> BankFolder::accounts(Outcome* result) const
{
    QVector<BankAccountRecord> records;
    const Outcome done = run([&](QJsonObject& bank, bool&) {
        for (const QJsonValue& entry : accountsOf(bank))
            records.append(recordOf(entry.toObject()));
        return Outcome();
    });
    if (result)
        *result = done;
    return records;
}

BankAccountRecord BankFolder::accountByIban(const QString& iban) const
{
    const QString wanted = Iban::normalized(iban);
    for (const BankAccountRecord& record : accounts()) {
        if (record.iban == wanted)
            return record;
    }
    return BankAccountRecord();
}

int BankFolder::nextTanNumber(const QString& iban) const
{
    int next = 0;
    run([&](QJsonObject& bank, bool&) {
        const QJsonArray accounts = accountsOf(bank);
        const int at = indexByIban(accounts, iban);
        if (at < 0)
            return Outcome();
        for (const QJsonValue& tan : accounts.at(at).toObject().value(QStringLiteral("tans")).toArray()) {
            if (!tan.toObject().value(QStringLiteral("used")).toBool()) {
                next = tan.toObject().value(QStringLiteral("number")).toInt();
                break;
            }
        }
        return Outcome();
    });
    return next;
}

Outcome BankFolder::authorise(const QString& iban, const QString& pin, int tanNumber, const QString& tan)
{
    return run([&](QJsonObject& bank, bool& changed) {
        QJsonArray accounts = accountsOf(bank);
        const int at = indexByIban(accounts, iban);
        if (at < 0)
            return outcome(Result::UnknownAccount, QStringLiteral("Zu dieser IBAN gibt es kein Konto."));
        QJsonObject account = accounts.at(at).toObject();
        if (!PasswordDigest::matches(account.value(QStringLiteral("pin")).toString(), pin)) {
            vn_logWarning(QStringLiteral("Bank: falsche PIN für Konto %1").arg(account.value(QStringLiteral("id")).toString()));
            return outcome(Result::WrongPin, QStringLiteral("Die PIN ist nicht richtig."));
        }
        QJsonArray tans = account.value(QStringLiteral("tans")).toArray();
        for (int i = 0; i < tans.size(); ++i) {
            QJsonObject entry = tans.at(i).toObject();
            if (entry.value(QStringLiteral("number")).toInt() != tanNumber)
                continue;
            if (entry.value(QStringLiteral("used")).toBool())
                return outcome(Result::TanUsed, QStringLiteral("Diese TAN wurde bereits verwendet."));
            if (!PasswordDigest::matches(entry.value(QStringLiteral("digest")).toString(), tan))
                return outcome(Result::WrongTan, QStringLiteral("Die TAN ist nicht richtig."));
            entry.insert(QStringLiteral("used"), true);
            tans.replace(i, entry);
            account.insert(QStringLiteral("tans"), tans);
            accounts.replace(at, account);
            bank.insert(QStringLiteral("accounts"), accounts);
            changed = true;
            return Outcome();
        }
        return outcome(Result::WrongTan, QStringLiteral("Eine TAN mit dieser Nummer gibt es nicht."));
    });
}

Outcome BankFolder::addStatement(const QString& iban, const QByteArray& content)
{
    const StatementParseResult parsed = BankStatementReader::parse(content);
    if (!parsed.ok())
        return outcome(Result::StatementRefused, parsed.error);
    if (!parsed.complete || parsed.countEntries() == 0)
        return outcome(Result::StatementRefused, parsed.complete ? QStringLiteral("Der Kontoauszug enthält keine Buchung.")
                                                                 : parsed.warnings.join(QLatin1Char(' ')));
    const BankAccountRecord account = accountByIban(iban);
    if (account.id.isEmpty())
        return outcome(Result::UnknownAccount, QStringLiteral("Zu dieser IBAN gibt es kein Konto."));
    const QString germanAccount = Iban::germanBankCode(account.iban) + QLatin1Char('/') + account.number;
    for (const BankStatement& statement : parsed.statements) {
        const QString named = Iban::normalized(statement.accountIban);
        if (named != account.iban && named != germanAccount)
            return outcome(Result::StatementRefused, QStringLiteral("Der Kontoauszug gehört zu einem anderen Konto."));
    }
    const QString extension = parsed.format == QLatin1String("MT940") ? QStringLiteral("sta") : QStringLiteral("xml");
    return run([&](QJsonObject&, bool&) {
        const QString folder = QDir(accountFolder(account.id)).filePath(QStringLiteral("statements"));
        if (!KvoPlatformApi::UserFile::makePrivateFolder(folder))
            return unavailable();
        const QString name = QStringLiteral("%1.%2").arg(statementFiles(account.id).size() + 1, 4, 10, QLatin1Char('0')).arg(extension);
        if (!KvoPlatformApi::UserFile::write(QDir(folder).filePath(name), content))
            return unavailable();
        return Outcome();
    });
}

QStringList BankFolder::statementFiles(const QString& accountId) const
{
    if (!isSafeId(accountId))
        return {};
    const QDir folder(QDir(accountFolder(accountId)).filePath(QStringLiteral("statements")));
    QStringList files;
    for (const QString& name : folder.entryList({QStringLiteral("*.xml"), QStringLiteral("*.sta")}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

Outcome BankFolder::run(const Work& work) const
{
    if (!QFileInfo(m_root).isDir())
        return unavailable();
    QLockFile lock(QDir(m_root).filePath(QStringLiteral(".lock")));
    if (!lock.tryLock(kLockWaitMs))
        return unavailable();
    const QString path = QDir(m_root).filePath(kRecordName);
    QJsonObject bank;
    const KvoPlatformApi::UserFile::Content in = KvoPlatformApi::UserFile::read(path, kMaxRecordBytes);
    if (in.state != KvoPlatformApi::UserFile::State::Missing) {
        const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(in.bytes, kMaxRecordBytes);
        if (document.isNull() || !document.isObject() || document.object().value(QStringLiteral("format")).toInt(kFormat) > kFormat) {
            vn_logError(QStringLiteral("Bank: %1 ist nicht lesbar").arg(path));
            return unavailable();
        }
        bank = document.object();
    }
    bool changed = false;
    const Outcome result = work(bank, changed);
    if (result.ok() && changed) {
        bank.insert(QStringLiteral("format"), kFormat);
        if (!KvoPlatformApi::UserFile::write(path, QJsonDocument(bank).toJson()))
            return unavailable();
    }
    return result;
}

QString BankFolder::accountFolder(const QString& accountId) const
{
    return QDir(m_root).filePath(accountId);
}
