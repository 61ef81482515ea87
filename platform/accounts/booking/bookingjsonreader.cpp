/*
 * Turns the UTF-8 JSON of one booking, or of an array of them, into Booking values in one pass
 * over the bytes. A Scanner keeps a position that only moves forward; its steps call one another
 * from the object down to keys, texts and numbers, and the first that fails ends the attempt,
 * since nothing is rolled back. Only a fully read result reaches the caller's variable. read()
 * tries this pass first and on failure starts again from the whole input with a JSON document, so
 * a refusal by the scanner is not yet a verdict on the input.
 */
#include "accounts/booking/bookingjsonreader.h"

#include "banking/bookingjson.h"
#include "core/text/checkedreader.h"
#include "core/text/datehelper.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstring>

namespace KVO {

namespace {

// The value of a key is its place in kKeys, its slot in the texts of object() and its bit in seen.
// The order must therefore match kKeys, and the bits must fit a uint: 18 are in use.
enum Key {
    Id, Source, AccountId, Date, Time, Amount, Purpose, BookingText, Person, Iban, Bic, CategoryId, CategoryName,
    InfoType, Documents, Assigned, Datapath, Field, KeyCount
};

// In the order of Key. A key added to the enum alone would still compile: the array fills the gap
// with an empty text, and the real key would be refused as unknown.
const std::array<QLatin1String, KeyCount> kKeys = {
    BookingJson::id(),         BookingJson::source(),     BookingJson::accountId(),    BookingJson::date(),
    BookingJson::time(),       BookingJson::amount(),     BookingJson::purpose(),      BookingJson::bookingText(),
    BookingJson::person(),     BookingJson::iban(),       BookingJson::bic(),          BookingJson::categoryId(),
    BookingJson::categoryName(), BookingJson::infoType(), BookingJson::documents(),    BookingJson::assigned(),
    BookingJson::datapath(),   BookingJson::field(),
};

// Date, time and amount are short texts: read into room on the stack.
constexpr int kShortText = 32;

int hexDigit(uchar c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// The UTF-16 unit of the four hex digits at s; -1 for none.
int hexUnit(const uchar* s, const uchar* end)
{
    // Tested before the loop, so that no digit is read past end.
    if (end - s < 4)
        return -1;
    int unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(s[i]);
        if (digit < 0)
            return -1;
        // For 00e9 the unit goes 0, 0, 14 and then 14 * 16 + 9 = 233.
        unit = unit * 16 + digit;
    }
    return unit;
}

// The text of a JSON string's bytes between its quotes into out, which has
// room for one unit per byte; the count of units, -1 for anything the
// reader is not sure of: a control sign, an escape JSON does not name, a
// lone surrogate, invalid UTF-8 or a code point that is no character.
int decode(const uchar* s, const uchar* end, ushort* out)
{
    ushort* o = out;
    while (s < end) {
        const uchar c = *s;
        if (c >= 0x20 && c < 0x80 && c != '\\') {
            *o++ = c;
            ++s;
        } else if (c == '\\') {
            if (end - s < 2)
                return -1;
            const uchar escaped = s[1];
            // Past the backslash and its letter, so that after a 'u' s stands on the first hex
            // digit.
            s += 2;
            switch (escaped) {
            case '"': case '\\': case '/': *o++ = escaped; break;
            case 'b': *o++ = '\b'; break;
            case 'f': *o++ = '\f'; break;
            case 'n': *o++ = '\n'; break;
            case 'r': *o++ = '\r'; break;
            case 't': *o++ = '\t'; break;
            case 'u': {
                const int unit = hexUnit(s, end);
                // A low surrogate is valid only as the second half of a pair, so one in first
                // place is refused.
                if (unit < 0 || QChar::isLowSurrogate(uint(unit)))
                    return -1;
                s += 4;
                *o++ = ushort(unit);
                if (QChar::isHighSurrogate(uint(unit))) {
                    const int low = end - s >= 6 && s[0] == '\\' && s[1] == 'u' ? hexUnit(s + 2, end) : -1;
                    if (low < 0 || !QChar::isLowSurrogate(uint(low)))
                        return -1;
                    s += 6;
                    *o++ = ushort(low);
                }
                break;
            }
            default:
                return -1;
            }
        } else {
            int length = 0;
            uint code = 0;
            uint least = 0;
            // The lead byte gives the length, its own payload bits and the least code point that
            // needs this length. 0xC0 and 0xC1 could only begin an overlong form and 0xF5 and
            // above would pass the last code point, so they end in the refusal below, as do
            // control signs and stray continuation bytes.
            if (c >= 0xC2 && c < 0xE0) {
                length = 2, code = c & 0x1F, least = 0x80;
            } else if (c >= 0xE0 && c < 0xF0) {
                length = 3, code = c & 0x0F, least = 0x800;
            } else if (c >= 0xF0 && c < 0xF5) {
                length = 4, code = c & 0x07, least = 0x10000;
            } else {
                return -1;
            }
            if (end - s < length)
                return -1;
            for (int i = 1; i < length; ++i) {
                if ((s[i] & 0xC0) != 0x80)
                    return -1;
                // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and 3 * 64 +
                // 0x29 is 0xE9.
                code = (code << 6) | (s[i] & 0x3F);
            }
            // The test against least catches overlong forms: E0 80 AF has the right shape but
            // gives 0x2F, which is below 0x800.
            if (code < least || code > QChar::LastValidCodePoint || QChar::isSurrogate(code) || QChar::isNonCharacter(code))
                return -1;
            s += length;
            // Code points from 0x10000 on take two units: 0x1F600 becomes 0xD83D and 0xDE00.
            if (QChar::requiresSurrogates(code)) {
                *o++ = QChar::highSurrogate(code);
                *o++ = QChar::lowSurrogate(code);
            } else {
                *o++ = ushort(code);
            }
        }
    }
    return int(o - out);
}

// One pass over a booking object's bytes; each reading step is false for
// anything outside the common form.
class Scanner
{
public:
    // Keeps only pointers into utf8, which must stay alive and unchanged while the scanner is in
    // use.
    explicit Scanner(const QByteArray& utf8)
        : m_at(reinterpret_cast<const uchar*>(utf8.constData())), m_end(m_at + utf8.size())
    {
    }

