#include "core/data/eurotype.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Amounts beyond a billion billion cents are not money but a fault; they are
// held at this bound, and texts beyond it are refused.
constexpr qint64 kMaxCents = 1000000000000000000LL;

qint64 clampCents(long double cents)
{
    if (cents > kMaxCents)
        return kMaxCents;
    if (cents < -kMaxCents)
        return -kMaxCents;
    return qint64(cents);
}

qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    while (exponent-- > 0)
        result *= 10;
    return result;
}

QString groupThousands(const QString& digits)
{
    QString grouped;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += digits.at(i);
    }
    return grouped;
}

} // namespace

EuroType EuroType::makeNull()
{
    EuroType amount;
    amount.m_null = true;
    return amount;
}

const EuroType EuroType::null = EuroType::makeNull();

EuroType::EuroType(double euro)
{
    if (!std::isfinite(euro)) {
        m_null = true;
        return;
    }
    m_cents = clampCents(roundedCents(euro));
}

double EuroType::roundedCents(double euro)
{
    // Below a thousandth the shortest decimal has no digit at the cents'
    // places; from 10^13 on a double holds no sub-cent decimal.
    const double magnitude = std::abs(euro);
    if (magnitude < 0.001)
        return 0;
    if (!(magnitude < 1e13))
        return std::round(euro * 100.0);
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed);
    if (written.ec != std::errc())
        return std::round(euro * 100.0);
    const char* end = written.ptr;
    const char* point = std::find(static_cast<const char*>(text), end, '.');
    qint64 cents = 0;
    for (const char* digit = text; digit != point; ++digit)
        cents = cents * 10 + (*digit - '0');
    const auto decimal = [point, end](int place) { return point + place < end ? point[place] - '0' : 0; };
    cents = cents * 100 + decimal(1) * 10 + decimal(2) + (decimal(3) >= 5 ? 1 : 0);
    return euro < 0 ? -double(cents) : double(cents);
}

EuroType EuroType::fromCents(qint64 cents)
{
    EuroType amount;
    amount.m_cents = qBound(-kMaxCents, cents, kMaxCents);
    return amount;
}

EuroType EuroType::fromText(const QString& text, bool* ok)
{
    // Either plain digits with an optional decimal point or comma, or
    // German groups ("1.234.567,89").
    static const QRegularExpression pattern(QStringLiteral(
        "^([+-]?)(?:(\\d{1,3}(?:\\.\\d{3})+)(?:,(\\d{1,2}))?|(\\d+)(?:[.,](\\d{1,2}))?)$"));
    if (ok)
        *ok = false;
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return null;
    const bool grouped = !match.captured(2).isEmpty();
    const QString whole = grouped ? match.captured(2).remove(QLatin1Char('.')) : match.captured(4);
    const QString fraction = (grouped ? match.captured(3) : match.captured(5)).leftJustified(2, QLatin1Char('0'));
    if (whole.size() > 16)
        return null;
    const qint64 cents = whole.toLongLong() * 100 + fraction.toLongLong();
    if (ok)
        *ok = true;
    return fromCents(match.captured(1) == QLatin1String("-") ? -cents : cents);
}

EuroType EuroType::fromPlainText(QStringView text, bool* ok)
{
    // Read by hand: the load of a case reads an amount for each booking on
    // several threads at once, which a shared pattern would serialise.
    if (ok)
        *ok = false;
    QStringView rest = text;
    // One final line feed passes, as the end of a pattern lets it pass.
    if (rest.endsWith(QLatin1Char('\n')))
        rest.chop(1);
    const bool negative = rest.startsWith(QLatin1Char('-'));
    if (negative)
        rest = rest.mid(1);
    const int point = rest.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? rest : rest.left(point);
    const QStringView fraction = point < 0 ? QStringView() : rest.mid(point + 1);
    const auto isDigits = [](QStringView part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    if (whole.isEmpty() || whole.size() > 16 || !isDigits(whole) || (point >= 0 && (fraction.isEmpty() || fraction.size() > 2))
        || !isDigits(fraction))
        return null;
    qint64 cents = 0;
    for (const QChar digit : whole)
        cents = cents * 10 + (digit.unicode() - '0');
    cents *= 100;
    if (!fraction.isEmpty())
        cents += (fraction.at(0).unicode() - '0') * 10 + (fraction.size() > 1 ? fraction.at(1).unicode() - '0' : 0);
    if (ok)
        *ok = true;
    return fromCents(negative ? -cents : cents);
}

QString EuroType::getText(int decimals, int flags) const
{
    if (m_null)
        return QString();
    decimals = qMax(0, decimals);
    const qint64 shown = rounded(qMin(decimals, 2), Rounding::Commercial).m_cents;
    const qint64 magnitude = shown < 0 ? -shown : shown;
    QString whole = QString::number(magnitude / 100);
    QString fraction = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0')).left(qMin(decimals, 2));
    fraction += QString(qMax(0, decimals - 2), QLatin1Char('0'));

    const QString sign = shown < 0 ? QStringLiteral("-") : QString();
    if (flags & Plain)
        return sign + whole + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    if (flags & Grouped)
        whole = groupThousands(whole);
    QString result = sign + whole + (fraction.isEmpty() ? QString() : QLatin1Char(',') + fraction);
    if (flags & CurrencySign)
        result += QLatin1Char(' ') + EuroStatic::GetSymbol();
    return result;
}

int EuroType::calcNachkommastellen(const QString& format)
{
    const QString text = format.trimmed();
    bool number = false;
    const int asNumber = text.toInt(&number, 10);
    if (number)
        return qBound(0, asNumber, 9);
    if (text.isEmpty())
        return 2;
    const auto placeholdersAfter = [&text](int separator) {
        int digits = 0;
        for (int i = separator + 1; i < text.size() && (text.at(i) == QLatin1Char('0') || text.at(i) == QLatin1Char('#')); ++i)
            ++digits;
        return digits;
    };
    // A comma is the decimal separator of a German pattern ("#.##0,00");
    // without one, a point followed by three places groups ("#.##0").
    const int comma = text.lastIndexOf(QLatin1Char(','));
    if (comma >= 0)
        return qMin(placeholdersAfter(comma), 9);
    const int point = text.lastIndexOf(QLatin1Char('.'));
    if (point < 0)
        return 0;
    const int digits = placeholdersAfter(point);
    return digits == 3 ? 0 : qMin(digits, 9);
}

EuroType EuroType::Runden(int decimals) const
{
    return rounded(decimals, Rounding::Commercial);
}

EuroType EuroType::RundenAuf(int decimals) const
{
    return rounded(decimals, Rounding::Up);
}

EuroType EuroType::RundenAb(int decimals) const
{
    return rounded(decimals, Rounding::Down);
}

EuroType EuroType::rounded(int decimals, Rounding rounding) const
{
    const qint64 step = powerOfTen(2 - qBound(0, decimals, 2));
    const qint64 remainder = m_cents % step;  // same sign as m_cents
    if (remainder == 0 || m_null)
        return *this;
    qint64 down = m_cents - remainder;  // towards zero
    qint64 away = down + (m_cents < 0 ? -step : step);
    switch (rounding) {
    case Rounding::Commercial:
        return fromCents(2 * (remainder < 0 ? -remainder : remainder) >= step ? away : down);
    case Rounding::Up:
        return fromCents(m_cents < 0 ? down : away);
    case Rounding::Down:
        return fromCents(m_cents < 0 ? away : down);
    }
    return *this;
}
