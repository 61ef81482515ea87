#include "widgets/recycling/recyclingrows.h"

namespace KVO {

void RecyclingRows::reset(int count)
{
    m_heights.assign(size_t(qMax(0, count)), -1);
    m_tree.assign(m_heights.size() + 1, 0);
}

void RecyclingRows::resize(int count)
{
    m_heights.resize(size_t(qMax(0, count)), -1);
    rebuildTree();
}

void RecyclingRows::setSpacing(int spacing)
{
    m_spacing = qMax(0, spacing);
}

void RecyclingRows::setMargins(int top, int bottom)
{
    m_topMargin = qMax(0, top);
    m_bottomMargin = qMax(0, bottom);
}

bool RecyclingRows::setHeight(int row, int height)
{
    if (row < 0 || row >= count())
        return false;
    height = qMax(0, height);
    bool changed = false;
    if (!m_defaultMeasured) {
        // Nothing is measured yet, so every difference is 0 and stays so.
        m_defaultMeasured = true;
        changed = height != m_defaultHeight;
        m_defaultHeight = height;
    }
    const int old = this->height(row);
    m_heights[size_t(row)] = height == m_defaultHeight ? -1 : height;
    if (height != old) {
        addDifference(row, qint64(height) - old);
        changed = true;
    }
    return changed;
}

int RecyclingRows::height(int row) const
{
    const int stored = m_heights[size_t(row)];
    return stored < 0 ? m_defaultHeight : stored;
}

qint64 RecyclingRows::differenceBefore(int row) const
{
    qint64 sum = 0;
    for (size_t index = size_t(row); index > 0; index -= index & (~index + 1))
        sum += m_tree[index];
    return sum;
}

void RecyclingRows::addDifference(int row, qint64 difference)
{
    for (size_t index = size_t(row) + 1; index < m_tree.size(); index += index & (~index + 1))
        m_tree[index] += difference;
}

void RecyclingRows::rebuildTree()
{
    m_tree.assign(m_heights.size() + 1, 0);
    for (size_t index = 1; index < m_tree.size(); ++index) {
        const int stored = m_heights[index - 1];
        m_tree[index] += stored < 0 ? 0 : qint64(stored) - m_defaultHeight;
        const size_t parent = index + (index & (~index + 1));
        if (parent < m_tree.size())
            m_tree[parent] += m_tree[index];
    }
}

qint64 RecyclingRows::top(int row) const
{
    return m_topMargin + qint64(row) * step() + differenceBefore(row);
}

qint64 RecyclingRows::totalHeight() const
{
    if (m_heights.empty())
        return 0;
    return top(count()) - m_spacing + m_bottomMargin;
}

int RecyclingRows::lastRowStartingBy(qint64 y) const
{
    // Walks down the tree for the largest p whose first p rows, top to top,
    // fit between the first row's top and y; row p then starts by y. Each
    // tree node covers a run of rows of known length.
    const qint64 limit = y - m_topMargin;
    if (limit < 0 || m_heights.empty())
        return -1;
    size_t position = 0;
    qint64 used = 0;
    size_t stride = 1;
    while (stride * 2 < m_tree.size())
        stride *= 2;
    for (; stride > 0; stride /= 2) {
        const size_t next = position + stride;
        if (next < m_tree.size()) {
            const qint64 span = m_tree[next] + qint64(stride) * step();
            if (used + span <= limit) {
                position = next;
                used += span;
            }
        }
    }
    return qMin(int(position), count() - 1);
}

RecyclingRows::Range RecyclingRows::rowsIn(qint64 y, int height) const
{
    Range range;
    if (m_heights.empty() || height <= 0)
        return range;
    // The last row starting by y may end in the gap above y.
    int first = qMax(0, lastRowStartingBy(y));
    if (top(first) + this->height(first) <= y)
        ++first;
    range.first = first;
    range.last = lastRowStartingBy(y + height - 1);
    return range;
}

} // namespace KVO
