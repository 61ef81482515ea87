#pragma once

#include <QHash>
#include <QVector>
#include <functional>

namespace KVO {

class BookingOverviewItem;

// The rows one parent of the overview shows, in the list's order, and back.
struct ShownRows
{
    QVector<int> sourceRows;  // proxy row -> source row
    QVector<int> proxyRows;   // source row -> proxy row, -1 when filtered out

    // Fills proxyRows from sourceRows for a parent of that many children.
    void indexSources(int childCount);
    // Shows rows appended to the parent at the end of the list, indexing
    // only them: the parent has grown to childCount children.
    void appendSources(const QVector<int>& rows, int childCount);
};

using ShownTree = QHash<const BookingOverviewItem*, ShownRows>;
// Every child row of each parent, sorted for the order shown.
using OrderTree = QHash<const BookingOverviewItem*, QVector<int>>;

// Sorts and filters the rows of the overview's parents in steps, so that
// the work over 200,000 rows spreads over turns of the event loop and the
// window never waits for it. Sorting is a bottom-up merge sort that can stop
// after any element; filtering walks the sorted rows. Works on the window's
// thread: the nodes may change between turns only by rows appended, which
// the owner answers by starting anew.
class BookingOverviewArrangement
{
public:
    // Whether the first sibling goes before the second; a strict total order.
    using Before = std::function<bool(const BookingOverviewItem*, const BookingOverviewItem*)>;
    using Accepts = std::function<bool(const BookingOverviewItem*)>;

    // Without before, the orders given hold; they must then cover every parent.
    BookingOverviewArrangement(const QVector<const BookingOverviewItem*>& parents, Before before, Accepts accepts,
                               OrderTree orders);

    // Works until done or, checked every few hundred rows, the time given
    // is spent; true when done. Small trees are done in the first call.
    bool work(qint64 budgetNs);
    bool sorts() const { return bool(m_before); }
    // Takes a stricter filter, one that lets through only rows the current
    // one does, without a walk over the rows rejected so far: the rows
    // accepted so far are walked again, the rest as they come. Not while
    // sorting.
    void narrow(Accepts accepts);

    OrderTree takeOrders() { return std::move(m_orders); }
    ShownTree takeShown() { return std::move(m_shown); }

private:
    // One element of the merge sort of the current parent; true when sorted.
    bool sortStep();
    void startParent();

    QVector<const BookingOverviewItem*> m_parents;
    Before m_before;
    Accepts m_accepts;
    OrderTree m_orders;
    ShownTree m_shown;

    int m_parent = -1;
    bool m_sorting = false;
    int m_filtered = 0;
    // The merge sort of the current parent: runs of m_width in m_from merge
    // into m_to; m_mid and m_end bound the pair of runs in work.
    QVector<int> m_from;
    QVector<int> m_to;
    int m_width = 1;
    int m_left = 0;
    int m_mid = 0;
    int m_end = 0;
    int m_i = 0;
    int m_j = 0;
    int m_k = 0;
    bool m_merging = false;
};

} // namespace KVO
