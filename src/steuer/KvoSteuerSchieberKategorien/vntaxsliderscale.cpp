#include "steuer/KvoSteuerSchieberKategorien/vntaxsliderscale.h"

#include <cmath>
#include <limits>

namespace vnTaxSliderScale {

namespace {

void fillGrowing(Table& table, double r)
{
    for (int n = 100; n >= 1; --n) {
        table[100 - n] = n * (r - r / 10) / 100 + r / 10;
        table[200 - n] = n * (r / 10 - r / 100) / 100 + r / 100;
        table[300 - n] = n * r / 10000;
    }
    table[lastPosition] = 0;
}

void fillFixed(Table& table)
{
    for (int k = 0; k < 50; ++k) {
        table[k] = 100000 - 1800.0 * k;
        table[50 + k] = 10000 - 180.0 * k;
        table[100 + k] = 1000 - 20.0 * k;
    }
    table[150] = 0;
    for (int m = 1; m <= 150; ++m)
        table[150 + m] = -table[150 - m];
}

} // namespace

Table valueTable(unsigned long flags, double range)
{
    Table table{};
    const bool reduction = flags & 4;
    const bool bounded = flags & 3;
    if (reduction && !bounded) {
        fillFixed(table);
    } else if (!reduction) {
        fillGrowing(table, range);
    } else {
        Table growing{};
        fillGrowing(growing, range);
        for (int p = 0; p <= lastPosition; ++p)
            table[p] = -growing[lastPosition - p];
    }
    return table;
}

int positionForValue(const Table& table, double amount)
{
    // No cap on the difference: an amount far below the next table value
    // (wide ranges) still finds its position instead of falling to 0.
    double best = std::numeric_limits<double>::infinity();
    int bestPosition = 0;
    for (int p = 0; p <= lastPosition; ++p) {
        const double v = table[p];
        if (v == amount)
            return p;
        double difference;
        if (amount > 0) {
            if (amount > table[0])
                return 0;
            difference = v - amount;
        } else {
            if (table[lastPosition] > amount)
                return lastPosition;
            difference = amount - v;
        }
        const double d = std::trunc(difference);
        if (d >= 0 && d < best) {
            best = d;
            bestPosition = p;
        }
    }
    return bestPosition;
}

int sideRange(int width, int margin)
{
    if (width <= 2 * margin)
        return 0;
    return int(300.0 / (width - 2 * margin) * margin);
}

int Geometry::x(int position) const
{
    return span() == 0 ? 0 : (maximum - position) * width / span();
}

BandLayout bandLayout(unsigned long flags, double base, double threshold, double limit, double range,
                      const Table& table, const Geometry& geometry)
{
    BandLayout layout;
    for (Band& band : layout.bands)
        band.end = geometry.width;
    // The x of an amount; the ends of the scale count as its right end.
    const auto xOf = [&](double amount) {
        const int position = positionForValue(table, amount);
        return geometry.x(position == lastPosition ? 0 : position);
    };
    Band* b = layout.bands;
    switch (flags) {
    case 0:
    case 4:
        b[0].start = 0;
        layout.middleLabel = layout.rightLabel = flags == 4;
        break;
    case 1:
        if (base > threshold || threshold == 0) {
            b[0].start = 0;
        } else if (threshold > base) {
            const int x = xOf(threshold - base);
            b[1] = {0, x - 1};
            b[0].start = x;
        }
        break;
    case 2:
        if (base > limit || limit == 0) {
            b[2].start = 0;
        } else if (limit - base > range) {
            b[0].start = 0;
        } else {
            const double d = limit - base;
            const int x = xOf(d);
            b[0].start = 0;
            if (d < 10000) {
                b[0].end = x;
                b[2].start = x + 1;
            }
        }
        break;
    case 3:
        if (base > limit) {
            b[2].start = 0;
        } else {
            const int x1 = geometry.x(positionForValue(table, threshold - base));
            const int x2 = geometry.x(positionForValue(table, limit - base));
            b[0] = {0, x1 - 1};
            b[1] = {x1, x2 - 1};
            b[2].start = x2;
            if (threshold == 0 || base > threshold) {
                b[0].start = -1;
                b[1].start = 0;
            }
            if (limit - base > table[0]) {
                b[1].end = geometry.width;
                b[2].start = -1;
            }
        }
        break;
    case 5:
        if (limit > range || range == 0) {
            b[2].start = 0;
        } else if (limit == 0) {
            b[0].start = 0;
        } else {
            const int x = xOf(limit - base);
            b[0] = {0, x - 1};
            b[2].start = x;
        }
        break;
    case 6:
        layout.rightLabel = true;
        if (limit > base) {
            b[2].start = 0;
        } else {
            const int x = xOf(limit - base);
            b[1] = {0, x - 1};
            b[0].start = x;
        }
        break;
    case 16:
    case 20:
        b[2].start = 0;
        break;
    default:
        break;
    }
    return layout;
}

} // namespace vnTaxSliderScale
