#pragma once

#include "services/finance/overview/bookingoverviewdata.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace KVO {

class BookingOverviewModel;

// Puts the case's bookings into the overview's model in slices of a few
// milliseconds, in the order the store gives them (newest first), so that
// the window stays responsive on 100,000 bookings and the proxy, sorted by
// date descending, takes each slice as one range.
class BookingOverviewLoader : public QObject
{
    Q_OBJECT

public:
    // The bookings are read from the source in the first step after start,
    // so that the window shows before.
    BookingOverviewLoader(std::function<QList<Booking>()> source, const QVector<BookingTaxCategory>& categories,
                          BookingOverviewModel* model, QObject* parent = nullptr);

    void start();
    bool isFinished() const { return m_read && m_next >= m_bookings.size(); }

signals:
    void finished();

private:
    void loadSlice();

    std::function<QList<Booking>()> m_source;
    bool m_read = false;
    QList<Booking> m_bookings;
    TaxCategoryIndex m_categories;
    QPointer<BookingOverviewModel> m_model;
    QTimer m_timer;
    int m_next = 0;
    int m_sliceSize = 1000;
};

} // namespace KVO
