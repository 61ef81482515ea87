#pragma once

#include <QColor>
#include <QtGlobal>

#include <cmath>

namespace FenuTest {

// Relative luminance of a colour as the accessibility guidelines define it.
inline double luminance(const QColor& color)
{
    auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) + 0.0722 * channel(color.blue());
}

// Contrast ratio of two colours, from 1 (alike) to 21 (black on white).
inline double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace FenuTest