    // One object and nothing after it.
    bool booking(Booking& out) { return object(out, Last); }

    // An array of objects and nothing after it.
    bool bookingList(QList<Booking>& out)
    {
        // Filled apart from out, so that a failure at the last booking leaves the caller's list as
        // it was.
        QList<Booking> read;
        if (!take('['))
            return false;
        // The empty array ends here. After a comma the loop demands another object, so a trailing
        // comma fails.
        if (!take(']')) {
            do {
                Booking booking;
                if (!object(booking, InList))
                    return false;
                read.append(booking);
            } while (take(','));
            if (!take(']'))
                return false;
        }
        if (!atEnd())
            return false;
        out = read;
        return true;
    }

private:
    // Says whether the input must end after the object; in a list, bookingList() looks for the
    // comma or bracket itself.
    enum Place { Last, InList };

    // out unchanged unless the object is read, and for the last one
    // nothing follows it.
    bool object(Booking& out, Place place)
    {
        // One slot per key, for simple indexing; the slots of keys with a reading of their own,
        // such as Date or Purpose, stay empty.
        std::array<QString, KeyCount> texts;
        std::array<QChar, kShortText> date;
        std::array<QChar, kShortText> time;
        std::array<QChar, kShortText> amount;
        int dateLength = 0;
        int timeLength = 0;
        int amountLength = 0;
        QStringList purpose;
        QVector<BookingDocument> documents;
        int infoType = 0;
        bool assigned = false;
        uint seen = 0;
        if (!take('{'))
            return false;
        if (!take('}')) {
            do {
                const int key = knownKey(kKeys.data(), KeyCount);
                // The sign of key is tested first because a shift by -1 is undefined. A key that
                // comes twice is refused here, not resolved.
                if (key < 0 || (seen & (1u << key)) || !take(':'))
                    return false;
                seen |= 1u << key;
                bool fits = false;
                switch (key) {
                case Date: fits = shortTextOrNull(date.data(), &dateLength); break;
                case Time: fits = shortTextOrNull(time.data(), &timeLength); break;
                case Amount: fits = shortTextOrNull(amount.data(), &amountLength); break;
                case Purpose: fits = textList(purpose); break;
                case Documents: fits = documentList(documents); break;
                case InfoType: fits = wholeNumber(&infoType); break;
                case Assigned: fits = truth(&assigned); break;
                default: fits = textOrNull(texts[size_t(key)]); break;
                }
                if (!fits)
                    return false;
            } while (take(','));
            if (!take('}'))
                return false;
        }
        // Missing, null and empty texts look alike by now, so each of them fails for the id and
        // the source. An empty object ends here too.
        if ((place == Last && !atEnd()) || texts[Id].isEmpty() || texts[Source].isEmpty())
            return false;
        // A field without a data path is kept by the general reading only.
        if (texts[Datapath].isEmpty() && !texts[Field].isEmpty())
            return false;
        Booking read;
        // Length 0 stands for a missing, null or empty date and leaves the date as constructed. A
        // text that is there must give a valid date, or the whole object is refused; time and
        // amount follow the same rule.
        if (dateLength > 0) {
            read.setDate(DateHelper::dateFromNumericForm(QStringView(date.data(), dateLength),
                                                         QLatin1String(BookingJson::kDateFormat)));
            if (!read.getDate().isValid())
                return false;
        }
        if (timeLength > 0) {
            read.setTime(DateHelper::timeFromNumericForm(QStringView(time.data(), timeLength),
                                                         QLatin1String(BookingJson::kTimeFormat)));
            if (!read.getTime().isValid())
                return false;
        }
        if (amountLength > 0) {
            bool ok = false;
            read.setAmount(EuroType::fromPlainText(QStringView(amount.data(), amountLength), &ok));
            if (!ok)
                return false;
        }
        read.setID(texts[Id]);
        read.setSource(texts[Source]);
        read.setAccountID(texts[AccountId]);
        read.setPurpose(purpose);
        read.setBookingText(texts[BookingText]);
        read.setPerson(texts[Person]);
        read.setIBAN(texts[Iban]);
        read.setBIC(texts[Bic]);
        read.setCategory(texts[CategoryId], texts[CategoryName]);
        read.setInfoBookingType(infoType);
        read.setDocuments(documents);
        read.setAssigned(assigned);
        read.setUsage(texts[Datapath], texts[Field]);
        // The only write to out, placed after the last check that can fail.
        out = read;
        return true;
    }

    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    bool atEnd()
    {
        skipSpace();
        return m_at == m_end;
    }

