#include "core/data/datentyp.h"

#include "core/data/eurotype.h"
#include "core/data/tabliste.h"
#include "core/text/datehelper.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

const QLocale& german()
{
    static const QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

const QString kDisplayDate = QStringLiteral("dd.MM.yyyy");

double roundCents(double v)
{
    return EuroType::roundedCents(v) / 100.0;
}

// Accepts German ("1.234,56") and plain ("1234.56") number text.
bool parseNumber(const QString& text, double* out)
{
    const QString t = text.trimmed();
    bool ok = false;
    double v = german().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    // "inf" and "nan" are no amounts.
    if (ok && std::isfinite(v))
        *out = v;
    return ok && std::isfinite(v);
}

// Integer conversions stop at the bounds of the target type instead of
// wrapping (a cast of an out-of-range double is undefined).
template <typename T>
T clampedTo(double v)
{
    if (std::isnan(v))
        return 0;
    const double low = std::numeric_limits<T>::min();
    const double high = std::numeric_limits<T>::max();
    return static_cast<T>(std::clamp(std::trunc(v), low, high));
}

template <typename T>
bool fitsInto(double v)
{
    return std::trunc(v) >= std::numeric_limits<T>::min() && std::trunc(v) <= std::numeric_limits<T>::max();
}

// An amount's whole cents where the double holds exactly the decimal of
// them (as every amount rounded to the cent does) and that decimal has at
// most 15 digits, so that it is also the double's shortest text.
bool exactCents(double euro, qint64* cents)
{
    if (!(std::abs(euro) < 1e13) || (euro == 0 && std::signbit(euro)))
        return false;
    *cents = std::llround(euro * 100);
    return double(*cents) / 100 == euro;
}

// The shortest decimal of cents / 100 ("-1234.5", "7", "0.05"), digit by
// digit: a save writes one for every amount.
QString centsText(qint64 cents)
{
    char text[32];
    char* const end = text + sizeof text;
    char* p = end;
    quint64 rest = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    const int fraction = int(rest % 100);
    rest /= 100;
    if (fraction != 0) {
        if (fraction % 10 != 0)
            *--p = char('0' + fraction % 10);
        *--p = char('0' + fraction / 10);
        *--p = '.';
    }
    do {
        *--p = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (cents < 0)
        *--p = '-';
    return QString::fromLatin1(p, int(end - p));
}

// An amount as a save writes it: an optional "-", 1 to 13 digits, then
// optionally "." and one or two digits. Its whole cents straight from the
// digits, which are the cents amount() finds by way of the double (a decimal
// of at most 15 digits is its double's shortest text); false for any other
// form, which the general reading judges.
bool readPlainCents(const char* text, int size, qint64* cents)
{
    const char* p = text;
    const char* const end = text + size;
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    const auto isDigit = [&p, end] { return p != end && *p >= '0' && *p <= '9'; };
    const char* const whole = p;
    qint64 value = 0;
    for (; isDigit(); ++p)
        value = value * 10 + (*p - '0');
    if (p == whole || p - whole > 13)
        return false;
    int decimals = 0;
    if (p != end && *p == '.') {
        ++p;
        for (; isDigit() && decimals < 2; ++p, ++decimals)
            value = value * 10 + (*p - '0');
        if (decimals == 0)
            return false;
    }
    if (p != end)
        return false;
    for (; decimals < 2; ++decimals)
        value *= 10;
    *cents = negative ? -value : value;
    return true;
}

} // namespace

DatenTyp::DatenTyp(int value) : m_typ(Int), m_value(value) {}
DatenTyp::DatenTyp(unsigned value) : m_typ(Unsigned), m_value(value) {}
DatenTyp::DatenTyp(bool value) : m_typ(Bool), m_value(value) {}
DatenTyp::DatenTyp(double value) : m_typ(Double), m_value(value) {}
DatenTyp::DatenTyp(const QString& value) : m_typ(Text), m_value(value) {}
DatenTyp::DatenTyp(const char* value) : m_typ(Text), m_value(QString::fromUtf8(value)) {}
DatenTyp::DatenTyp(const QDate& value) : m_typ(Date), m_value(value) {}

DatenTyp DatenTyp::amount(double euro)
{
    return DatenTyp(Amount, roundCents(euro));
}

DatenTyp DatenTyp::longText(const QString& value)
{
    return DatenTyp(LongText, value);
}

DatenTyp DatenTyp::table(const TabListeSum& value)
{
    return DatenTyp(Table, QVariant::fromValue(value));
}

DatenTyp DatenTyp::ofType(Typ typ)
{
    return DatenTyp(typ, QVariant());
}

bool DatenTyp::isArithmetisch() const
{
    return m_typ == Int || m_typ == Unsigned || m_typ == Bool || m_typ == Amount || m_typ == Double;
}

bool DatenTyp::isEmptyValue() const
{
    if (!m_value.isValid() || m_value.isNull())
        return true;
    if (isText())
        return m_value.toString().isEmpty();
    if (m_typ == Date)
        return !m_value.toDate().isValid();
    if (m_typ == Table)
        return m_value.value<TabListeSum>().getNumRows() == 0;
    return false;
}

int DatenTyp::toInt() const
{
    return clampedTo<int>(toDouble());
}

unsigned DatenTyp::toUnsigned() const
{
    return clampedTo<unsigned>(toDouble());
}

bool DatenTyp::toBool() const
{
    return toInt() != 0;
}

double DatenTyp::toDouble(bool* ok) const
{
    double v = 0;
    bool good = true;
    switch (m_typ) {
    case Int: v = m_value.toInt(); break;
    case Unsigned: v = m_value.toUInt(); break;
    case Bool: v = m_value.toBool() ? 1 : 0; break;
    case Amount:
    case Double: v = m_value.toDouble(); break;
    case Text:
    case LongText: good = parseNumber(m_value.toString(), &v); break;
    default: good = false; break;
    }
    if (ok)
        *ok = good && m_value.isValid();
    return good ? v : 0;
}

QDate DatenTyp::toDate() const
{
    if (m_typ == Date)
        return m_value.toDate();
    if (isText())
        return DateHelper::dateFromForm(m_value.toString().trimmed(), kDisplayDate);
    return QDate();
}

TabListeSum DatenTyp::toTable() const
{
    return m_typ == Table ? m_value.value<TabListeSum>() : TabListeSum();
}

QString DatenTyp::toQString(int /*flags*/, const QString& format) const
{
    if (isEmptyValue())
        return QString();
    switch (m_typ) {
    case Int: return QString::number(m_value.toInt());
    case Unsigned: return QString::number(m_value.toUInt());
    case Bool: return m_value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Amount:
    case Double: {
        int decimals = m_typ == Amount ? 2 : -1;
        bool ok = false;
        const int wanted = format.toInt(&ok);
        if (ok)
            decimals = wanted;
        if (decimals < 0)
            return german().toString(m_value.toDouble(), 'g', 15).remove(german().groupSeparator());
        return german().toString(m_value.toDouble(), 'f', decimals).remove(german().groupSeparator());
    }
    case Date: return m_value.toDate().toString(format.isEmpty() ? kDisplayDate : format);
    default: return m_value.toString();
    }
}

void DatenTyp::SetValue(const DatenTyp& other)
{
    if (m_typ == Generic || other.isEmptyValue()) {
        if (m_typ == Generic)
            m_typ = other.m_typ;
        m_value = other.m_value;
        return;
    }
    switch (m_typ) {
    case Int: m_value = other.toInt(); break;
    case Unsigned: m_value = other.toUnsigned(); break;
    case Bool: m_value = other.toBool(); break;
    case Amount: m_value = roundCents(other.toDouble()); break;
    case Double: m_value = other.toDouble(); break;
    case Date: m_value = other.toDate(); break;
    case Table: m_value = QVariant::fromValue(other.toTable()); break;
    default: m_value = other.toQString(); break;
    }
}

bool DatenTyp::DatenTypFromString(const QString& text, const QString& format)
{
    if (m_typ == Generic)
        m_typ = Text;
    if (text.trimmed().isEmpty() && !isText()) {
        m_value = QVariant();
        return true;
    }
    switch (m_typ) {
    case Text:
    case LongText:
        m_value = text;
        return true;
    case Table:
        // Tables are derived, never typed in.
        return false;
    case Date: {
        const QDate d = DateHelper::dateFromForm(text.trimmed(), format.isEmpty() ? kDisplayDate : format);
        if (!d.isValid())
            return false;
        m_value = d;
        return true;
    }
    default: {
        double v = 0;
        if (!parseNumber(text, &v))
            return false;
        if (m_typ == Int) {
            if (!fitsInto<int>(v))
                return false;
            m_value = static_cast<int>(v);
        } else if (m_typ == Unsigned) {
            if (!fitsInto<unsigned>(v))
                return false;
            m_value = static_cast<unsigned>(v);
        } else if (m_typ == Bool) m_value = v != 0;
        else if (m_typ == Amount) m_value = roundCents(v);
        else m_value = v;
        return true;
    }
    }
}

QString DatenTyp::toStorageText() const
{
    if (isEmptyValue())
        return QString();
    switch (m_typ) {
    // An amount never in exponent form ("1000000", not "1e+06"): readers
    // of plain amounts (EuroType::fromPlainText, other programs) take digits.
    case Amount: {
        const double euro = m_value.toDouble();
        qint64 cents = 0;
        return exactCents(euro, &cents) ? centsText(cents) : QString::number(euro, 'f', QLocale::FloatingPointShortest);
    }
    case Double: return QString::number(m_value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case Date: return m_value.toDate().toString(Qt::ISODate);
    case Bool: return m_value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Table: return toTable().toStorageText();
    default: return m_value.toString();
    }
}

DatenTyp DatenTyp::fromStorageText(char typ, const QString& text)
{
    DatenTyp value = isTypeLetter(QLatin1Char(typ)) ? ofType(static_cast<Typ>(typ)) : DatenTyp();
    parseStorageText(typ, text, &value);
    return value;
}

bool DatenTyp::isTypeLetter(QChar typ)
{
    switch (typ.unicode()) {
    case Generic: case Int: case Unsigned: case Bool: case Amount:
    case Double: case Text: case LongText: case Date: case Table: return true;
    default: return false;
    }
}

namespace {

// A number in the form toStorageText writes it ("-12", "1234.56", "1e+20"),
// read straight from the bytes; false for anything else, which the text
// parser then judges (it accepts a little more, such as a leading "+").
template <typename Number>
bool readPlainNumber(const char* text, int size, Number* number)
{
    const auto [end, error] = std::from_chars(text, text + size, *number);
    return error == std::errc() && end == text + size;
}

bool parsePlainNumber(char typ, const char* text, int size, DatenTyp* value)
{
    switch (typ) {
    case DatenTyp::Int: {
        int number = 0;
        if (!readPlainNumber(text, size, &number))
            return false;
        *value = DatenTyp(number);
        return true;
    }
    case DatenTyp::Unsigned: {
        unsigned number = 0;
        if (!readPlainNumber(text, size, &number))
            return false;
        *value = DatenTyp(number);
        return true;
    }
    case DatenTyp::Amount:
    case DatenTyp::Double: {
        double number = 0;
        if (!readPlainNumber(text, size, &number) || !std::isfinite(number))
            return false;
        if (typ == DatenTyp::Amount && !(std::abs(number) <= DatenTyp::kMaxStoredEuros))
            return false;
        *value = typ == DatenTyp::Amount ? DatenTyp::amount(number) : DatenTyp(number);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

bool DatenTyp::parseStorageText(char typ, const char* utf8, int size, DatenTyp* value)
{
    qint64 cents = 0;
    if (typ == Amount && readPlainCents(utf8, size, &cents)) {
        *value = DatenTyp(Amount, double(cents) / 100);
        return true;
    }
    return (size > 0 && parsePlainNumber(typ, utf8, size, value))
        || parseStorageText(typ, QString::fromUtf8(utf8, size), value);
}

bool DatenTyp::parseStorageText(char typ, const QString& text, DatenTyp* value)
{
    const Typ t = static_cast<Typ>(typ);
    if (text.isEmpty()) {
        if (!isTypeLetter(QLatin1Char(typ)))
            return false;
        *value = ofType(t);
        return true;
    }
    bool ok = false;
    switch (t) {
    case Int: {
        const int number = text.toInt(&ok);
        if (ok)
            *value = DatenTyp(number);
        return ok;
    }
    case Unsigned: {
        const unsigned number = text.toUInt(&ok);
        if (ok)
            *value = DatenTyp(number);
        return ok;
    }
    case Bool:
        if (text != QLatin1String("0") && text != QLatin1String("1"))
            return false;
        *value = DatenTyp(text == QLatin1String("1"));
        return true;
    case Amount:
    case Double: {
        const double number = text.toDouble(&ok);
        if (!ok || !std::isfinite(number) || (t == Amount && !(std::abs(number) <= kMaxStoredEuros)))
            return false;
        *value = t == Amount ? amount(number) : DatenTyp(number);
        return true;
    }
    case Date: {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return false;
        *value = DatenTyp(date);
        return true;
    }
    case Text: *value = DatenTyp(text); return true;
    case LongText: *value = longText(text); return true;
    case Table: {
        TabListeSum read;
        if (!TabListeSum::fromStorageText(text, &read))
            return false;
        *value = table(read);
        return true;
    }
    default: return false;
    }
}

bool DatenTyp::operator==(const DatenTyp& other) const
{
    if (m_typ != other.m_typ)
        return false;
    if (isEmptyValue() || other.isEmptyValue())
        return isEmptyValue() == other.isEmptyValue();
    if (m_typ == Table)
        return toTable() == other.toTable();
    return m_value == other.m_value;
}
