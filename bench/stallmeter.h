#pragma once

// What the benchmarks measure beside the wall time: the process's peak
// memory, the processor time of the calling thread and the longest stall of
// the window's thread.

#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <ctime>

inline long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Milliseconds of processor time of the calling thread: on a shared machine
// steadier than the clock.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The longest gap between two ticks of the window's thread since the last
// reset, by the clock and by the thread's processor time (the longest turn,
// which the load of the machine does not stretch).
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
    double takeLongestCpu()
    {
        tick();
        const double longest = m_longestCpu;
        m_longestCpu = 0;
        return longest;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = qMax(m_longest, now - m_last);
        m_last = now;
        const double cpu = threadCpuMs();
        m_longestCpu = qMax(m_longestCpu, cpu - m_lastCpu);
        m_lastCpu = cpu;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    double m_lastCpu = threadCpuMs();
    double m_longestCpu = 0;
};
