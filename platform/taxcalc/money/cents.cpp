#include "taxcalc/money/cents.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace TaxCalc {

namespace {

using Wide = __int128;

Wide floorDiv(Wide a, Wide b)
{
    Wide q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

Wide ceilDiv(Wide a, Wide b)
{
    return -floorDiv(-a, b);
}

Cents narrow(Wide value)
{
    if (value > kMaxInputCents * 1000)
        return kMaxInputCents * 1000;
    if (value < -kMaxInputCents * 1000)
        return -kMaxInputCents * 1000;
    return Cents(value);
}

} // namespace

Cents mulDiv(Cents amount, qint64 num, qint64 den, Rounding rounding)
{
    if (den == 0)
        return 0;
    if (den < 0) {
        den = -den;
        num = -num;
    }
    const Wide product = Wide(amount) * Wide(num);
    switch (rounding) {
    case Rounding::Floor: return narrow(floorDiv(product, den));
    case Rounding::Ceil: return narrow(ceilDiv(product, den));
    case Rounding::Commercial: {
        const Wide magnitude = floorDiv(2 * (product < 0 ? -product : product) + den, 2 * den);
        return narrow(product < 0 ? -magnitude : magnitude);
    }
    }
    return 0;
}

Cents applyRate(Cents amount, Rate rate, Rounding rounding)
{
    return mulDiv(amount, rate.num, rate.den, rounding);
}

qint64 floorDivide(qint64 a, qint64 b)
{
    return qint64(floorDiv(a, b));
}

qint64 floorEuros(Cents amount)
{
    return floorDivide(amount, 100);
}

Cents clampAmount(Cents amount)
{
    return qBound(-kMaxInputCents, amount, kMaxInputCents);
}

Cents parseAmount(const QString& text, bool* ok)
{
    if (ok)
        *ok = false;
    QString s = text.trimmed();
    s.remove(QLatin1Char(' '));
    bool negative = false;
    if (s.startsWith(QLatin1Char('-'))) {
        negative = true;
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1Char('+'))) {
        s.remove(0, 1);
    }
    if (s.isEmpty())
        return 0;
    // The decimal separator is the last '.' or ',' when at most two digits
    // follow it and the other kind does not appear after it.
    const int lastPoint = s.lastIndexOf(QLatin1Char('.'));
    const int lastComma = s.lastIndexOf(QLatin1Char(','));
    const int sepPos = qMax(lastPoint, lastComma);
    QString whole = s;
    QString fraction;
    if (sepPos >= 0) {
        const QChar sep = s.at(sepPos);
        const int sameKind = s.count(sep);
        const int digitsAfter = s.size() - sepPos - 1;
        const bool otherKindPresent = s.contains(sep == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.'));
        const bool isDecimal = (digitsAfter <= 2 && sameKind == 1) || otherKindPresent;
        if (isDecimal) {
            if (digitsAfter > 2 || digitsAfter == 0)
                return 0;
            whole = s.left(sepPos);
            fraction = s.mid(sepPos + 1);
            whole.remove(sep == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.'));
        } else {
            // Only thousands separators of one kind: groups of three digits.
            const QStringList groups = s.split(sep);
            for (int i = 1; i < groups.size(); ++i)
                if (groups.at(i).size() != 3)
                    return 0;
            if (groups.first().isEmpty() || groups.first().size() > 3)
                return 0;
            whole = groups.join(QString());
        }
    }
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    Wide value = 0;
    for (const QChar c : whole) {
        if (!c.isDigit() || c.unicode() > '9')
            return 0;
        value = value * 10 + (c.unicode() - '0');
        if (value > Wide(kMaxInputCents))
            return 0;
    }
    Wide cents = value * 100;
    for (int i = 0; i < 2; ++i) {
        int digit = 0;
        if (i < fraction.size()) {
            const QChar c = fraction.at(i);
            if (!c.isDigit() || c.unicode() > '9')
                return 0;
            digit = c.unicode() - '0';
        }
        cents += digit * (i == 0 ? 10 : 1);
    }
    if (cents > Wide(kMaxInputCents))
        return 0;
    if (ok)
        *ok = true;
    return negative ? -Cents(cents) : Cents(cents);
}

QString formatCents(Cents amount)
{
    const bool negative = amount < 0;
    const quint64 magnitude = negative ? quint64(-(amount + 1)) + 1 : quint64(amount);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(int(magnitude % 100), 2, 10, QLatin1Char('0'));
}

Cents centsFromDouble(double value, bool* ok)
{
    if (ok)
        *ok = false;
    if (!std::isfinite(value) || std::fabs(value) * 100.0 > double(kMaxInputCents))
        return 0;
    if (ok)
        *ok = true;
    return Cents(std::llround(value * 100.0));
}

QString inputLimitProblem(const QString& text, double euros)
{
    const double limit = double(kMaxInputCents) / 100.0;
    if (std::fabs(euros) <= limit)
        return QString();
    return QStringLiteral("Betrag \"%1\" ist größer als %2 €; mit größeren Beträgen kann die Steuerberechnung nicht rechnen")
        .arg(text.trimmed(), QLocale(QLocale::German).toString(limit, 'f', 2));
}

} // namespace TaxCalc
