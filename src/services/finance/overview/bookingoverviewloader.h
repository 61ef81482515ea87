#pragma once

#include "services/finance/overview/bookingoverviewdata.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

namespace KVO {

class BookingOverviewModel;

// Puts the case's bookings into the overview's model in slices of a few
// milliseconds, in the order the store gives them (newest first), so that
// the window stays responsive on 100,000 bookings and the proxy, sorted by
// date descending, takes each slice as one range. Each slice is read from
// the store on its own: one read of every booking stalls the window.
class BookingOverviewLoader : public QObject
{
    Q_OBJECT

public:
    // The bookings [from, from + count) of the whole list; fewer than count
    // at its end.
    using Source = std::function<QList<Booking>(int from, int count)>;

    BookingOverviewLoader(Source source, const QVector<BookingTaxCategory>& categories, BookingOverviewModel* model,
                          QObject* parent = nullptr);

    // The slices follow in later turns of the event loop. With a widget, the
    // first one waits for the widget's first paint, so that the window shows
    // at once (or, not painted, a fraction of a second).
    void start(QWidget* paintedFirst = nullptr);
    bool isFinished() const { return m_finished; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void finished();

private:
    void loadSlice();
    void startSlices();

    Source m_source;
    TaxCategoryIndex m_categories;
    QPointer<BookingOverviewModel> m_model;
    QTimer m_timer;
    QPointer<QObject> m_paintedFirst;
    int m_next = 0;
    int m_sliceSize = 1000;
    bool m_started = false;
    bool m_finished = false;
};

} // namespace KVO
