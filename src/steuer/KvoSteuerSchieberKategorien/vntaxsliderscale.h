#pragma once

#include <array>

// The scale of the tax slider, without widgets: the amount of each of the
// 301 positions and where the coloured bands of the groove lie.
namespace vnTaxSliderScale {

constexpr int lastPosition = 300;
using Table = std::array<double, lastPosition + 1>;

// The amounts by flags and range (KVO::SteuerSchieberKategorie):
// - flags with 4 and neither 1 nor 2: a fixed scale from 100,000 at
//   position 0 through 0 at 150 to -100,000 at 300; the range is not used;
// - flags without 4: a growing scale of three linear pieces, R at 0, R/10 at
//   100, R/100 at 200, 0 at 300;
// - flags with 4 and 1 or 2: a shrinking scale, position p the negated
//   growing value of 300 - p (0 at 0, -R at 300).
Table valueTable(unsigned long flags, double range);

// The position of an amount: the exact position of an amount of the table;
// 0 for an amount above the value at 0 and 300 for one below the value at
// 300 (amounts 0 or less); otherwise the first position with the smallest
// non-negative difference (table value less the amount for an amount above
// 0, the amount less the table value otherwise), truncated to whole euros.
// Without a position with a non-negative difference, 0.
int positionForValue(const Table& table, double amount);

// The Qt range beyond the positions 0 to 300 on each side, so that the side
// margins of a slider of that width lie outside them: 300 / (width - 2 x
// margin) x margin, truncated; 0 for a slider no wider than its margins.
int sideRange(int width, int margin);

// Where positions lie on a slider width with its Qt range (inverted: the
// maximum at the left).
struct Geometry
{
    int width = 0;
    int minimum = 0;
    int maximum = lastPosition;
    int span() const { return maximum - minimum; }
    // x of a position: (maximum - position) x width / span; 0 without span.
    int x(int position) const;
};

// A band of the groove from x start to x end; start -1: not drawn.
struct Band
{
    int start = -1;
    int end = 0;
    bool isDrawn() const { return start >= 0; }
};

// The bands 0 (a change has full effect), 1 (none yet: below a threshold)
// and 2 (none any more: beyond a limit) and the scale labels shown, by the
// exact flag value, the base value V, threshold T, limit L and range R.
struct BandLayout
{
    Band bands[3];
    bool middleLabel = false;
    bool rightLabel = false;
};
BandLayout bandLayout(unsigned long flags, double base, double threshold, double limit, double range,
                      const Table& table, const Geometry& geometry);

} // namespace vnTaxSliderScale
