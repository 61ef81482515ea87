#pragma once

#include <QtGlobal>

#include <vector>

namespace KVO {

// The vertical layout of a recycling list's rows, without widgets: row
// heights, their positions and the rows that meet a window. Rows that were
// never measured count with the default height; the first measured row sets
// it. Positions are summed again only after a height changed (linear in the
// number of rows), and finding rows is a binary search, so a list of 100,000
// rows stays quick.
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
    void sum() const;

    std::vector<int> m_heights; // -1: the default height
    mutable std::vector<qint64> m_tops;
    mutable bool m_dirty = true;
    int m_defaultHeight = initialDefaultHeight;
    bool m_defaultMeasured = false;
    int m_spacing = 0;
    int m_topMargin = 0;
    int m_bottomMargin = 0;
};

} // namespace KVO
