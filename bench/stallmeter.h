#pragma once

// What the benchmarks measure beside the wall time: the process's peak
// memory, the processor time of the calling thread, the longest stall of
// the window's thread and the turns of its event loop.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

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

// One line of a bench's runs: min / median / max in milliseconds and how
// many runs took over 100 ms.
inline void printRuns(QTextStream& out, const QString& what, std::vector<double> values)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    const auto over = std::count_if(values.begin(), values.end(), [](double ms) { return ms > 100; });
    out << QStringLiteral("  %1: %2 / %3 / %4 ms, %5 of %6 over 100 ms\n")
               .arg(what)
               .arg(values.front(), 0, 'f', 1)
               .arg(values[values.size() / 2], 0, 'f', 1)
               .arg(values.back(), 0, 'f', 1)
               .arg(over)
               .arg(values.size());
}

// A moment of the window's thread: by the clock and by its processor time.
struct Instant
{
    qint64 wallNs = 0;
    double cpuMs = 0;
};

// The turns of the event loop on the window's thread: a turn runs from the
// first event the loop delivers after a wait to its next wait, when ended
// is called with both moments. The bench's event filter tells each event
// it sees (delivering), first thing.
class TurnClock : public QObject
{
public:
    explicit TurnClock(std::function<void(const Instant& begin, const Instant& end)> ended) : m_ended(std::move(ended))
    {
        m_clock.start();
        m_begin = now();
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            const Instant end = now();
            if (m_waiting)
                return;
            m_waiting = true;
            m_ended(m_begin, end);
        });
    }
    void delivering()
    {
        if (m_waiting) {
            m_waiting = false;
            m_begin = now();
        }
    }
    // The turn begins now: an event sent by hand inside it.
    void beginNow() { m_begin = now(); }
    Instant turnBegin() const { return m_begin; }
    Instant now() const { return {m_clock.nsecsElapsed(), threadCpuMs()}; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    static double wallMs(const Instant& from, const Instant& to) { return double(to.wallNs - from.wallNs) / 1e6; }

private:
    std::function<void(const Instant&, const Instant&)> m_ended;
    QElapsedTimer m_clock;
    Instant m_begin;
    bool m_waiting = false;
};

// A bench's driver of the program's window: step() every 20 ms, every event
// the application delivers shown to seen() and the turns of the window's
// thread timed (turnEnded).
class WindowBenchDriver : public QObject
{
public:
    WindowBenchDriver()
    {
        qApp->installEventFilter(this);
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this] { step(); });
        m_poll.start();
    }

protected:
    virtual void step() = 0;
    virtual void seen(QObject* watched, QEvent* event) = 0;
    virtual void turnEnded(const Instant& begin, const Instant& end) = 0;
    void stopPolling() { m_poll.stop(); }

    TurnClock m_turns{[this](const Instant& begin, const Instant& end) { turnEnded(begin, end); }};

private:
    bool eventFilter(QObject* watched, QEvent* event) final
    {
        m_turns.delivering();
        seen(watched, event);
        return false;
    }

    QTimer m_poll;
};
