/*
 * Registers persons for the retrieval service and unlocks them, with JSON files as the only link
 * between the steps. registerPersons makes one key for the call and a code and a salt for each
 * person; the registration gets the salted hash, the letter the code itself. unlock reads the
 * registration afresh, hashes the entered code with the stored salt and, on a match, writes the
 * file back with the person's flag set. Nothing is kept in memory between calls but the folder, so
 * a change to a JSON name must be made in the writing and the reading method alike.
 */
#include "elster/taxoffice/taxofficeretrievalservice.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/text/checkedreader.h"
#include "interview/fieldcheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QString kRegistrationFormat = QStringLiteral("fenu-abrufservice");
const QString kLetterFormat = QStringLiteral("fenu-freischaltbrief");
// 32 characters, without I, O, 0 and 1. Twelve drawn from them give 32^12 = 2^60 possible codes.
const QString kCodeAlphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
constexpr int kCodeLength = 12;
constexpr qint64 kMaxFileBytes = 64 * 1024;

// Two digits come from each byte: 8 bytes give the 16 digits of a key, 16 bytes a salt of 32. The
// capitals matter, since isKey accepts only A to F in upper case.
QString randomHex(int bytes)
{
    QByteArray random(bytes, '\0');
    for (char& byte : random)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(random.toHex()).toUpper();
}

QString newCode()
{
    QString code;
    for (int i = 0; i < kCodeLength; ++i) {
        // A hyphen goes before the characters at index 4 and 8, which gives XXXX-XXXX-XXXX. The
        // index counts drawn characters, not the length of the text.
        if (i > 0 && i % 4 == 0)
            code += QLatin1Char('-');
        code += kCodeAlphabet.at(int(QRandomGenerator::system()->bounded(kCodeAlphabet.size())));
    }
    return code;
}

// The code is normalized here, so registration and unlocking hash the same text: "abcd-efgh-jkmn"
// and "ABCDEFGHJKMN" give one hash. The salt goes in as its hex text, not as the bytes behind it,
// so it must be stored exactly as it was hashed.
QString codeHash(const QString& salt, const QString& code)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + TaxOfficeRetrievalService::normalizedCode(code)).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex());
}

// Compares in a time that does not depend on where the texts differ.
bool sameText(const QString& a, const QString& b)
{
    // The early return tells nothing about the code, because a hex SHA-256 has 64 characters
    // whatever was entered.
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of every pair of characters; it stays 0 only if all pairs are
    // equal. Leaving the loop at the first difference would make the time depend on its place.
    ushort difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= a.at(i).unicode() ^ b.at(i).unicode();
    return difference == 0;
}

// A file that is not read as a regular one gives an empty object. Callers need no error path of
// their own for it, as their test of "format" then fails.
QJsonObject readObject(const QString& path)
{
    const auto content = KvoPlatformApi::UserFile::read(path, kMaxFileBytes);
    if (content.state != KvoPlatformApi::UserFile::State::Regular)
        return QJsonObject();
    return KvoPlatformApi::CheckedReader::readJson(content.bytes, kMaxFileBytes).object();
}

