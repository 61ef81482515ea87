/*
 * Feeds bookings from a source function into the model slice by slice, one per timer turn, and
 * fits the size of each slice to the time the last one took. The start waits for a widget's first
 * paint or a time limit, whichever comes first. A slice shorter than asked for marks the end,
 * stops the timer and emits finished.
 */
#include "services/finance/overview/bookingoverviewloader.h"

#include "services/finance/overview/bookingoverviewmodel.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

namespace KVO {

namespace {

constexpr qint64 kSliceNanoseconds = 4000000;
constexpr int kSmallestSlice = 100;
constexpr int kLargestSlice = 50000;
// A window that is not painted (hidden, minimised) gets its bookings too.
constexpr int kLatestStartMilliseconds = 250;

} // namespace

BookingOverviewLoader::BookingOverviewLoader(Source source, const QVector<BookingTaxCategory>& categories,
                                             BookingOverviewModel* model, QObject* parent)
    : QObject(parent), m_source(std::move(source)), m_categories(categories), m_model(model)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &BookingOverviewLoader::loadSlice);
}

void BookingOverviewLoader::start(QWidget* paintedFirst)
{
    if (!paintedFirst) {
        startSlices();
        return;
    }
    m_paintedFirst = paintedFirst;
    paintedFirst->installEventFilter(this);
    QTimer::singleShot(kLatestStartMilliseconds, this, &BookingOverviewLoader::startSlices);
}

bool BookingOverviewLoader::eventFilter(QObject* watched, QEvent* event)
{
    // The paint of the whole window ends before the timer's first turn.
    if (watched == m_paintedFirst && event->type() == QEvent::Paint)
        startSlices();
    return false;
}

void BookingOverviewLoader::startSlices()
{
    if (m_paintedFirst) {
        m_paintedFirst->removeEventFilter(this);
        m_paintedFirst.clear();
    }
    // The paint and the time limit both lead here. The second one must not start the timer again,
    // above all not after the last slice has stopped it.
    if (m_started)
        return;
    m_started = true;
    m_timer.start();
}

void BookingOverviewLoader::loadSlice()
{
    QElapsedTimer clock;
    clock.start();
    const QList<Booking> slice = m_source ? m_source(m_next, m_sliceSize) : QList<Booking>();
    m_next += slice.size();
    // Compared before the size changes below. If the total is met exactly, one more, empty read
    // ends the loading.
    m_finished = slice.size() < m_sliceSize;
    if (m_model && !slice.isEmpty())
        m_model->appendBookings(buildBookingItems(slice, m_categories));
    // The next slice as large as fits the time a slice may take.
    const qint64 spent = std::max<qint64>(clock.nsecsElapsed(), 1);
    // 1000 bookings in 8 ms make the next slice 500, in 2 ms 2000.
    m_sliceSize = int(qBound<qint64>(kSmallestSlice, qint64(m_sliceSize) * kSliceNanoseconds / spent, kLargestSlice));
    if (m_finished) {
        m_timer.stop();
        emit finished();
    }
}

} // namespace KVO
