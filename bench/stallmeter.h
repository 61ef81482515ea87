#pragma once

// What the benchmarks of long work on a worker measure beside the time: the
// process's peak memory and the longest stall of the window's thread.

#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

inline long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The longest gap between two ticks of the window's thread since the last reset.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_clock.start();
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }
    qint64 takeLongest()
    {
        tick();
        const qint64 longest = m_longest;
        m_longest = 0;
        return longest;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = qMax(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
