#pragma once

#include "widgets/recycling/recyclinglist.h"
#include "widgets/recycling/recyclinglistadapter.h"

#include <QLabel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVector>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace KVO {

class BookingOverviewFilterModel;
class BookingOverviewModel;
class Flyout;

// Gives the recycling list the bookings of the current category in the
// proxy's order, one accordion each, reusing the accordions scrolled away.
class BookingOverviewListviewAdapter : public RecyclingListAdapter
{
    Q_OBJECT

public:
    explicit BookingOverviewListviewAdapter(QObject* parent = nullptr);

    void setCurrentCategory(const QModelIndex& proxyIndex);
    QModelIndex currentCategory() const { return m_currentCategory; }
    // The bookings shown, in display order.
    const QVector<QModelIndex>& bookingIndexes();

    QWidget* getView(int position, QWidget* reusable, QWidget* parent) override;
    int getCount() override;

signals:
    void ShowDocumentsClicked(QPushButton* button);
    void ShowDialogsClicked(QPushButton* button);

public slots:
    void updateCategoryBookings(const QModelIndex& index);
    void updateCategoryBookings();
    void onAccordionPartStateChanged();
    void onAccordionAnimationStart();

private:
    QPersistentModelIndex m_currentCategory;
    QPointer<BookingOverviewFilterModel> m_proxy;
    QPointer<BookingOverviewModel> m_model;
    QVector<QModelIndex> m_bookingIndexes;
    // The proxy's rows changed since the indexes were taken: they are taken
    // anew before the next use, so no row is read through a stale index.
    bool m_stale = false;
};

// The recycling list of the bookings, with its text for an empty result.
class BookingOverviewRecyclingList : public RecyclingList
{
    Q_OBJECT

public:
    explicit BookingOverviewRecyclingList(BookingOverviewListviewAdapter* adapter, QWidget* parent = nullptr);
    QLabel* nullLabel() const { return m_nullLabel; }

protected:
    void createNullWidget(bool show, QWidget* container) override;

private:
    BookingOverviewListviewAdapter* m_listAdapter;
    QVBoxLayout* m_nullLayout = nullptr;
    QLabel* m_nullLabel = nullptr;
};

// The right pane's list: the category's icon and name over its bookings.
class BookingOverviewListview : public QWidget
{
    Q_OBJECT

public:
    explicit BookingOverviewListview(QWidget* parent = nullptr);

    BookingOverviewListviewAdapter* adapter() const { return m_adapter; }
    BookingOverviewRecyclingList* recyclingList() const { return m_list; }
    QLabel* categoryName() const { return m_name; }

signals:
    void onClose();
    // The list took the proxy's bookings anew (after a sort, a filter or a
    // changed booking).
    void bookingsRebuilt();

public slots:
    void onCategorySelected(const QModelIndex& index);
    void onShowDocumentsClicked(QPushButton* button);
    void onDocumentClicked();
    void onShowDialogsClicked(QPushButton* button);
    void onOpenDialogClicked();
    void onProxyFilterChanged();
    void onProxySortChanged();
    void workNewFilter();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void rebuildBookings(bool fromTop);

    int m_startTimer = 0;
    int m_filterTimer = 0;
    QPointer<BookingOverviewModel> m_model;
    QPointer<BookingOverviewFilterModel> m_proxy;
    QLabel* m_icon = nullptr;
    QLabel* m_name = nullptr;
    BookingOverviewListviewAdapter* m_adapter = nullptr;
    BookingOverviewRecyclingList* m_list = nullptr;
};

// The right pane of the booking overview.
class BookingOverviewBookings : public QWidget
{
    Q_OBJECT

public:
    explicit BookingOverviewBookings(QWidget* parent = nullptr);
    BookingOverviewListview* listView() const { return m_listView; }

signals:
    void newSelection(const QModelIndex& index);
    void onClose();

public slots:
    void onNewSelection(const QModelIndex& index);

protected:
    bool event(QEvent* event) override;

private:
    BookingOverviewListview* m_listView;
};

} // namespace KVO
