/*
 * Writes a booking as compact JSON straight into a QByteArray. The steps of append() depend on one
 * another: room() adds up an upper bound, the array grows to it, write() fills it through a Writer
 * that checks no bounds, and the array is cut to what was written. If write() gives nullptr, the
 * partial bytes are dropped and Qt's writer makes the object. A field added to write() must also
 * be covered by room() and stand in its sorted place.
 */
#include "accounts/booking/bookingjsonwriter.h"

#include "accounts/booking/booking.h"

#include <QJsonDocument>

#include <cstring>
#include <limits>

namespace KVO {

namespace {

// Room a booking needs besides its texts: keys, punctuation, date, time,
// amount, info type and flag.
constexpr int kFixedRoom = 512;
// Room a purpose line or a document needs besides its texts.
constexpr int kEntryRoom = 32;
// A UTF-16 unit is at most six bytes of JSON ("\u001f").
constexpr int kUnitRoom = 6;
// Room well within what a QByteArray holds; beyond it Qt's writer decides.
constexpr qint64 kMostRoom = std::numeric_limits<int>::max() / 2;
// Info types written here; others are left to Qt's number format.
constexpr int kSmallNumber = 10000;

char hexDigit(unsigned value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

// Moves a bare pointer forward and knows no end, so the memory must already have the size room()
// gave. After a step returns false the output is incomplete and must be thrown away.
class Writer
{
public:
    explicit Writer(char* at) : m_at(at) {}

    char* end() const { return m_at; }

    void raw(const char* text, size_t size)
    {
        std::memcpy(m_at, text, size);
        m_at += size;
    }

    template <size_t N>
    void literal(const char (&text)[N])
    {
        // N counts the closing zero of the literal, which must not get into the JSON.
        raw(text, N - 1);
    }

    void put(char c) { *m_at++ = c; }

    // Two digits, leading zero.
    void twoDigits(int value)
    {
        // Right for 0 to 99 only: 7 gives 07.
        put(char('0' + value / 10));
        put(char('0' + value % 10));
    }

    void digits(quint64 value)
    {
        // The largest quint64 has 20 digits. The lowest digit comes out first, so 1234 is kept as
        // 4321 and copied backwards; the do loop makes 0 give one digit.
        char reversed[20];
        int count = 0;
        do {
            reversed[count++] = char('0' + value % 10);
            value /= 10;
        } while (value);
        while (count)
            put(reversed[--count]);
    }

    // A JSON string escaped as Qt's writer does: the control characters,
    // '"' and '\' escaped, everything else as UTF-8 ('/' and DEL too).
    // False at a surrogate without its partner, which Qt escapes.
    bool text(const QString& value)
    {
        put('"');
        const auto* unit = reinterpret_cast<const ushort*>(value.constData());
        const ushort* const end = unit + value.size();
        while (unit != end) {
            const unsigned u = *unit++;
            if (u < 0x80) {
                if (u >= 0x20 && u != '"' && u != '\\') {
                    put(char(u));
                    continue;
                }
                put('\\');
                switch (u) {
                case '"': put('"'); break;
                case '\\': put('\\'); break;
                case '\b': put('b'); break;
                case '\f': put('f'); break;
                case '\n': put('n'); break;
                case '\r': put('r'); break;
                case '\t': put('t'); break;
                default:
                    literal("u00");
                    put(hexDigit(u >> 4));
                    put(hexDigit(u & 0xf));
                }
            } else if (u < 0x800) {
                // The upper five bits go into the lead byte, the lower six into the next: 0xE9
                // becomes C3 A9.
                put(char(0xc0 | (u >> 6)));
                put(char(0x80 | (u & 0x3f)));
            } else if (!QChar::isSurrogate(u)) {
                put(char(0xe0 | (u >> 12)));
                put(char(0x80 | ((u >> 6) & 0x3f)));
                put(char(0x80 | (u & 0x3f)));
            } else {
                // The test for end must come before *unit is read, as a high surrogate may be the
                // last unit.
                if (!QChar::isHighSurrogate(u) || unit == end || !QChar::isLowSurrogate(*unit))
                    return false;
                const uint code = QChar::surrogateToUcs4(ushort(u), *unit++);
                put(char(0xf0 | (code >> 18)));
                put(char(0x80 | ((code >> 12) & 0x3f)));
                put(char(0x80 | ((code >> 6) & 0x3f)));
                put(char(0x80 | (code & 0x3f)));
            }
        }
        put('"');
        return true;
    }

    // "yyyy-MM-dd", "" for no date; false for a year Qt writes otherwise.
    bool date(const QDate& date)
    {
        put('"');
        if (date.isValid()) {
            int year = 0;
            int month = 0;
            int day = 0;
            date.getDate(&year, &month, &day);
            // The two calls below need a year of four digits: 2024 goes out as 20 and 24. The
            // quote already written is dropped by append() with the rest.
            if (year < 1000 || year > 9999)
                return false;
            twoDigits(year / 100);
            twoDigits(year % 100);
            put('-');
            twoDigits(month);
            put('-');
            twoDigits(day);
        }
        put('"');
        return true;
    }

    // "HH:mm:ss", "" for no time.
    void time(const QTime& time)
    {
        put('"');
        if (time.isValid()) {
            twoDigits(time.hour());
            put(':');
            twoDigits(time.minute());
            put(':');
            twoDigits(time.second());
        }
        put('"');
    }

    // The plain form "-1234.56", "" for no amount.
    bool amount(const EuroType& amount)
    {
        put('"');
        if (!amount.isNull()) {
            const qint64 cents = amount.cents();
            // The lowest qint64 has no positive counterpart, so negating it below would overflow.
            if (cents == std::numeric_limits<qint64>::min())
                return false;
            if (cents < 0)
                put('-');
            // The sign is written apart because the whole euros can lose it: -5 cents split into 0
            // and 5 and must give -0.05.
            const quint64 magnitude = quint64(cents < 0 ? -cents : cents);
            digits(magnitude / 100);
            put('.');
            twoDigits(int(magnitude % 100));
        }
        put('"');
        return true;
    }

private:
    char* m_at;
};

qint64 room(const Booking& booking)
{
    // Counts each unit at its worst case of six bytes, whatever it holds. A booking with 100 units
    // in all and two purpose lines gets 512 + 64 + 600 = 1176 bytes.
    qint64 units = booking.getID().size() + booking.getSource().size() + booking.getAccountID().size()
        + booking.getBookingText().size() + booking.getPerson().size() + booking.getIBAN().size()
        + booking.getBIC().size() + booking.getCategory().size() + booking.getCategoryName().size()
        + booking.getDatapath().size() + booking.getField().size();
    for (const QString& line : booking.getPurpose())
        units += line.size();
    for (const BookingDocument& document : booking.getDocuments())
        units += document.getDocumentId().size() + document.getFileTitle().size();
    return kFixedRoom + kEntryRoom * qint64(booking.getPurpose().size() + booking.getDocuments().size())
        + kUnitRoom * units;
}

// The booking's object from at on; nullptr where Qt's writer must write it.
char* write(const Booking& booking, char* at)
{
    const int infoType = booking.getInfoBookingType();
    // Tested before the first byte is written: 9999 and -9999 pass, 10000 does not.
    if (infoType <= -kSmallNumber || infoType >= kSmallNumber)
        return nullptr;
    Writer out(at);
    out.literal("{\"accountId\":");
    // Once ok is false the && skips the later texts, while the fixed parts still go out. They stay
    // within the counted room, and the nullptr at the end discards them all.
    bool ok = out.text(booking.getAccountID());
    out.literal(",\"amount\":");
    ok = ok && out.amount(booking.getAmount());
    out.literal(",\"assigned\":");
    if (booking.isAssigned())
        out.literal("true");
    else
        out.literal("false");
    out.literal(",\"bic\":");
    ok = ok && out.text(booking.getBIC());
    out.literal(",\"bookingText\":");
    ok = ok && out.text(booking.getBookingText());
    out.literal(",\"categoryId\":");
    ok = ok && out.text(booking.getCategory());
    out.literal(",\"categoryName\":");
    ok = ok && out.text(booking.getCategoryName());
    out.literal(",\"datapath\":");
    ok = ok && out.text(booking.getDatapath());
    out.literal(",\"date\":");
    ok = ok && out.date(booking.getDate());
    out.literal(",\"documents\":[");
    bool first = true;
    for (const BookingDocument& document : booking.getDocuments()) {
        if (!first)
            out.put(',');
        first = false;
        out.literal("{\"id\":");
        ok = ok && out.text(document.getDocumentId());
        out.literal(",\"title\":");
        ok = ok && out.text(document.getFileTitle());
        out.put('}');
    }
    out.literal("],\"field\":");
    ok = ok && out.text(booking.getField());
    out.literal(",\"iban\":");
    ok = ok && out.text(booking.getIBAN());
    out.literal(",\"id\":");
    ok = ok && out.text(booking.getID());
    out.literal(",\"infoType\":");
    if (infoType < 0)
        out.put('-');
    out.digits(quint64(infoType < 0 ? -infoType : infoType));
    out.literal(",\"person\":");
    ok = ok && out.text(booking.getPerson());
    out.literal(",\"purpose\":[");
    first = true;
    for (const QString& line : booking.getPurpose()) {
        if (!first)
            out.put(',');
        first = false;
        ok = ok && out.text(line);
    }
    out.literal("],\"source\":");
    ok = ok && out.text(booking.getSource());
    out.literal(",\"time\":");
    out.time(booking.getTime());
    out.put('}');
    return ok ? out.end() : nullptr;
}

} // namespace

void BookingJsonWriter::append(const Booking& booking, QByteArray& out)
{
    const int start = out.size();
    const qint64 needed = start + room(booking);
    // Keeps the size within an int for the resize below.
    if (needed <= kMostRoom) {
        // Growing can move the array, so its address is taken only afterwards. What stood before
        // start is kept, which lets a caller append several bookings in turn.
        out.resize(int(needed));
        if (char* const end = write(booking, out.data() + start)) {
            Q_ASSERT(end - out.constData() <= needed);
            out.resize(int(end - out.constData()));
            return;
        }
        // Takes away the half-written object, so that Qt's version follows directly on the earlier
        // content.
        out.resize(start);
    }
    out += QJsonDocument(booking.toJsonObject()).toJson(QJsonDocument::Compact);
}

QByteArray BookingJsonWriter::object(const Booking& booking)
{
    // Reserved room survives the resize to nothing below.
    if (m_room.capacity() == 0)
        m_room.reserve(kFixedRoom * 2);
    m_room.resize(0);
    append(booking, m_room);
    // A copy by pointer and size leaves m_room unshared. Returning m_room itself would share its
    // memory, and the next call would have to detach from it.
    return QByteArray(m_room.constData(), m_room.size());
}

} // namespace KVO
