/*
 * Works through the parents one at a time: a merge sort orders the current parent's rows one
 * element per step, the filter then tests the rows in that order, and last the way back from
 * source to proxy row is built. m_parent, m_sorting and m_filtered hold the place between calls,
 * so work can return at its time check and go on from there. When work returns true, the orders
 * and the shown rows are complete and can be taken.
 */
#include "services/finance/overview/bookingoverviewarrangement.h"

#include "services/finance/overview/bookingoverviewitem.h"

#include <QElapsedTimer>

#include <algorithm>
#include <numeric>

namespace KVO {

namespace {

// Rows between two looks at the clock.
constexpr int kStepsPerCheck = 256;

} // namespace

// Every source row must be below childCount. With sourceRows {2, 0} and three children, proxyRows
// becomes {1, -1, 0}.
void ShownRows::indexSources(int childCount)
{
    proxyRows.fill(-1, childCount);
    for (int row = 0; row < sourceRows.size(); ++row)
        proxyRows[sourceRows.at(row)] = row;
}

void ShownRows::appendSources(const QVector<int>& rows, int childCount)
{
    // Grows by the vector's own steps: an exact reserve per slice would copy
    // all rows each time, making a load quadratic.
    const int before = proxyRows.size();
    if (childCount > before) {
        proxyRows.resize(childCount);
        std::fill(proxyRows.begin() + before, proxyRows.end(), -1);
    }
    for (int row : rows) {
        proxyRows[row] = sourceRows.size();
        sourceRows.append(row);
    }
}

BookingOverviewArrangement::BookingOverviewArrangement(const QVector<const BookingOverviewItem*>& parents,
                                                       Before before, Accepts accepts, OrderTree orders)
    : m_parents(parents), m_before(std::move(before)), m_accepts(std::move(accepts)), m_orders(std::move(orders))
{
    startParent();
}

// With m_before empty the parent's order is used as given, so only the filter's place is reset. A
// parent of no or one child needs no merging and gets its order at once.
void BookingOverviewArrangement::startParent()
{
    ++m_parent;
    m_filtered = 0;
    m_sorting = false;
    if (m_parent >= m_parents.size())
        return;
    const BookingOverviewItem* parent = m_parents.at(m_parent);
    const int count = parent->childCount();
    m_shown[parent].sourceRows.reserve(count);
    if (!m_before)
        return;
    m_from.resize(count);
    std::iota(m_from.begin(), m_from.end(), 0);
    m_to.resize(count);
    m_width = 1;
    m_left = 0;
    m_merging = false;
    m_sorting = count > 1;
    if (!m_sorting)
        m_orders[parent] = m_from;
}

bool BookingOverviewArrangement::sortStep()
{
    const BookingOverviewItem* parent = m_parents.at(m_parent);
    const int count = m_from.size();
    if (!m_merging) {
        // Clamped for the tail: with 5 rows, width 2 and left 4, mid and end are both 5, so the
        // right run is empty and the last row is just copied.
        m_mid = std::min(m_left + m_width, count);
        m_end = std::min(m_left + 2 * m_width, count);
        m_i = m_left;
        m_j = m_mid;
        m_k = m_left;
        m_merging = true;
    }
    // Stable: of equal rows the left run's goes first.
    if (m_i < m_mid && (m_j >= m_end || !m_before(parent->child(m_from.at(m_j)), parent->child(m_from.at(m_i)))))
        m_to[m_k++] = m_from.at(m_i++);
    else
        m_to[m_k++] = m_from.at(m_j++);
    if (m_k < m_end)
        return false;
    m_merging = false;
    m_left = m_end;
    if (m_left < count)
        return false;
    std::swap(m_from, m_to);
    m_width *= 2;
    m_left = 0;
    if (m_width < count)
        return false;
    m_orders[parent] = std::move(m_from);
    m_from = QVector<int>();
    m_to = QVector<int>();
    return true;
}

void BookingOverviewArrangement::narrow(Accepts accepts)
{
    m_accepts = std::move(accepts);
    const int walked = std::min<int>(m_parent + 1, m_parents.size());
    for (int i = 0; i < walked; ++i) {
        const BookingOverviewItem* parent = m_parents.at(i);
        QVector<int>& order = m_orders[parent];
        QVector<int> again = std::move(m_shown[parent].sourceRows);
        // The rows from m_filtered on have not been tested yet and must stay in. From order {4, 1,
        // 3, 0} with two rows tested and only 4 accepted, {4, 3, 0} is left to walk; parents not
        // yet reached keep their whole order.
        if (i == m_parent)
            again += order.mid(m_filtered);
        order = std::move(again);
        m_shown[parent] = ShownRows();
    }
    m_parent = -1;
    startParent();
}

bool BookingOverviewArrangement::work(qint64 budgetNs)
{
    QElapsedTimer clock;
    clock.start();
    int steps = 0;
    while (m_parent < m_parents.size()) {
        // The clock is first read at step 256, so a tree needing fewer steps is finished in one
        // call whatever the budget.
        if (++steps % kStepsPerCheck == 0 && clock.nsecsElapsed() > budgetNs)
            return false;
        const BookingOverviewItem* parent = m_parents.at(m_parent);
        if (m_sorting) {
            m_sorting = !sortStep();
            continue;
        }
        const QVector<int>& order = m_orders[parent];
        if (m_filtered < order.size()) {
            const int row = order.at(m_filtered++);
            if (m_accepts(parent->child(row)))
                m_shown[parent].sourceRows.append(row);
            continue;
        }
        m_shown[parent].indexSources(parent->childCount());
        startParent();
    }
    return true;
}

} // namespace KVO
