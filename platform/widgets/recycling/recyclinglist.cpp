#include "widgets/recycling/recyclinglist.h"

#include "widgets/recycling/recyclinglistadapter.h"
#include "widgets/scroll/scrollbar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariant>
#include <QWheelEvent>

#include <algorithm>

namespace KVO {

namespace {
// Enough passes for rows whose measured heights move others into view.
const int maxLayoutPasses = 8;
const int scrollStep = 40;
} // namespace

RecyclingList::RecyclingList(QWidget* parent)
    : QWidget(parent), m_container(new QWidget(this)), m_scrollBar(new ScrollBar(Qt::Vertical, this))
{
    m_container->setObjectName(QStringLiteral("recyclingListContainer"));
    m_scrollBar->setProperty("DRAWHINT_NOPAINT_DISABLED", true);
    m_scrollBar->setSingleStep(scrollStep);
    m_scrollBar->setRange(0, 0);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &RecyclingList::layoutRows);
}

void RecyclingList::setAdapter(RecyclingListAdapter* adapter)
{
    if (m_adapter) {
        disconnect(m_adapter, nullptr, this, nullptr);
        deleteWidgets();
    }
    m_adapter = adapter;
    if (adapter) {
        connect(adapter, &RecyclingListAdapter::signalUpdateRecyclingListOne, this, &RecyclingList::slotUpdateOne);
        connect(adapter, &RecyclingListAdapter::signalUpdateRecyclingListAll, this, &RecyclingList::slotUpdateAll);
    }
    slotResetAll();
}

void RecyclingList::setSpacing(int spacing)
{
    m_rows.setSpacing(spacing);
    layoutRows();
}

void RecyclingList::setVerticalMargins(int top, int bottom)
{
    m_rows.setMargins(top, bottom);
    layoutRows();
}

QList<int> RecyclingList::shownRows() const
{
    QList<int> rows = m_shown.keys();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RecyclingList::scrollToRow(int row)
{
    if (row >= 0 && row < m_rows.count())
        m_scrollBar->setValue(int(qMin<qint64>(m_rows.top(row), m_scrollBar->maximum())));
}

void RecyclingList::slotResetAll()
{
    releaseAll();
    m_rows.reset(m_adapter ? m_adapter->getCount() : 0);
    m_scrollBar->setValue(0);
    layoutRows();
    announceEmptiness();
}

void RecyclingList::slotUpdateAll()
{
    const int count = m_adapter ? m_adapter->getCount() : 0;
    m_rows.resize(count);
    const QList<int> rows = shownRows();
    for (const int row : rows) {
        QWidget* widget = m_shown.take(row);
        if (row < count) {
            fill(row, widget);
        } else {
            widget->hide();
            m_free.append(widget);
        }
    }
    layoutRows();
    announceEmptiness();
}

void RecyclingList::slotUpdateOne(int position)
{
    if (!m_adapter || !m_shown.contains(position))
        return;
    fill(position, m_shown.take(position));
    layoutRows();
}

void RecyclingList::createNullWidget(bool, QWidget*)
{
}

void RecyclingList::announceEmptiness()
{
    if (m_adapter)
        createNullWidget(m_rows.count() == 0, m_container);
}

void RecyclingList::release(int row)
{
    QWidget* widget = m_shown.take(row);
    if (!widget)
        return;
    widget->hide();
    m_free.append(widget);
}

void RecyclingList::releaseAll()
{
    const QList<int> rows = m_shown.keys();
    for (const int row : rows)
        release(row);
}

void RecyclingList::deleteWidgets()
{
    qDeleteAll(m_shown);
    m_shown.clear();
    qDeleteAll(m_free);
    m_free.clear();
}

bool RecyclingList::fill(int row, QWidget* reusable)
{
    QWidget* widget = m_adapter->getView(row, reusable, m_container);
    if (reusable && widget != reusable) {
        reusable->hide();
        m_free.append(reusable);
    }
    if (!widget)
        return false;
    m_free.removeOne(widget);
    if (widget->parentWidget() != m_container)
        widget->setParent(m_container);
    m_shown.insert(row, widget);
    const int height = widget->testAttribute(Qt::WA_Resized) ? widget->height() : widget->sizeHint().height();
    return m_rows.setHeight(row, height);
}

void RecyclingList::updateScrollRange()
{
    const int page = m_container->height();
    const qint64 overflow = qMax<qint64>(0, m_rows.totalHeight() - page);
    m_scrollBar->setRange(0, int(qMin<qint64>(overflow, INT_MAX)));
    m_scrollBar->setPageStep(qMax(1, page));
    m_scrollBar->setEnabled(overflow > 0);
}

void RecyclingList::layoutRows()
{
    if (m_layingOut)
        return;
    m_layingOut = true;
    QElapsedTimer clock;
    clock.start();
    bool made = false;
    bool deferred = false;
    if (!m_adapter)
        releaseAll();
    for (int pass = 0; m_adapter && pass < maxLayoutPasses && !deferred; ++pass) {
        updateScrollRange();
        const RecyclingRows::Range range = m_rows.rowsIn(m_scrollBar->value(), m_container->height());
        const QList<int> shown = m_shown.keys();
        for (const int row : shown) {
            if (!range.contains(row))
                release(row);
        }
        bool moved = false;
        for (int row = range.first; row <= range.last && m_adapter; ++row) {
            if (m_shown.contains(row))
                continue;
            if (m_free.isEmpty()) {
                if (made && clock.elapsed() >= m_makingBudget) {
                    deferred = true;
                    break;
                }
                made = true;
                moved = fill(row, nullptr) || moved;
            } else {
                moved = fill(row, m_free.takeLast()) || moved;
            }
        }
        if (!moved)
            break;
    }
    updateScrollRange();
    const int offset = m_scrollBar->value();
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        it.value()->setGeometry(0, int(m_rows.top(it.key()) - offset), m_container->width(),
                                m_rows.height(it.key()));
        it.value()->show();
    }
    widenForRows();
    m_layingOut = false;
    if (deferred && !m_makingLater) {
        m_makingLater = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_makingLater = false;
                layoutRows();
            },
            Qt::QueuedConnection);
    }
}

void RecyclingList::widenForRows()
{
    int widest = m_rowMinimumWidth;
    for (const QWidget* widget : qAsConst(m_shown))
        widest = qMax(widest, widget->minimumSizeHint().width());
    if (widest == m_rowMinimumWidth)
        return;
    m_rowMinimumWidth = widest;
    updateGeometry();
}

QSize RecyclingList::minimumSizeHint() const
{
    return QWidget::minimumSizeHint().expandedTo(QSize(m_rowMinimumWidth + m_scrollBar->sizeHint().width(), 0));
}

void RecyclingList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int barWidth = m_scrollBar->sizeHint().width();
    m_container->setGeometry(0, 0, qMax(0, width() - barWidth), height());
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    layoutRows();
}

void RecyclingList::wheelEvent(QWheelEvent* event)
{
    QCoreApplication::sendEvent(m_scrollBar, event);
}

} // namespace KVO