    // Takes c when it comes next after whitespace.
    bool take(char c)
    {
        skipSpace();
        if (m_at == m_end || *m_at != uchar(c))
            return false;
        ++m_at;
        return true;
    }

    // Skips no whitespace, so callers do that first. The byte after the word is not looked at
    // either: nullx passes here and fails when the caller then looks for a comma or a closing
    // bracket.
    bool takeWord(const char* word)
    {
        const size_t length = std::strlen(word);
        if (size_t(m_end - m_at) < length || std::memcmp(m_at, word, length) != 0)
            return false;
        m_at += length;
        return true;
    }

    // The bytes of a string between its quotes, passed.
    bool stringBytes(const uchar** begin, const uchar** end)
    {
        if (!take('"'))
            return false;
        *begin = m_at;
        for (; m_at < m_end && *m_at != '"'; ++m_at) {
            // Steps over the escaped byte as well, so the inner quote of a\"b does not end the
            // string. Whether the escape is a valid one is left to decode(). A backslash as the
            // last byte fails.
            if (*m_at == '\\' && ++m_at == m_end)
                return false;
        }
        if (m_at == m_end)
            return false;
        *end = m_at++;
        return true;
    }

    // The place of the next key among keys, -1 for another one.
    int knownKey(const QLatin1String* keys, int count)
    {
        const uchar* begin = nullptr;
        const uchar* end = nullptr;
        if (!stringBytes(&begin, &end))
            return -1;
        for (int key = 0; key < count; ++key) {
            if (keys[key].size() == end - begin && std::memcmp(keys[key].data(), begin, size_t(end - begin)) == 0)
                return key;
        }
        return -1;
    }

    bool text(QString& out)
    {
        const uchar* begin = nullptr;
        const uchar* end = nullptr;
        if (!stringBytes(&begin, &end))
            return false;
        // No room for an empty text: it would be an allocation of its own.
        if (begin == end) {
            out.clear();
            return true;
        }
        QString decoded(int(end - begin), Qt::Uninitialized);
        const int length = decode(begin, end, reinterpret_cast<ushort*>(decoded.data()));
        if (length < 0)
            return false;
        decoded.resize(length);
        out = std::move(decoded);
        return true;
    }

