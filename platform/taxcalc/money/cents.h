#pragma once

#include <QString>
#include <QtGlobal>

// Amounts of the tax computation: whole cents in a 64-bit integer. Every
// figure of an assessment is exact; rates are exact fractions, and a rate is
// applied with an explicit rounding direction, never through a binary double.

namespace TaxCalc {

using Cents = qint64;

constexpr Cents euros(qint64 wholeEuros) { return wholeEuros * 100; }

// Inputs are held within this bound (10^10 euros), far above any real case
// and far below the point where a product with a rate or a count overflows.
constexpr Cents kMaxInputCents = Cents(1000000000000LL);

// An exact rate num/den, for example 5.5 % = {55, 1000}, two thirds = {2, 3}.
struct Rate
{
    qint64 num = 0;
    qint64 den = 1;
};

enum class Rounding {
    Floor,      // toward minus infinity
    Ceil,       // toward plus infinity
    Commercial  // to the nearest, half a cent away from zero
};

// amount * rate, rounded to whole cents in the given direction.
Cents applyRate(Cents amount, Rate rate, Rounding rounding);
// amount * num / den with the given rounding (den > 0).
Cents mulDiv(Cents amount, qint64 num, qint64 den, Rounding rounding);
// a / b rounded toward minus infinity (b != 0).
qint64 floorDivide(qint64 a, qint64 b);
// Whole euros of an amount, rounded down (toward minus infinity).
qint64 floorEuros(Cents amount);

Cents clampAmount(Cents amount);

// Reads an amount written with a decimal point or a decimal comma, optional
// thousands separators of the other kind and at most two decimals
// ("1234.5", "1.234,56", "-12"). Anything else is unreadable: the result is
// 0 and *ok (when given) false. Exact: no binary floating point on the way.
Cents parseAmount(const QString& text, bool* ok = nullptr);
// An amount as plain text with two decimals and a point ("-1234.05").
QString formatCents(Cents amount);
// A double from outside (a script value) to cents, rounded to the nearest
// cent; not finite or out of range gives 0 and *ok false.
Cents centsFromDouble(double value, bool* ok = nullptr);
// Why a reader refuses an amount of a file (text as written, euros as
// read): beyond kMaxInputCents either way, more than the computation
// takes. Empty when within.
QString inputLimitProblem(const QString& text, double euros);

} // namespace TaxCalc
