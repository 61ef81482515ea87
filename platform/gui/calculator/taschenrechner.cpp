#include "gui/calculator/taschenrechner.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

__int128 power10(int exponent)
{
    __int128 value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

Dezimalzahl number(const char* text)
{
    Dezimalzahl value;
    Dezimalzahl::parse(QLatin1String(text), &value);
    return value;
}

// The sign the tape shows for an operator key.
QString operatorSign(QChar key)
{
    switch (key.toLatin1()) {
    case '*': return QStringLiteral("×");
    case '/': return QStringLiteral("÷");
    case '-': return QStringLiteral("−");
    default: return QString(key);
    }
}

int digitsOf(__int128 value)
{
    int digits = 1;
    for (value = value < 0 ? -value : value; value >= 10; value /= 10)
        ++digits;
    return digits;
}

} // namespace

bool Dezimalzahl::parse(const QString& text, Dezimalzahl* number)
{
    static const QRegularExpression pattern(QStringLiteral("^(-?)(\\d*)(?:[,.](\\d*))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const QString whole = match.captured(2);
    const QString places = match.captured(3);
    if (!match.hasMatch() || (whole.isEmpty() && places.isEmpty()) || whole.size() + places.size() > kMaxDigits)
        return false;
    const __int128 mantissa = (whole + places).toLongLong();
    return fit(match.captured(1).isEmpty() ? mantissa : -mantissa, places.size(), number);
}

bool Dezimalzahl::fit(__int128 mantissa, int scale, Dezimalzahl* result)
{
    // Rounded once, half away from zero, to the places that 15 digits leave.
    const int excess = std::min(digitsOf(mantissa) - kMaxDigits, scale);
    if (excess > 0) {
        const __int128 divisor = power10(excess);
        const bool negative = mantissa < 0;
        __int128 magnitude = negative ? -mantissa : mantissa;
        const __int128 rest = magnitude % divisor;
        magnitude /= divisor;
        if (rest * 2 >= divisor)
            ++magnitude;
        mantissa = negative ? -magnitude : magnitude;
        scale -= excess;
    }
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    if (digitsOf(mantissa) > kMaxDigits)
        return false;
    result->m_mantissa = qint64(mantissa);
    result->m_scale = mantissa == 0 ? 0 : scale;
    return true;
}

bool Dezimalzahl::add(const Dezimalzahl& other, Dezimalzahl* result) const
{
    const int scale = std::max(m_scale, other.m_scale);
    return fit(__int128(m_mantissa) * power10(scale - m_scale) + __int128(other.m_mantissa) * power10(scale - other.m_scale),
               scale, result);
}

bool Dezimalzahl::subtract(const Dezimalzahl& other, Dezimalzahl* result) const
{
    Dezimalzahl negated = other;
    negated.m_mantissa = -other.m_mantissa;
    return add(negated, result);
}

bool Dezimalzahl::multiply(const Dezimalzahl& other, Dezimalzahl* result) const
{
    return fit(__int128(m_mantissa) * other.m_mantissa, m_scale + other.m_scale, result);
}

bool Dezimalzahl::divide(const Dezimalzahl& other, Dezimalzahl* result) const
{
    if (other.isZero())
        return false;
    const bool negative = (m_mantissa < 0) != (other.m_mantissa < 0);
    __int128 numerator = m_mantissa < 0 ? -__int128(m_mantissa) : m_mantissa;
    const __int128 denominator = other.m_mantissa < 0 ? -__int128(other.m_mantissa) : other.m_mantissa;
    int scale = m_scale - other.m_scale;
    if (scale < 0) {
        numerator *= power10(-scale);
        scale = 0;
    }
    __int128 quotient = numerator / denominator;
    __int128 rest = numerator % denominator;
    // One digit more than fits, for fit's rounding; a rest beyond it only
    // matters at an exact half, where rounding goes up anyway.
    while (rest != 0 && digitsOf(quotient) <= kMaxDigits) {
        rest *= 10;
        quotient = quotient * 10 + rest / denominator;
        rest %= denominator;
        ++scale;
    }
    return fit(negative ? -quotient : quotient, scale, result);
}

QString Dezimalzahl::toText(bool thousands) const
{
    QString digits = QString::number(m_mantissa < 0 ? -m_mantissa : m_mantissa);
    if (digits.size() <= m_scale)
        digits.prepend(QString(m_scale - digits.size() + 1, QLatin1Char('0')));
    QString whole = digits.left(digits.size() - m_scale);
    if (thousands) {
        for (int at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char('.'));
    }
    QString text = m_mantissa < 0 ? QStringLiteral("-") + whole : whole;
    if (m_scale > 0)
        text += QLatin1Char(',') + digits.right(m_scale);
    return text;
}

void Taschenrechner::pressAll(const QString& keys)
{
    for (const QChar key : keys)
        press(key);
}

void Taschenrechner::press(QChar key)
{
    const char c = key.toLatin1();
    const bool digit = key.isDigit() || c == ',' || c == '.';
    if (c == 'c' || (m_error && digit)) {
        reset();
        if (c == 'c')
            return;
    }
    if (m_error)
        return;
    if (c == ',' || c == '.') {
        if (!m_entry.contains(QLatin1Char(',')))
            m_entry += m_entry.isEmpty() ? QStringLiteral("0,") : QStringLiteral(",");
        return;
    }
    if (key.isDigit()) {
        // A 16th digit is not taken.
        Dezimalzahl check;
        if (Dezimalzahl::parse(m_entry + key, &check))
            m_entry += key;
        return;
    }
    switch (c) {
    case 'b':
        m_entry.chop(1);
        return;
    case 'e':
        m_entry.clear();
        m_shown = Dezimalzahl();
        return;
    case 's': {
        Dezimalzahl negated;
        if (current().multiply(number("-1"), &negated))
            m_entry = negated.toText(false);
        return;
    }
    case '%': {
        // a + b % and a - b %: b per cent of a; otherwise b hundredths.
        const bool ofResult = m_pending == QLatin1Char('+') || m_pending == QLatin1Char('-');
        Dezimalzahl product = current();
        Dezimalzahl share;
        if ((ofResult && !current().multiply(m_accumulator, &product)) || !product.divide(number("100"), &share)) {
            fail();
            return;
        }
        m_tape.append(current().toText() + QStringLiteral(" %"));
        m_entry = share.toText(false);
        return;
    }
    case '+':
    case '-':
    case '*':
    case '/':
    case '=':
    case '\r':
        break;
    default:
        return;
    }
    const bool equals = c == '=' || c == '\r';
    if (!m_entry.isEmpty() || m_pending.isNull()) {
        const Dezimalzahl operand = current();
        m_tape.append(operand.toText() + QLatin1Char(' ') + (equals ? QStringLiteral("=") : operatorSign(key)));
        if (!m_pending.isNull()) {
            if (!applyPending())
                return;
        } else {
            m_accumulator = operand;
        }
        m_entry.clear();
        m_shown = m_accumulator;
    } else if (!equals) {
        // Another operator right after one replaces it.
        m_tape.last() = m_tape.last().left(m_tape.last().size() - 1) + operatorSign(key);
    }
    if (equals) {
        m_tape.append(m_accumulator.toText());
        m_pending = QChar();
    } else {
        m_pending = key;
    }
}

void Taschenrechner::reset()
{
    m_entry.clear();
    m_accumulator = Dezimalzahl();
    m_shown = Dezimalzahl();
    m_pending = QChar();
    m_error = false;
}

Dezimalzahl Taschenrechner::current() const
{
    Dezimalzahl value;
    if (m_entry.isEmpty())
        return m_shown;
    return Dezimalzahl::parse(m_entry.endsWith(QLatin1Char(',')) ? m_entry + QLatin1Char('0') : m_entry, &value)
               ? value
               : m_shown;
}

bool Taschenrechner::applyPending()
{
    const Dezimalzahl operand = current();
    Dezimalzahl next;
    bool ok = false;
    switch (m_pending.toLatin1()) {
    case '+': ok = m_accumulator.add(operand, &next); break;
    case '-': ok = m_accumulator.subtract(operand, &next); break;
    case '*': ok = m_accumulator.multiply(operand, &next); break;
    case '/': ok = m_accumulator.divide(operand, &next); break;
    default: break;
    }
    if (!ok) {
        fail();
        return false;
    }
    m_accumulator = next;
    return true;
}

void Taschenrechner::fail()
{
    m_error = true;
    m_entry.clear();
    m_pending = QChar();
    m_tape.append(QStringLiteral("Fehler"));
}

QString Taschenrechner::display() const
{
    if (m_error)
        return QStringLiteral("Fehler");
    if (m_entry.isEmpty())
        return m_shown.toText();
    // The entry as typed, with the thousands dots of its whole part.
    Dezimalzahl value;
    const int comma = m_entry.indexOf(QLatin1Char(','));
    const QString whole = comma < 0 ? m_entry : m_entry.left(comma);
    QString shown = Dezimalzahl::parse(whole.isEmpty() ? QStringLiteral("0") : whole, &value) ? value.toText()
                                                                                                : whole;
    return comma < 0 ? shown : shown + m_entry.mid(comma);
}

bool Taschenrechner::result(Dezimalzahl* number) const
{
    if (m_error)
        return false;
    *number = current();
    return true;
}
