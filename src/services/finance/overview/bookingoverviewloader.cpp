#include "services/finance/overview/bookingoverviewloader.h"

#include "services/finance/overview/bookingoverviewmodel.h"

#include <QElapsedTimer>

namespace KVO {

namespace {

constexpr qint64 kSliceNanoseconds = 4000000;
constexpr int kSmallestSlice = 100;
constexpr int kLargestSlice = 50000;

} // namespace

BookingOverviewLoader::BookingOverviewLoader(std::function<QList<Booking>()> source,
                                             const QVector<BookingTaxCategory>& categories,
                                             BookingOverviewModel* model, QObject* parent)
    : QObject(parent), m_source(std::move(source)), m_categories(categories), m_model(model)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &BookingOverviewLoader::loadSlice);
}

void BookingOverviewLoader::start()
{
    m_timer.start();
}

void BookingOverviewLoader::loadSlice()
{
    if (!m_read) {
        m_read = true;
        m_bookings = m_source ? m_source() : QList<Booking>();
    }
    QElapsedTimer clock;
    clock.start();
    const QList<Booking> slice = m_bookings.mid(m_next, m_sliceSize);
    m_next += slice.size();
    if (m_model)
        m_model->appendBookings(buildBookingItems(slice, m_categories));
    // The next slice as large as fits the time a slice may take.
    const qint64 spent = std::max<qint64>(clock.nsecsElapsed(), 1);
    m_sliceSize = int(qBound<qint64>(kSmallestSlice, qint64(m_sliceSize) * kSliceNanoseconds / spent, kLargestSlice));
    if (isFinished()) {
        m_timer.stop();
        m_bookings.clear();
        emit finished();
    }
}

} // namespace KVO
