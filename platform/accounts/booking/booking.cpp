/*
 * Holds a bank booking as a value and turns lists of bookings into JSON and back. The fields live
 * in a reference-counted BookingData that copies of a booking share. Writing a list goes through
 * BookingJsonWriter; reading tries BookingJsonReader first and falls back to Qt's JSON document,
 * from which fromJsonObject checks each entry. BookingStringPool lets equal texts of many bookings
 * use one buffer.
 */
#include "accounts/booking/booking.h"

#include "accounts/booking/bookingjsonreader.h"
#include "accounts/booking/bookingjsonwriter.h"
#include "banking/bookingjson.h"
#include "core/text/checkedreader.h"
#include "core/text/datehelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSharedData>

#include <iterator>

namespace KVO {

// Default values mean "not given": a null date or time, empty texts, type 0, not assigned. A field
// added here also needs its place in the comparisons and in both directions of the JSON.
class BookingData : public QSharedData
{
public:
    QString id;
    QString accountId;
    QString source;
    QDate date;
    QTime time;
    EuroType amount;
    QStringList purpose;
    QString bookingText;
    QString iban;
    QString bic;
    QString person;
    QString categoryId;
    QString categoryName;
    int infoType = 0;
    QVector<BookingDocument> documents;
    bool assigned = false;
    QString datapath;
    QString field;
};

Booking::Booking() : d(new BookingData) {}

Booking::Booking(const QString& categoryId, const QString& categoryName) : d(new BookingData)
{
    d->categoryId = categoryId;
    d->categoryName = categoryName;
}

// Defaulted here and not in the class, because copying and releasing the shared record needs
// BookingData as a complete type.
Booking::Booking(const Booking& other) = default;
Booking& Booking::operator=(const Booking& other) = default;
Booking::~Booking() = default;

// The getters that return references point into the record behind d. Whoever needs a value beyond
// the next change or the end of the booking has to copy it.
const QString& Booking::getID() const { return d->id; }
const QString& Booking::getAccountID() const { return d->accountId; }
const QString& Booking::getSource() const { return d->source; }
const QDate& Booking::getDate() const { return d->date; }
const QTime& Booking::getTime() const { return d->time; }
const EuroType& Booking::getAmount() const { return d->amount; }
const QStringList& Booking::getPurpose() const { return d->purpose; }
const QString& Booking::getBookingText() const { return d->bookingText; }
const QString& Booking::getIBAN() const { return d->iban; }
const QString& Booking::getBIC() const { return d->bic; }
const QString& Booking::getPerson() const { return d->person; }
const QString& Booking::getCategory() const { return d->categoryId; }
const QString& Booking::getCategoryName() const { return d->categoryName; }
const QString& Booking::getDatapath() const { return d->datapath; }
const QString& Booking::getField() const { return d->field; }
bool Booking::isAssigned() const { return d->assigned; }
int Booking::getInfoBookingType() const { return d->infoType; }
const QVector<BookingDocument>& Booking::getDocuments() const { return d->documents; }

void Booking::setID(const QString& id) { d->id = id; }
void Booking::setAccountID(const QString& accountId) { d->accountId = accountId; }
void Booking::setSource(const QString& source) { d->source = source; }
void Booking::setDate(const QDate& date) { d->date = date; }
void Booking::setTime(const QTime& time) { d->time = time; }
void Booking::setAmount(const EuroType& amount) { d->amount = amount; }
void Booking::setPurpose(const QStringList& lines) { d->purpose = lines; }
void Booking::setBookingText(const QString& text) { d->bookingText = text; }
void Booking::setIBAN(const QString& iban) { d->iban = iban; }
void Booking::setBIC(const QString& bic) { d->bic = bic; }
void Booking::setPerson(const QString& person) { d->person = person; }
void Booking::setInfoBookingType(int type) { d->infoType = type; }
void Booking::setDocuments(const QVector<BookingDocument>& documents) { d->documents = documents; }
void Booking::setAssigned(bool assigned) { d->assigned = assigned; }

void Booking::setCategory(const QString& categoryId, const QString& categoryName)
{
    d->categoryId = categoryId;
    d->categoryName = categoryName;
}

// A field counts only together with a datapath: an empty datapath clears both, whatever field was
// passed. Records read from JSON do not pass through here and keep the two as they were written.
void Booking::setUsage(const QString& datapath, const QString& field)
{
    d->datapath = datapath;
    d->field = datapath.isEmpty() ? QString() : field;
}

void Booking::shareStrings(BookingStringPool& pool)
{
    // Reads first: a booking whose texts are shared already stays shared.
    const BookingData& held = *d;
    // The position in this table is the slot number in the pool, so each slot sees the texts of
    // one member only. That makes the pool's memory of the last text useful, as neighbouring
    // bookings often repeat an account or a category.
    static constexpr QString BookingData::*kMembers[] = {
        &BookingData::source,   &BookingData::accountId,  &BookingData::person,       &BookingData::iban,
        &BookingData::bic,      &BookingData::bookingText, &BookingData::categoryId, &BookingData::categoryName,
        &BookingData::datapath, &BookingData::field,
    };
    static_assert(std::size(kMembers) == BookingStringPool::kSlots, "one slot for each member shared");
    for (int slot = 0; slot < BookingStringPool::kSlots; ++slot) {
        QString BookingData::*member = kMembers[slot];
        const QString copy = pool.shared(held.*member, slot);
        // Equal content is not enough to skip the write; the test is whether both already use the
        // same buffer.
        if (!copy.isSharedWith(held.*member))
            (*d).*member = copy;
    }
}

// Returns the pool's copy of an equal text. The first text of a given content becomes that copy
// itself: inserting it shares its buffer, and later equal texts get this buffer back.
QString BookingStringPool::shared(const QString& text)
{
    if (text.isEmpty())
        return text;
    const auto found = m_strings.constFind(text);
    if (found != m_strings.cend())
        return *found;
    m_strings.insert(text);
    return text;
}

// Spares the hash lookup while a slot repeats its last text. For "A", "A", "B" in separate buffers
// the set is searched twice: the second "A" equals last.given and gets last.shared at once.
QString BookingStringPool::shared(const QString& text, int slot)
{
    // The slot is used as an index without a check; it has to lie from 0 to kSlots - 1.
    Last& last = m_last[size_t(slot)];
    if (text.isEmpty() || text.isSharedWith(last.shared))
        return text;
    // The cheap comparison of buffers comes first, that of the characters only if it fails. As
    // last.given is a copy, it keeps its buffer alive, and the address cannot meanwhile belong to
    // another text.
    if (!text.isSharedWith(last.given) && text != last.given) {
        last.shared = shared(text);
        last.given = text;
    }
    return last.shared;
}

// Identity is source and id together; the same id from two sources means two bookings, and changed
// contents do not matter.
bool Booking::isSameBooking(const Booking& other) const
{
    return d->source == other.d->source && d->id == other.d->id;
}

// Leaves out assigned, datapath and field, the record of how a booking is used, so a booking
// fetched again compares equal to one already used. operator== adds these three.
bool Booking::hasSameServiceData(const Booking& other) const
{
    const BookingData& a = *d;
    const BookingData& b = *other.d;
    return a.id == b.id && a.accountId == b.accountId && a.source == b.source && a.date == b.date
        && a.time == b.time && a.amount == b.amount && a.purpose == b.purpose && a.bookingText == b.bookingText
        && a.iban == b.iban && a.bic == b.bic && a.person == b.person && a.categoryId == b.categoryId
        && a.categoryName == b.categoryName && a.infoType == b.infoType && a.documents == b.documents;
}

bool Booking::operator==(const Booking& other) const
{
    // Two copies that still share a record are equal without looking at the fields.
    return d == other.d
        || (hasSameServiceData(other) && d->assigned == other.d->assigned && d->datapath == other.d->datapath
            && d->field == other.d->field);
}

QJsonObject Booking::toJsonObject() const
{
    QJsonArray documents;
    for (const BookingDocument& document : d->documents)
        documents.append(QJsonObject{{BookingJson::id(), document.getDocumentId()},
                                     {BookingJson::title(), document.getFileTitle()}});
    // Every key is written, also for empty values. A missing date or time becomes an empty text,
    // which fromJsonObject reads back as not given. The amount travels as text and so does not
    // pass through a JSON number's floating point.
    return QJsonObject{
        {BookingJson::id(), d->id},
        {BookingJson::source(), d->source},
        {BookingJson::accountId(), d->accountId},
        {BookingJson::date(), d->date.toString(QLatin1String(BookingJson::kDateFormat))},
        {BookingJson::time(), d->time.isValid() ? d->time.toString(QLatin1String(BookingJson::kTimeFormat)) : QString()},
        {BookingJson::amount(), d->amount.getText(2, EuroType::Plain)},
        {BookingJson::purpose(), QJsonArray::fromStringList(d->purpose)},
        {BookingJson::bookingText(), d->bookingText},
        {BookingJson::person(), d->person},
        {BookingJson::iban(), d->iban},
        {BookingJson::bic(), d->bic},
        {BookingJson::categoryId(), d->categoryId},
        {BookingJson::categoryName(), d->categoryName},
        {BookingJson::infoType(), d->infoType},
        {BookingJson::documents(), documents},
        {BookingJson::assigned(), d->assigned},
        {BookingJson::datapath(), d->datapath},
        {BookingJson::field(), d->field},
    };
}

namespace {

// Always returns false, so that a caller can report and leave in one statement; error may be null.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// A text value; a missing key is an empty text, any other kind does not fit.
bool readText(const QJsonObject& object, QLatin1String key, QString& out)
{
    const QJsonValue value = object.value(key);
    // A JSON null counts as missing. The text is cleared, so out holds no earlier value.
    if (value.isUndefined() || value.isNull()) {
        out.clear();
        return true;
    }
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

bool Booking::fromJsonObject(const QJsonObject& object, Booking& booking, QString* error)
{
    // Everything is read into a local booking and assigned at the very end; on failure the
    // caller's booking stays as it was.
    Booking read;
    BookingData& r = *read.d;
    QString date;
    QString time;
    QString amount;
    if (!readText(object, BookingJson::id(), r.id) || !readText(object, BookingJson::source(), r.source)
        || !readText(object, BookingJson::accountId(), r.accountId) || !readText(object, BookingJson::date(), date)
        || !readText(object, BookingJson::time(), time) || !readText(object, BookingJson::amount(), amount)
        || !readText(object, BookingJson::bookingText(), r.bookingText)
        || !readText(object, BookingJson::person(), r.person) || !readText(object, BookingJson::iban(), r.iban)
        || !readText(object, BookingJson::bic(), r.bic) || !readText(object, BookingJson::categoryId(), r.categoryId)
        || !readText(object, BookingJson::categoryName(), r.categoryName)
        || !readText(object, BookingJson::datapath(), r.datapath) || !readText(object, BookingJson::field(), r.field))
        return fail(error, QStringLiteral("Buchung mit einem Wert, der kein Text ist"));
    // Checked before the rest, as the messages below name the booking by its id.
    if (r.id.isEmpty() || r.source.isEmpty())
        return fail(error, QStringLiteral("Buchung ohne Kennung oder Quelle"));
    // An empty date leaves the null date, while a text that does not parse refuses the whole
    // booking. The time follows the same rule.
    if (!date.isEmpty()) {
        r.date = DateHelper::dateFromNumericForm(date, QLatin1String(BookingJson::kDateFormat));
        if (!r.date.isValid())
            return fail(error, QStringLiteral("Buchung %1: kein Datum").arg(r.id));
    }
    if (!time.isEmpty()) {
        r.time = DateHelper::timeFromNumericForm(time, QLatin1String(BookingJson::kTimeFormat));
        if (!r.time.isValid())
            return fail(error, QStringLiteral("Buchung %1: keine Uhrzeit").arg(r.id));
    }
    // An empty amount is accepted and leaves the default EuroType; only a text that is there has
    // to parse.
    bool amountOk = amount.isEmpty();
    if (!amountOk)
        r.amount = EuroType::fromPlainText(amount, &amountOk);
    if (!amountOk)
        return fail(error, QStringLiteral("Buchung %1: kein Betrag").arg(r.id));

    const QJsonValue purpose = object.value(BookingJson::purpose());
    // The key may be missing, and toArray then gives an empty list. A JSON null is refused here,
    // other than with the text values.
    if (!purpose.isUndefined() && !purpose.isArray())
        return fail(error, QStringLiteral("Buchung %1: Verwendungszweck ist keine Liste").arg(r.id));
    for (const QJsonValue& line : purpose.toArray()) {
        if (!line.isString())
            return fail(error, QStringLiteral("Buchung %1: Verwendungszweck ist keine Liste").arg(r.id));
        r.purpose.append(line.toString());
    }
    const QJsonValue documents = object.value(BookingJson::documents());
    if (!documents.isUndefined() && !documents.isArray())
        return fail(error, QStringLiteral("Buchung %1: Dokumente sind keine Liste").arg(r.id));
    for (const QJsonValue& entry : documents.toArray()) {
        QString documentId;
        QString title;
        // A document needs its id; a missing title is read as an empty one.
        if (!entry.isObject() || !readText(entry.toObject(), BookingJson::id(), documentId)
            || !readText(entry.toObject(), BookingJson::title(), title) || documentId.isEmpty())
            return fail(error, QStringLiteral("Buchung %1: Dokument ohne Kennung").arg(r.id));
        r.documents.append(BookingDocument(documentId, title));
    }
    const QJsonValue infoType = object.value(BookingJson::infoType());
    const QJsonValue assigned = object.value(BookingJson::assigned());
    if ((!infoType.isUndefined() && !infoType.isDouble()) || (!assigned.isUndefined() && !assigned.isBool()))
        return fail(error, QStringLiteral("Buchung %1: Art oder Verwendung unlesbar").arg(r.id));
    // toInt gives 0 for a missing key and also for a number with a fraction, so 1.5 is read as
    // type 0.
    r.infoType = infoType.toInt();
    r.assigned = assigned.toBool();
    booking = read;
    return true;
}

QString Booking::toJSON(const QList<Booking>& bookings)
{
    QByteArray json;
    json.append('[');
    for (const Booking& booking : bookings) {
        // More than the opening bracket means a booking stands before this one. An empty list
        // gives "[]".
        if (json.size() > 1)
            json.append(',');
        BookingJsonWriter::append(booking, json);
    }
    json.append(']');
    return QString::fromUtf8(json);
}

bool Booking::fromJSON(const QString& text, QList<Booking>& bookings, QString* error)
{
    const QByteArray utf8 = text.toUtf8();
    // False from the quick reader is not yet an error: the slower reading below decides and
    // supplies the message. A text over the limit skips the quick reader, and readJson gets the
    // same limit.
    if (utf8.size() <= BookingJson::kMaxJsonBytes && BookingJsonReader::readCommonList(utf8, bookings))
        return true;
    QJsonParseError parseError;
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(utf8, BookingJson::kMaxJsonBytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return fail(error, QStringLiteral("Buchungsliste unlesbar"));
    // Collected apart, so that one bad entry leaves the caller's list untouched by this loop; a
    // full success replaces that list and does not append to it.
    QList<Booking> read;
    for (const QJsonValue& value : document.array()) {
        Booking booking;
        // For an object, fromJsonObject has already set the message, which must not be
        // overwritten. An entry of another kind did not get that far and needs its own.
        if (!value.isObject() || !fromJsonObject(value.toObject(), booking, error))
            return value.isObject() ? false : fail(error, QStringLiteral("Eintrag der Buchungsliste ist keine Buchung"));
        read.append(booking);
    }
    bookings = read;
    return true;
}

// The names are registered with their namespace, as Qt looks up the argument types of queued,
// string-based connections by the name written in the signature. It has to run before such a
// connection is used.
void registerBookingMetaTypes()
{
    qRegisterMetaType<EuroType>("EuroType");
    qRegisterMetaType<BookingDocument>("KVO::BookingDocument");
    qRegisterMetaType<Booking>("KVO::Booking");
    qRegisterMetaType<QVector<BookingDocument>>("QVector<KVO::BookingDocument>");
}

} // namespace KVO
