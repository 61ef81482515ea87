#include "widgets/recycling/recyclingrows.h"

#include <algorithm>

namespace KVO {

void RecyclingRows::reset(int count)
{
    m_heights.assign(size_t(qMax(0, count)), -1);
    m_dirty = true;
}

void RecyclingRows::resize(int count)
{
    m_heights.resize(size_t(qMax(0, count)), -1);
    m_dirty = true;
}

void RecyclingRows::setSpacing(int spacing)
{
    m_spacing = qMax(0, spacing);
    m_dirty = true;
}

void RecyclingRows::setMargins(int top, int bottom)
{
    m_topMargin = qMax(0, top);
    m_bottomMargin = qMax(0, bottom);
    m_dirty = true;
}

bool RecyclingRows::setHeight(int row, int height)
{
    if (row < 0 || row >= count())
        return false;
    height = qMax(0, height);
    bool changed = false;
    if (!m_defaultMeasured) {
        m_defaultMeasured = true;
        changed = height != m_defaultHeight;
        m_defaultHeight = height;
    }
    const int stored = height == m_defaultHeight ? -1 : height;
    if (m_heights[size_t(row)] != stored) {
        m_heights[size_t(row)] = stored;
        changed = true;
    }
    m_dirty = m_dirty || changed;
    return changed;
}

int RecyclingRows::height(int row) const
{
    const int stored = m_heights[size_t(row)];
    return stored < 0 ? m_defaultHeight : stored;
}

void RecyclingRows::sum() const
{
    if (!m_dirty)
        return;
    m_tops.resize(m_heights.size() + 1);
    qint64 y = m_topMargin;
    for (size_t row = 0; row < m_heights.size(); ++row) {
        m_tops[row] = y;
        y += (m_heights[row] < 0 ? m_defaultHeight : m_heights[row]) + m_spacing;
    }
    m_tops[m_heights.size()] = y;
    m_dirty = false;
}

qint64 RecyclingRows::top(int row) const
{
    sum();
    return m_tops[size_t(row)];
}

qint64 RecyclingRows::totalHeight() const
{
    if (m_heights.empty())
        return 0;
    sum();
    return m_tops.back() - m_spacing + m_bottomMargin;
}

RecyclingRows::Range RecyclingRows::rowsIn(qint64 y, int height) const
{
    Range range;
    if (m_heights.empty() || height <= 0)
        return range;
    sum();
    const auto rowTops = m_tops.cbegin();
    const auto rowEnd = m_tops.cbegin() + qint64(m_heights.size());
    // The last row starting at or above y; it may end in the gap above y.
    int first = int(std::upper_bound(rowTops, rowEnd, y) - rowTops) - 1;
    first = qMax(0, first);
    if (m_tops[size_t(first)] + this->height(first) <= y)
        ++first;
    const int last = int(std::lower_bound(rowTops, rowEnd, y + height) - rowTops) - 1;
    range.first = first;
    range.last = qMin(last, count() - 1);
    return range;
}

} // namespace KVO
