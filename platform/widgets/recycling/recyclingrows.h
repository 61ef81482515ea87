#pragma once

#include <QtGlobal>

#include <vector>

namespace KVO {

// The vertical layout of a recycling list's rows, without widgets: row
// heights, their positions and the rows that meet a window. Rows that were
// never measured count with the default height; the first measured row sets
// it. A row's difference from the default sits in a Fenwick tree, so
// recording a height, finding a row's position and finding the rows at a
// position each take logarithmic time: a list of a million rows scrolls as
// quickly as one of a hundred.
class RecyclingRows
{
public:
    // Rows of the default height (40 pixels until a row is measured).
    static constexpr int initialDefaultHeight = 40;

    // All rows unmeasured again, with a new count.
    void reset(int count);
    // A new count; the rows that remain keep their heights.
    void resize(int count);
    int count() const { return int(m_heights.size()); }

    void setSpacing(int spacing);
    void setMargins(int top, int bottom);
    int defaultHeight() const { return m_defaultHeight; }

    // Records a row's measured height; true when a position changed.
    bool setHeight(int row, int height);
    int height(int row) const;
    // The y of the row's top edge.
    qint64 top(int row) const;
    qint64 totalHeight() const;

    // The rows that meet [y, y + height), as first and last row; first > last
    // when there is none.
    struct Range
    {
        int first = 0;
        int last = -1;
        bool contains(int row) const { return row >= first && row <= last; }
    };
    Range rowsIn(qint64 y, int height) const;

private:
    // The space from one row's top to the next one's for a default row.
    qint64 step() const { return qint64(m_defaultHeight) + m_spacing; }
    qint64 differenceBefore(int row) const;
    void addDifference(int row, qint64 difference);
    void rebuildTree();
    // The last row whose top is at or above y; -1 when there is none.
    int lastRowStartingBy(qint64 y) const;

    std::vector<int> m_heights;   // -1: the default height
    std::vector<qint64> m_tree;   // Fenwick tree (1-based) of height - default
    int m_defaultHeight = initialDefaultHeight;
    bool m_defaultMeasured = false;
    int m_spacing = 0;
    int m_topMargin = 0;
    int m_bottomMargin = 0;
};

} // namespace KVO