bool writeObject(const QString& path, const QJsonObject& object)
{
    return KvoPlatformApi::UserFile::write(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

} // namespace

// The form also keeps path separators and dots out of a key, which matters because the key becomes
// part of a file name.
bool TaxOfficeRetrievalService::isKey(const QString& key)
{
    static const QRegularExpression form(QStringLiteral("^AST-[0-9A-F]{16}$"));
    return form.match(key).hasMatch();
}

QString TaxOfficeRetrievalService::normalizedCode(const QString& code)
{
    static const QRegularExpression ignored(QStringLiteral("[\\s-]"));
    return QString(code).remove(ignored).toUpper();
}

// The key goes into the path unchanged. A key from outside must pass isKey first, as unlock sees
// to; registerPersons brings one it has just made.
QString TaxOfficeRetrievalService::registrationPath(const QString& key) const
{
    return QDir(m_folder.path(TaxOfficeFolder::Registrations)).filePath(key + QStringLiteral(".json"));
}

QString TaxOfficeRetrievalService::registerPersons(const QString& account, const QList<Person>& persons,
                                                   QString* problem) const
{
    if (persons.isEmpty() || persons.size() > 2) {
        *problem = QStringLiteral("Es können eine oder zwei Personen angemeldet werden.");
        return QString();
    }
    // All numbers are checked before anything is written, so a bad second person does not leave
    // the first one registered.
    for (const Person& person : persons) {
        if (!FieldCheck::isValidIdNr(person.idnr)) {
            *problem = QStringLiteral("Die Identifikationsnummer %1 ist nicht gültig.").arg(person.idnr);
            return QString();
        }
    }
    if (!m_folder.prepare(problem))
        return QString();
    const QString key = QStringLiteral("AST-") + randomHex(8);
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    QJsonArray registered;
    QList<QJsonObject> letters;
    for (const Person& person : persons) {
        const QString code = newCode();
        // Each person gets a salt of their own, so even equal codes would be stored as different
        // hashes.
        const QString salt = randomHex(16);
        registered.append(QJsonObject{{QStringLiteral("idnr"), person.idnr},
                                      {QStringLiteral("name"), person.name},
                                      {QStringLiteral("salt"), salt},
                                      {QStringLiteral("codeHash"), codeHash(salt, code)},
                                      {QStringLiteral("unlocked"), false}});
        letters.append(QJsonObject{{QStringLiteral("format"), kLetterFormat},
                                   {QStringLiteral("version"), 1},
                                   {QStringLiteral("key"), key},
                                   {QStringLiteral("idnr"), person.idnr},
                                   {QStringLiteral("name"), person.name},
                                   {QStringLiteral("date"), today},
                                   {QStringLiteral("code"), code}});
    }
    const QJsonObject registration{{QStringLiteral("format"), kRegistrationFormat},
                                   {QStringLiteral("version"), 1},
                                   {QStringLiteral("key"), key},
                                   {QStringLiteral("account"), account},
                                   {QStringLiteral("registered"), today},
                                   {QStringLiteral("persons"), registered}};
    // The registration is written before the letters: if this fails, no letter has gone out for a
    // key the office does not know.
    if (!writeObject(registrationPath(key), registration)) {
        *problem = QStringLiteral("Die Anmeldung konnte beim Finanzamt nicht gespeichert werden.");
        return QString();
    }
    for (const QJsonObject& letter : letters) {
        const QString stem = key + QLatin1Char('-') + letter.value(QStringLiteral("idnr")).toString();
        if (m_folder.putFile(TaxOfficeFolder::UnlockLetters, stem, QStringLiteral(".json"),
                             QJsonDocument(letter).toJson(QJsonDocument::Indented), problem)
                .isEmpty()) {
            // Takes the registration back, since a person without a letter would have no code to
            // unlock it with.
            QFile::remove(registrationPath(key));
            return QString();
        }
    }
    return key;
}

TaxOfficeRetrievalService::Unlock TaxOfficeRetrievalService::unlock(const QString& key, const QString& idnr,
                                                                    const QString& code, QString* problem) const
{
    // The form is tested before the key is made into a path. A malformed key yields the empty
    // object and so the same refusal as a key without a file.
    QJsonObject registration = isKey(key) ? readObject(registrationPath(key)) : QJsonObject();
    // The key inside the file must match too, so a registration copied under another name does not
    // count for that name.
    if (registration.value(QStringLiteral("format")).toString() != kRegistrationFormat
        || registration.value(QStringLiteral("key")).toString() != key) {
        *problem = QStringLiteral("Die Anmeldung zum Abrufservice ist beim Finanzamt nicht bekannt.");
        return Unlock::UnknownRegistration;
    }
    QJsonArray persons = registration.value(QStringLiteral("persons")).toArray();
    for (int i = 0; i < persons.size(); ++i) {
        QJsonObject person = persons.at(i).toObject();
        if (person.value(QStringLiteral("idnr")).toString() != idnr)
            continue;
        // A wrong code returns before any change, so the stored registration stays as it was.
        if (!sameText(codeHash(person.value(QStringLiteral("salt")).toString(), code),
                      person.value(QStringLiteral("codeHash")).toString())) {
            *problem = QStringLiteral("Der Freischaltcode stimmt nicht.");
            return Unlock::WrongCode;
        }
        person.insert(QStringLiteral("unlocked"), true);
        // Qt's JSON values are copies: the changed person must be put back into the array and the
        // array into the registration, or the file would be written without the flag.
        persons.replace(i, person);
        registration.insert(QStringLiteral("persons"), persons);
        if (!writeObject(registrationPath(key), registration)) {
            *problem = QStringLiteral("Die Freischaltung konnte beim Finanzamt nicht gespeichert werden.");
            return Unlock::Failed;
        }
        // Unlocking again with the right code ends here as well; it only writes the same flag once
        // more.
        return Unlock::Unlocked;
    }
    *problem = QStringLiteral("Die Person ist für diese Anmeldung nicht beim Finanzamt angemeldet.");
    // A person not in the registration gives the same result as an unknown key; only the text
    // tells them apart.
    return Unlock::UnknownRegistration;
}

QList<TaxOfficeRetrievalService::Letter> TaxOfficeRetrievalService::letters() const
{
    QList<Letter> found;
    const QDir dir(m_folder.path(TaxOfficeFolder::UnlockLetters));
    // Names begin with the key and go on with the identification number, so sorting by name keeps
    // the letters of one registration together.
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const QJsonObject object = readObject(dir.filePath(name));
        if (object.value(QStringLiteral("format")).toString() != kLetterFormat) {
            vn_logWarning(QStringLiteral("Abrufservice: %1 ist kein Freischaltbrief").arg(name));
            continue;
        }
        // A date that cannot be parsed becomes an invalid QDate; the letter is still listed.
        found.append({name, object.value(QStringLiteral("key")).toString(),
                      object.value(QStringLiteral("idnr")).toString(), object.value(QStringLiteral("name")).toString(),
                      QDate::fromString(object.value(QStringLiteral("date")).toString(), Qt::ISODate),
                      object.value(QStringLiteral("code")).toString()});
    }
    return found;
}