    bool isNull()
    {
        skipSpace();
        return takeWord("null");
    }

    bool textOrNull(QString& out)
    {
        if (isNull()) {
            out.clear();
            return true;
        }
        return text(out);
    }

    bool shortTextOrNull(QChar* room, int* length)
    {
        *length = 0;
        if (isNull())
            return true;
        const uchar* begin = nullptr;
        const uchar* end = nullptr;
        // Limits the raw bytes before decode() writes anything: at most 32 bytes means at most 32
        // units, which is just the size of room. Escapes count at their full written length.
        if (!stringBytes(&begin, &end) || end - begin > kShortText)
            return false;
        *length = decode(begin, end, reinterpret_cast<ushort*>(room));
        return *length >= 0;
    }

    bool textList(QStringList& out)
    {
        if (!take('['))
            return false;
        if (take(']'))
            return true;
        do {
            QString line;
            if (!text(line))
                return false;
            out.append(line);
        } while (take(','));
        return take(']');
    }

    bool documentList(QVector<BookingDocument>& out)
    {
        // The order sets the meaning of texts below: 0 is the id, 1 the title.
        static const std::array<QLatin1String, 2> kDocumentKeys = {BookingJson::id(), BookingJson::title()};
        if (!take('['))
            return false;
        if (take(']'))
            return true;
        do {
            std::array<QString, 2> texts;
            uint seen = 0;
            if (!take('{'))
                return false;
            // An empty document object needs no branch of its own: knownKey() finds no quote and
            // fails. A title may be missing or null, the id may not.
            do {
                const int key = knownKey(kDocumentKeys.data(), 2);
                if (key < 0 || (seen & (1u << key)) || !take(':') || !textOrNull(texts[size_t(key)]))
                    return false;
                seen |= 1u << key;
            } while (take(','));
            if (!take('}') || texts[0].isEmpty())
                return false;
            out.append(BookingDocument(texts[0], texts[1]));
        } while (take(','));
        return take(']');
    }

    // "0" or up to nine digits without a leading zero, with or without "-".
    bool wholeNumber(int* out)
    {
        skipSpace();
        const bool negative = m_at < m_end && *m_at == '-';
        if (negative)
            ++m_at;
        const uchar* digits = m_at;
        qint64 value = 0;
        // Stops after a tenth digit, which is enough to show that the number is too long and keeps
        // value small. 1234567890 is refused by its count of 10; -42 gives value 42 with count 2
        // and is negated at the end. In 12.5 it stops at the point, and the caller then fails for
        // want of a comma or brace.
        while (m_at < m_end && *m_at >= '0' && *m_at <= '9' && m_at - digits < 10)
            value = value * 10 + (*m_at++ - '0');
        const long count = m_at - digits;
        if (count == 0 || count > 9 || (count > 1 && *digits == '0'))
            return false;
        *out = int(negative ? -value : value);
        return true;
    }

    bool truth(bool* out)
    {
        skipSpace();
        if (takeWord("true"))
            *out = true;
        else if (takeWord("false"))
            *out = false;
        else
            return false;
        return true;
    }

    const uchar* m_at;
    const uchar* m_end;
};

} // namespace

bool BookingJsonReader::readCommonForm(const QByteArray& utf8, Booking& booking)
{
    return Scanner(utf8).booking(booking);
}

// No second try follows here: on false the caller has to read the list another way.
bool BookingJsonReader::readCommonList(const QByteArray& utf8, QList<Booking>& bookings)
{
    return Scanner(utf8).bookingList(bookings);
}

bool BookingJsonReader::read(const QByteArray& utf8, qint64 maxSize, Booking& booking, QString* error)
{
    // Input above maxSize skips the quick pass, so the limit is judged by readJson() alone.
    if (utf8.size() <= maxSize && readCommonForm(utf8, booking))
        return true;
    QJsonParseError parsed;
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(utf8, maxSize, &parsed);
    QString reason;
    if (document.isObject() && Booking::fromJsonObject(document.object(), booking, &reason))
        return true;
    // The reason stays empty when no object reached fromJsonObject(), for instance after a syntax
    // error; the parser's own text is given then.
    if (error)
        *error = reason.isEmpty() ? parsed.errorString() : reason;
    return false;
}

} // namespace KVO
