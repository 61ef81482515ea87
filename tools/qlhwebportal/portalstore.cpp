/*
 * Keeps the members and logins in memory and mirrors them to two JSON files in one folder. load()
 * fills both lists from disk; lookups then work on memory alone, and a change is made in memory
 * first and followed by a save of the whole file it belongs to. A member change is undone when its
 * save fails. Call load() before the first change: the save writes just what is in memory, so a
 * store that was not loaded would replace the file with the new entry alone.
 */
#include "portalstore.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPasswordDigestor>
#include <QRandomGenerator>

using KvoPlatformApi::UserFile;

namespace {

constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
constexpr int kRounds = 100000;
constexpr int kSaltBytes = 16;
constexpr int kDigestBytes = 32;

// Shared by the whole process, so it applies to the logins that any PortalStore adds until it is
// set again.
int g_roundsForTests = 0;

QString membersFile() { return QStringLiteral("members.json"); }
QString loginsFile() { return QStringLiteral("logins.json"); }

QByteArray digestOf(const QString& password, const QByteArray& salt, int rounds)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, rounds,
                                              kDigestBytes);
}

// Compares in a time that does not depend on where the two differ.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // The loop below indexes both arrays by the length of a, so unequal lengths must end here. A
    // stored digest that was missing or cut short also fails at this point.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // There is no early exit: differing bits gather in diff, and later equal bytes cannot clear
    // them. 0x41 against 0x43, for example, leaves 0x02 in diff to the end.
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool readJson(const QString& path, QJsonObject* object, QString* error)
{
    const UserFile::Content content = UserFile::read(path, kMaxFileBytes);
    // A missing file is a success that leaves the object as the caller passed it, which is empty
    // in load(). That lets a new folder work without any setup.
    if (content.state == UserFile::State::Missing)
        return true;
    if (content.state != UserFile::State::Regular) {
        *error = QStringLiteral("%1: %2").arg(path, UserFile::describe(content.state));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content.bytes, &parseError);
    if (!document.isObject()) {
        *error = QStringLiteral("%1: kein gültiges JSON (%2)").arg(path, parseError.errorString());
        return false;
    }
    *object = document.object();
    return true;
}

bool writeJson(const QString& path, const QJsonObject& object, QString* error)
{
    if (UserFile::write(path, QJsonDocument(object).toJson()))
        return true;
    *error = QStringLiteral("%1 kann nicht geschrieben werden").arg(path);
    return false;
}

} // namespace

QString PortalStore::defaultFolder()
{
    // An empty variable counts as unset. A relative folder is resolved against the current
    // directory of the process.
    const QString folder = qEnvironmentVariable("FENU_QLHPORTAL");
    if (!folder.isEmpty())
        return QDir(folder).absolutePath();
    return QDir(KvoPlatformApi::Directories::dataDir()).filePath(QStringLiteral("qlhportal"));
}

PortalStore::PortalStore(const QString& folder) : m_folder(folder) {}

bool PortalStore::load(QString* error)
{
    // Both files are read into locals before any member is touched, so a failed load leaves the
    // store as it was.
    QJsonObject members;
    QJsonObject logins;
    if (!readJson(QDir(m_folder).filePath(membersFile()), &members, error)
        || !readJson(QDir(m_folder).filePath(loginsFile()), &logins, error))
        return false;
    // saveMembers() writes the counter as text, and the way over QVariant reads it from text. A
    // missing or unreadable counter gives 0 and so becomes 100001, while "100007" stays 100007.
    m_next = qMax<qulonglong>(100001, members.value(QStringLiteral("next")).toVariant().toULongLong());
    m_members.clear();
    for (const QJsonValue& entry : members.value(QStringLiteral("members")).toArray()) {
        PortalMember member;
        member.centre = entry.toObject().value(QStringLiteral("centre")).toString();
        const QJsonObject fields = entry.toObject().value(QStringLiteral("fields")).toObject();
        // toString() gives an empty text for a JSON number, so field values must stand in the file
        // as strings.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            member.fields.insert(it.key(), it.value().toString());
        m_members.append(member);
    }
    m_logins.clear();
    for (auto it = logins.begin(); it != logins.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        Login login;
        login.salt = QByteArray::fromHex(entry.value(QStringLiteral("salt")).toString().toLatin1());
        login.rounds = entry.value(QStringLiteral("rounds")).toInt();
        login.digest = QByteArray::fromHex(entry.value(QStringLiteral("digest")).toString().toLatin1());
        m_logins.insert(it.key(), login);
    }
    return true;
}

