#include "gui/application/vntestwatchdog.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/options/privateoptions.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

struct Watch
{
    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool stopping = false;
    int minuteMs = 60000;
    void (*hardEnd)() = nullptr;
};

Watch& watch()
{
    static Watch w;
    return w;
}

const int kDefaultMinutes = 15;

// Sleeps the time unless stop() comes first; false when it came.
bool sleepFor(int milliseconds)
{
    Watch& w = watch();
    std::unique_lock<std::mutex> lock(w.mutex);
    return !w.wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [&w] { return w.stopping; });
}

void watchTest(int minutes, int minuteMs, void (*hardEnd)())
{
    vn_logInfo(QStringLiteral("Start watchTest mit %1 Minuten maximaler Laufzeit").arg(minutes));
    const int interval = minutes * minuteMs;
    QString lastSeen = vn_getLastLogTime();
    for (;;) {
        if (!sleepFor(interval))
            return;
        const QString now = vn_getLastLogTime();
        if (now == lastSeen)
            break;
        lastSeen = now;
    }
    vn_logFatalError(QStringLiteral("Seit mehr als %1 s kein logging! (Letztes Logging: %2) Test wird abgebrochen!")
                         .arg(minutes * 60)
                         .arg(lastSeen));
    // Only the GUI thread may end its event loop.
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    if (!sleepFor(interval))
        return;
    vn_logFatalError(QStringLiteral("Seit mehr als %1 s kein erfolgreiches qApp->exit(0)! --> exit!").arg(minutes * 60));
    KvoPlatformApi::Log::flushDroppedCounts();
    if (hardEnd)
        hardEnd();
    else
        std::_Exit(1);
}

} // namespace

void vnTestWatchdog::start()
{
    Watch& w = watch();
    if (w.thread.joinable())
        return;
    const DatenTyp option = privateOption(QStringLiteral("TEST_MAX_LAUFZEIT"));
    const int minutes = option.isNotEmptyValue() && option.toInt() > 0 ? option.toInt() : kDefaultMinutes;
    w.stopping = false;
    w.thread = std::thread(watchTest, minutes, w.minuteMs, w.hardEnd);
}

void vnTestWatchdog::stop()
{
    Watch& w = watch();
    if (!w.thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.stopping = true;
    }
    w.wake.notify_all();
    w.thread.join();
}

bool vnTestWatchdog::isRunning()
{
    return watch().thread.joinable();
}

void vnTestWatchdog::setMinuteMs(int milliseconds)
{
    watch().minuteMs = milliseconds;
}

void vnTestWatchdog::setHardEndForTests(void (*end)())
{
    watch().hardEnd = end;
}
