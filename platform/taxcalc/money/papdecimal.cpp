#include "taxcalc/money/papdecimal.h"


namespace TaxCalc {

PapDecimal::Wide PapDecimal::pow10(int exponent)
{
    Wide value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

PapDecimal PapDecimal::parse(const char* text)
{
    Wide mantissa = 0;
    int scale = 0;
    bool negative = false;
    bool afterPoint = false;
    for (const char* c = text; *c; ++c) {
        if (*c == '-') {
            negative = true;
        } else if (*c == '.') {
            afterPoint = true;
        } else {
            mantissa = mantissa * 10 + (*c - '0');
            if (afterPoint)
                ++scale;
        }
    }
    return PapDecimal(negative ? -mantissa : mantissa, scale);
}

PapDecimal::Wide PapDecimal::mantissaAt(int scale) const
{
    return m_mantissa * pow10(scale - m_scale);
}

PapDecimal PapDecimal::operator+(const PapDecimal& other) const
{
    const int scale = qMax(m_scale, other.m_scale);
    return PapDecimal(mantissaAt(scale) + other.mantissaAt(scale), scale);
}

PapDecimal PapDecimal::operator-(const PapDecimal& other) const
{
    const int scale = qMax(m_scale, other.m_scale);
    return PapDecimal(mantissaAt(scale) - other.mantissaAt(scale), scale);
}

PapDecimal PapDecimal::operator*(const PapDecimal& other) const
{
    return PapDecimal(m_mantissa * other.m_mantissa, m_scale + other.m_scale);
}

PapDecimal::Wide PapDecimal::divideRounded(Wide numerator, Wide denominator, Mode mode)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator; // truncates toward zero
    if (mode == Mode::Up && numerator % denominator != 0)
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

PapDecimal PapDecimal::divide(const PapDecimal& divisor, int scale, Mode mode) const
{
    if (divisor.m_mantissa == 0)
        return PapDecimal(0, scale);
    const int exponent = scale - m_scale + divisor.m_scale;
    Wide numerator = m_mantissa;
    Wide denominator = divisor.m_mantissa;
    if (exponent >= 0)
        numerator *= pow10(exponent);
    else
        denominator *= pow10(-exponent);
    return PapDecimal(divideRounded(numerator, denominator, mode), scale);
}

PapDecimal PapDecimal::divideExact(qint64 divisor) const
{
    return divide(integer(divisor), m_scale + 10, Mode::Down);
}

PapDecimal PapDecimal::setScale(int scale, Mode mode) const
{
    if (scale >= m_scale)
        return PapDecimal(mantissaAt(scale), scale);
    return PapDecimal(divideRounded(m_mantissa, pow10(m_scale - scale), mode), scale);
}

int PapDecimal::compare(const PapDecimal& other) const
{
    const int scale = qMax(m_scale, other.m_scale);
    const Wide a = mantissaAt(scale);
    const Wide b = other.mantissaAt(scale);
    return a < b ? -1 : (a > b ? 1 : 0);
}

qint64 PapDecimal::toLong() const
{
    return qint64(setScale(0, Mode::Down).m_mantissa);
}

qint64 PapDecimal::toCents() const
{
    return qint64(setScale(2, Mode::Down).m_mantissa);
}

} // namespace TaxCalc
