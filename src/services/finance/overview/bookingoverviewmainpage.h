#pragma once

#include "accounts/booking/booking.h"

#include <QList>
#include <QWidget>

class QSplitter;

namespace KVO {

class BookingOverviewBookings;
class BookingOverviewLoader;
class BookingOverviewNavigation;
class BookingOverviewToolbar;

// The page of the booking overview: builds model and proxy from the case's
// bookings, registers them and lays out toolbar, category tree and list.
class BookingOverviewMainpage : public QWidget
{
    Q_OBJECT

public:
    explicit BookingOverviewMainpage(QWidget* parent = nullptr);

    BookingOverviewToolbar* toolbar() const { return m_toolbar; }
    QSplitter* splitter() const { return m_splitter; }
    BookingOverviewNavigation* navigation() const { return m_navigation; }
    BookingOverviewBookings* bookings() const { return m_bookings; }

    // All bookings are in the model.
    bool isLoaded() const;

    // The splitter's sizes of the last move, for the run.
    static QList<int>& savedSplitterSizes();

signals:
    void showBankingSetupRequest();
    void synchronizeRequest();
    void onClose();
    void onDataChangedBooking(const KVO::Booking& booking);
    void bookingsLoaded();

public slots:
    void setDefaultFocus();
    void onTextFilterChanged(const QString& text);
    void onFilterCleared();
    void splitterMoved(int position, int index);

private:
    void buildLayout();

    BookingOverviewToolbar* m_toolbar = nullptr;
    QSplitter* m_splitter = nullptr;
    BookingOverviewNavigation* m_navigation = nullptr;
    BookingOverviewBookings* m_bookings = nullptr;
    BookingOverviewLoader* m_loader = nullptr;
};

} // namespace KVO
