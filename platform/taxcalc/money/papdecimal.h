#pragma once

#include <QtGlobal>

// An exact decimal number (mantissa * 10^-scale) with the operations and the
// two rounding modes that the official wage-tax flow plans are written in:
// DOWN rounds toward zero, UP away from zero. Products are exact; a quotient
// is taken to a stated number of decimals.

namespace TaxCalc {

class PapDecimal
{
public:
    enum class Mode { Down, Up };

    constexpr PapDecimal() = default;
    static PapDecimal integer(qint64 value) { return PapDecimal(value, 0); }
    // value / 100: an amount given in cents.
    static PapDecimal cents(qint64 value) { return PapDecimal(value, 2); }
    // mantissa * 10^-scale, e.g. a factor given in thousandths.
    static PapDecimal scaled(qint64 mantissa, int scale) { return PapDecimal(mantissa, scale); }
    // A constant written as text ("0.0935", "-8475.44").
    static PapDecimal parse(const char* text);

    PapDecimal operator+(const PapDecimal& other) const;
    PapDecimal operator-(const PapDecimal& other) const;
    PapDecimal operator*(const PapDecimal& other) const;
    PapDecimal operator*(qint64 factor) const { return *this * integer(factor); }
    // Quotient rounded to the given number of decimals.
    PapDecimal divide(const PapDecimal& divisor, int scale, Mode mode) const;
    PapDecimal divide(qint64 divisor, int scale, Mode mode) const { return divide(integer(divisor), scale, mode); }
    // Quotient where it terminates within ten more decimals (the flow plans
    // only divide exactly by 100, 500 or 12 where that holds).
    PapDecimal divideExact(qint64 divisor) const;
    PapDecimal setScale(int scale, Mode mode) const;

    int compare(const PapDecimal& other) const;
    bool operator<(const PapDecimal& o) const { return compare(o) < 0; }
    bool operator>(const PapDecimal& o) const { return compare(o) > 0; }
    bool operator<=(const PapDecimal& o) const { return compare(o) <= 0; }
    bool operator>=(const PapDecimal& o) const { return compare(o) >= 0; }
    bool operator==(const PapDecimal& o) const { return compare(o) == 0; }
    bool operator!=(const PapDecimal& o) const { return compare(o) != 0; }

    // The value in whole units after rounding toward zero (BigDecimal's
    // longValue()).
    qint64 toLong() const;
    // The value in cents, rounded toward zero.
    qint64 toCents() const;

private:
    using Wide = __int128;
    constexpr PapDecimal(Wide mantissa, int scale) : m_mantissa(mantissa), m_scale(scale) {}
    static Wide pow10(int exponent);
    static Wide divideRounded(Wide numerator, Wide denominator, Mode mode);
    Wide mantissaAt(int scale) const;

    Wide m_mantissa = 0;
    int m_scale = 0;
};

} // namespace TaxCalc
