/*
 * Holds the data of a bank account in shared form, keeps lists of accounts without duplicates, and
 * turns both into JSON and back. A list text goes through fromJSON, which parses it, to
 * fromJsonArray, which reads each entry with BookingAccount::fromJsonObject and adds it with
 * appendAccount. That method checks validity and uniqueness, so the searches need not deal with
 * invalid or repeated accounts. Reading fills a fresh object first and assigns it only once
 * everything has been accepted.
 */
#include "accounts/booking/bookingaccount.h"

#include "banking/bookingjson.h"
#include "core/text/checkedreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSharedData>

namespace KVO {

// The block that copies of an account share; QSharedData supplies the reference count. A new block
// has empty texts, so its account is invalid until id and source are set.
class BookingAccountData : public QSharedData
{
public:
    QString id;
    QString source;
    QString name;
    QString bank;
    QString number;
    QString iban;
    QString bic;
    QString holder;
    // Matches fromJsonObject, which also takes an account without this key as active.
    bool active = true;
};

BookingAccount::BookingAccount() : d(new BookingAccountData) {}
// Copying, assigning and destroying are defined here because the shared pointer needs the complete
// BookingAccountData to count or delete the block, and the header only declares that class.
BookingAccount::BookingAccount(const BookingAccount& other) = default;
BookingAccount& BookingAccount::operator=(const BookingAccount& other) = default;
BookingAccount::~BookingAccount() = default;

bool BookingAccount::isValid() const { return !d->id.isEmpty() && !d->source.isEmpty(); }
// The getters return references into the block: use them before the account is changed or
// destroyed, or copy the text.
const QString& BookingAccount::getAccountID() const { return d->id; }
const QString& BookingAccount::getSource() const { return d->source; }
const QString& BookingAccount::getAccountName() const { return d->name; }
const QString& BookingAccount::getBank() const { return d->bank; }
const QString& BookingAccount::getKonto() const { return d->number; }
const QString& BookingAccount::getIBAN() const { return d->iban; }
const QString& BookingAccount::getBIC() const { return d->bic; }
const QString& BookingAccount::getHolder() const { return d->holder; }
bool BookingAccount::isActive() const { return d->active; }

// In the setters d is not const, so access through it detaches first: an account that shares its
// block gets a copy of its own, and the other accounts keep their values.
void BookingAccount::setAccountID(const QString& id) { d->id = id; }
void BookingAccount::setSource(const QString& source) { d->source = source; }
void BookingAccount::setAccountName(const QString& name) { d->name = name; }
void BookingAccount::setBank(const QString& bank) { d->bank = bank; }
void BookingAccount::setKonto(const QString& number) { d->number = number; }
void BookingAccount::setIBAN(const QString& iban) { d->iban = iban; }
void BookingAccount::setBIC(const QString& bic) { d->bic = bic; }
void BookingAccount::setHolder(const QString& holder) { d->holder = holder; }
void BookingAccount::setActive(bool active) { d->active = active; }

// Compares all fields, whereas a list tells accounts apart by id and source alone.
bool BookingAccount::operator==(const BookingAccount& other) const
{
    const BookingAccountData& a = *d;
    const BookingAccountData& b = *other.d;
    return a.id == b.id && a.source == b.source && a.name == b.name && a.bank == b.bank && a.number == b.number
        && a.iban == b.iban && a.bic == b.bic && a.holder == b.holder && a.active == b.active;
}

QJsonObject BookingAccount::toJsonObject() const
{
    return QJsonObject{{BookingJson::id(), d->id},         {BookingJson::source(), d->source},
                       {BookingJson::name(), d->name},     {BookingJson::bank(), d->bank},
                       {BookingJson::bic(), d->bic},       {BookingJson::iban(), d->iban},
                       {BookingJson::number(), d->number}, {BookingJson::holder(), d->holder},
                       {BookingJson::active(), d->active}};
}

// On false the caller's account is unchanged, since it is assigned only at the end.
bool BookingAccount::fromJsonObject(const QJsonObject& object, BookingAccount& account, QString* error)
{
    BookingAccount read;
    // r points into the block while read is its sole owner. After the assignment to account the
    // block is shared, so a later write through r would change both.
    BookingAccountData& r = *read.d;
    const std::pair<QLatin1String, QString*> texts[] = {
        {BookingJson::id(), &r.id},     {BookingJson::source(), &r.source}, {BookingJson::name(), &r.name},
        {BookingJson::bank(), &r.bank}, {BookingJson::bic(), &r.bic},       {BookingJson::iban(), &r.iban},
        {BookingJson::number(), &r.number}, {BookingJson::holder(), &r.holder}};
    for (const auto& [key, target] : texts) {
        const QJsonValue value = object.value(key);
        // A missing key is accepted and leaves an empty text. A JSON null counts as present but
        // not as a string, so it is refused, as is an account number written as 12345 without
        // quotes.
        if (!value.isUndefined() && !value.isString()) {
            if (error)
                *error = QStringLiteral("Konto mit einem Wert, der kein Text ist");
            return false;
        }
        *target = value.toString();
    }
    const QJsonValue active = object.value(BookingJson::active());
    // Validity can be checked only here, after the loop has filled id and source.
    if ((!active.isUndefined() && !active.isBool()) || !read.isValid()) {
        if (error)
            *error = QStringLiteral("Konto ohne Kennung oder Quelle");
        return false;
    }
    r.active = active.toBool(true);
    account = read;
    return true;
}

bool BookingAccounts::appendAccount(const BookingAccount& account)
{
    // The validity check comes first, so an account without id or source never enters the list.
    if (!account.isValid() || containsAccount(account))
        return false;
    m_accounts.append(account);
    return true;
}

bool BookingAccounts::containsAccount(const BookingAccount& account) const
{
    for (const BookingAccount& held : m_accounts) {
        if (held.getAccountID() == account.getAccountID() && held.getSource() == account.getSource())
            return true;
    }
    return false;
}

// Two sources may use the same id; the one added first then wins.
BookingAccount BookingAccounts::accountByAccountId(const QString& accountId) const
{
    for (const BookingAccount& held : m_accounts) {
        if (held.getAccountID() == accountId)
            return held;
    }
    return BookingAccount();
}

QVector<BookingAccount> BookingAccounts::getAccountsForSource(const QString& source, bool onlyActive) const
{
    QVector<BookingAccount> found;
    for (const BookingAccount& held : m_accounts) {
        if (held.getSource() == source && (!onlyActive || held.isActive()))
            found.append(held);
    }
    return found;
}

QVector<BookingAccount> BookingAccounts::getAllAccounts(bool onlyActive) const
{
    QVector<BookingAccount> found;
    for (const BookingAccount& held : m_accounts) {
        if (!onlyActive || held.isActive())
            found.append(held);
    }
    return found;
}

QString BookingAccounts::toJSON() const
{
    QJsonArray array;
    for (const BookingAccount& account : m_accounts)
        array.append(account.toJsonObject());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The old list is gone even when reading fails; a text of blanks alone counts as an empty list,
// not as an error.
bool BookingAccounts::fromJSON(const QString& text, QString& error, const QString& source)
{
    m_accounts.clear();
    error.clear();
    if (text.trimmed().isEmpty())
        return true;
    QJsonParseError parseError;
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(text.toUtf8(), BookingJson::kMaxJsonBytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        error = QStringLiteral("Kontenliste unlesbar");
        return false;
    }
    return fromJsonArray(document.array(), error, source);
}

bool BookingAccounts::fromJsonArray(const QJsonArray& array, QString& error, const QString& source)
{
    m_accounts.clear();
    // Cleared here as well, since this method is also called directly and tests error for
    // emptiness below.
    error.clear();
    BookingAccounts read;
    for (const QJsonValue& value : array) {
        BookingAccount account;
        if (!value.isObject() || !BookingAccount::fromJsonObject(value.toObject(), account, &error)) {
            // fromJsonObject gives its own reason; an entry that is no object never reaches it and
            // gets this general one.
            if (error.isEmpty())
                error = QStringLiteral("Eintrag der Kontenliste ist kein Konto");
            return false;
        }
        // The filter comes after parsing, so a malformed entry of another source still fails the
        // whole list. A repeated account is dropped without an error and the first one stays.
        if (source.isEmpty() || account.getSource() == source)
            read.appendAccount(account);
    }
    *this = read;
    return true;
}

} // namespace KVO
