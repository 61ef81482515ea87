#pragma once

#include "widgets/recycling/recyclingrows.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollBar;

namespace KVO {

class RecyclingListAdapter;

// A vertical list that makes widgets only for the rows on screen and gives
// the widgets of rows that scroll away back to the adapter for other rows,
// so a list of 100,000 rows needs a screenful of widgets (see
// RecyclingListAdapter for what it asks). Rows fill the list's width and lie
// one below the other with the spacing between them and the top and bottom
// margins around them.
//
// slotResetAll: the rows are new (another selection, filter or order): the
// list reads the count, forgets every row height and goes back to the top.
// slotUpdateAll: the list reads the count and asks for the rows on screen
// again, keeping its place. After both, and after setAdapter,
// createNullWidget(true, container) is called when there is no row and
// createNullWidget(false, container) otherwise; the base shows nothing.
//
// Making a row's widget costs far more than filling a free one: once a turn
// has spent its making budget, the rows still without a widget get theirs
// in the next turns, so a screenful of new rows never stalls the event loop.
class RecyclingList : public QWidget
{
    Q_OBJECT

public:
    explicit RecyclingList(QWidget* parent = nullptr);

    // The adapter stays the caller's; its widgets of an earlier adapter are
    // deleted.
    void setAdapter(RecyclingListAdapter* adapter);
    RecyclingListAdapter* adapter() const { return m_adapter; }

    // The time a turn may spend before it makes no further widget (at least
    // one is made each turn); 0 makes one widget a turn.
    void setMakingBudget(int milliseconds) { m_makingBudget = qMax(0, milliseconds); }

    void setSpacing(int spacing);
    void setVerticalMargins(int top, int bottom);

    // The widget the rows lie in.
    QWidget* container() const { return m_container; }
    QScrollBar* verticalScrollBar() const { return m_scrollBar; }
    // The widget shown for a row; null when the row is not on screen.
    QWidget* widgetForRow(int row) const { return m_shown.value(row); }
    // The rows on screen, in order.
    QList<int> shownRows() const;
    // Scrolls so that the row's top is at the top of the list.
    void scrollToRow(int row);

    // As wide as the widest row shown so far needs (its minimum size hint)
    // beside the scroll bar, so that rows that fill the width are never cut.
    QSize minimumSizeHint() const override;

public slots:
    void slotResetAll();
    void slotUpdateAll();
    void slotUpdateOne(int position);

protected:
    virtual void createNullWidget(bool show, QWidget* container);

    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void releaseAll();
    void release(int row);
    void deleteWidgets();
    bool fill(int row, QWidget* reusable);
    void layoutRows();
    void updateScrollRange();
    void announceEmptiness();
    void widenForRows();

    QPointer<RecyclingListAdapter> m_adapter;
    QWidget* m_container;
    QScrollBar* m_scrollBar;
    RecyclingRows m_rows;
    QHash<int, QWidget*> m_shown;
    QList<QWidget*> m_free;
    bool m_layingOut = false;
    int m_rowMinimumWidth = 0;
    bool m_makingLater = false;
    int m_makingBudget = 10;
};

} // namespace KVO