bool PortalStore::addLogin(const QString& centre, const QString& password, QString* error)
{
    // The centre is judged and stored without surrounding blanks, " 4711 " as "4711"; the password
    // keeps its blanks, since they are part of the digest.
    if (centre.trimmed().isEmpty() || password.isEmpty()) {
        *error = QStringLiteral("BST-Nr. und Passwort dürfen nicht leer sein");
        return false;
    }
    Login login;
    login.salt.resize(kSaltBytes);
    // fillRange() writes whole 32-bit words, so kSaltBytes must stay a multiple of 4: 16 bytes are
    // 4 words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(login.salt.data()), kSaltBytes / 4);
    login.rounds = g_roundsForTests > 0 ? g_roundsForTests : kRounds;
    login.digest = digestOf(password, login.salt, login.rounds);
    // An existing login of the same centre is replaced, salt and count included.
    m_logins.insert(centre.trimmed(), login);
    return saveLogins(error);
}

void PortalStore::setRoundsForTests(int rounds)
{
    g_roundsForTests = rounds;
}

bool PortalStore::checkLogin(const QString& centre, const QString& password) const
{
    const auto it = m_logins.constFind(centre);
    // load() turns an incomplete entry into a login with 0 rounds or an empty salt. Such an entry
    // matches no password, and the digest is not computed for it.
    if (it == m_logins.constEnd() || it->rounds <= 0 || it->salt.isEmpty())
        return false;
    return sameBytes(digestOf(password, it->salt, it->rounds), it->digest);
}

QList<PortalMember> PortalStore::members(const QString& centre) const
{
    QList<PortalMember> result;
    for (const PortalMember& member : m_members) {
        if (member.centre == centre)
            result.append(member);
    }
    return result;
}

const PortalMember* PortalStore::member(const QString& centre, const QString& number) const
{
    // The cast only lets both lookups share one search; findMember() changes no member. The
    // pointer leads into m_members, so do not keep it across addMember() or load().
    return const_cast<PortalStore*>(this)->findMember(centre, number);
}

PortalMember* PortalStore::findMember(const QString& centre, const QString& number)
{
    // A member without "MGNr" has an empty number, so an empty search text would find it.
    if (number.isEmpty())
        return nullptr;
    for (PortalMember& member : m_members) {
        if ((centre.isEmpty() || member.centre == centre) && member.number() == number)
            return &member;
    }
    return nullptr;
}

QString PortalStore::addMember(const QString& centre, QMap<QString, QString> fields, QString* error)
{
    const QString number = QString::number(m_next++);
    // Overwrites any "MGNr" the caller passed, so the number comes from the counter alone.
    fields.insert(QStringLiteral("MGNr"), number);
    m_members.append(PortalMember{centre, fields});
    if (!saveMembers(error)) {
        // Member and counter go back together, so the next attempt gets the same number again.
        m_members.removeLast();
        --m_next;
        return QString();
    }
    return number;
}

bool PortalStore::updateMember(const QString& centre, const QString& number, const QMap<QString, QString>& fields,
                               QString* error)
{
    PortalMember* member = findMember(centre, number);
    if (!member) {
        *error = QStringLiteral("kein Mitglied mit der Nummer %1").arg(number);
        return false;
    }
    // The copy is needed because the fields are changed in place before the save can fail.
    const PortalMember before = *member;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // The number of a member stays fixed; fields that the caller does not name keep their
        // values.
        if (it.key() != QLatin1String("MGNr"))
            member->fields.insert(it.key(), it.value());
    }
    if (saveMembers(error))
        return true;
    *member = before;
    return false;
}

bool PortalStore::makeFolder(QString* error) const
{
    if (UserFile::makePrivateFolder(m_folder))
        return true;
    *error = QStringLiteral("%1 kann nicht angelegt werden").arg(m_folder);
    return false;
}

bool PortalStore::saveMembers(QString* error) const
{
    QJsonArray members;
    for (const PortalMember& member : m_members) {
        QJsonObject fields;
        for (auto it = member.fields.begin(); it != member.fields.end(); ++it)
            fields.insert(it.key(), it.value());
        members.append(QJsonObject{{QStringLiteral("centre"), member.centre}, {QStringLiteral("fields"), fields}});
    }
    const QJsonObject object{{QStringLiteral("next"), QString::number(m_next)}, {QStringLiteral("members"), members}};
    // The folder comes first, as it need not exist yet. If it cannot be made, the write is not
    // tried and the reason in error stays that of the folder.
    return makeFolder(error) && writeJson(QDir(m_folder).filePath(membersFile()), object, error);
}

bool PortalStore::saveLogins(QString* error) const
{
    QJsonObject logins;
    for (auto it = m_logins.begin(); it != m_logins.end(); ++it) {
        logins.insert(it.key(), QJsonObject{{QStringLiteral("salt"), QString::fromLatin1(it->salt.toHex())},
                                            {QStringLiteral("rounds"), it->rounds},
                                            {QStringLiteral("digest"), QString::fromLatin1(it->digest.toHex())}});
    }
    return makeFolder(error) && writeJson(QDir(m_folder).filePath(loginsFile()), logins, error);
}
