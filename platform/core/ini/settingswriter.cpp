#include "core/ini/settingswriter.h"

#include "base/files/leftovers.h"
#include "base/files/localprocess.h"
#include "base/files/userfile.h"
#include "base/files/wholefilewriter.h"
#include "base/log/vnlog.h"
#include "core/ini/inifile.h"
#include "core/ini/settingsfilecheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QMetaObject>
#include <QPair>
#include <QStringList>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// A write of one settings file; None when it was written. A write of bytes
// holds them, so that a read of the file meanwhile finds them.
struct Job
{
    QString path;
    std::function<KvoPlatformApi::WriteError()> work;
    bool holdsBytes = false;
    QByteArray bytes;
};

bool runNow(const Job& job)
{
    const KvoPlatformApi::WriteError error = job.work();
    if (error != KvoPlatformApi::WriteError::None)
        SettingsFileCheck::reportNotWritten(job.path, error);
    return error == KvoPlatformApi::WriteError::None;
}

void reportFailures();

class Writer
{
public:
    explicit Writer(const QString& settingsFolder)
        : m_thread([this, settingsFolder] {
              KvoPlatformApi::WholeFileWriter::removeAllLeftovers(settingsFolder);
              run();
          })
    {
    }

    ~Writer()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // A job of the same file still waiting is replaced: the later one
    // writes what the file is to hold.
    void post(Job job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                         [&job](const Job& waiting) { return waiting.path == job.path; }),
                          m_queue.end());
            m_queue.append(std::move(job));
        }
        m_wake.notify_all();
    }

    bool waitUntilWritten(Clock::time_point deadline, const QString& path = QString())
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_done.wait_until(lock, deadline, [this, &path] { return !holdsLocked(path); });
    }

    bool waiting(const QString& path, QByteArray* bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The queued write is the later one.
        for (const Job& job : m_queue) {
            if (job.path == path) {
                *bytes = job.bytes;
                return job.holdsBytes;
            }
        }
        if (m_busy && m_current.path == path) {
            *bytes = m_current.bytes;
            return m_current.holdsBytes;
        }
        return false;
    }

    // Ends the thread once what waits is written, or at the deadline; the
    // files not written by then are dropped and named. False when a write
    // is still at work then (its thread keeps this object).
    bool finish(Clock::time_point deadline, QStringList* notWritten)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_wake.notify_all();
        m_done.wait_until(lock, deadline, [this] { return !holdsLocked(QString()); });
        for (const Job& job : std::exchange(m_queue, {}))
            notWritten->append(job.path);
        const bool ended = !m_busy;
        if (!ended)
            notWritten->append(m_current.path);
        lock.unlock();
        m_wake.notify_all();
        if (ended)
            m_thread.join();
        else
            m_thread.detach();
        return ended;
    }

    void hold(bool held)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held = held;
        }
        m_wake.notify_all();
    }

    QList<QPair<QString, KvoPlatformApi::WriteError>> takeFailures()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_failures, {});
    }

private:
    // Whether a job of the file (of any file when empty) waits or is at work.
    bool holdsLocked(const QString& path) const
    {
        if (path.isEmpty())
            return m_busy || !m_queue.isEmpty();
        return (m_busy && m_current.path == path)
               || std::any_of(m_queue.begin(), m_queue.end(), [&path](const Job& job) { return job.path == path; });
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_queue.isEmpty() ? m_stopping : !m_held; });
            if (m_queue.isEmpty())
                return;
            m_current = m_queue.takeFirst();
            m_busy = true;
            lock.unlock();
            const KvoPlatformApi::WriteError error = m_current.work();
            lock.lock();
            if (error != KvoPlatformApi::WriteError::None) {
                // The report and its listener belong to the window's thread.
                m_failures.append({m_current.path, error});
                QMetaObject::invokeMethod(QCoreApplication::instance(), &reportFailures, Qt::QueuedConnection);
            }
            m_busy = false;
            m_current = Job();
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done; // after each job
    QList<Job> m_queue;
    Job m_current; // while m_busy
    // Not yet reported on the window's thread.
    QList<QPair<QString, KvoPlatformApi::WriteError>> m_failures;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_held = false; // takes no job (tests)
    std::thread m_thread; // last: started once the rest is made
};

std::unique_ptr<Writer>& runningWriter()
{
    static std::unique_ptr<Writer> running;
    return running;
}

// On the window's thread: also the failures of the last saves, which the
// end of the run reports after the event loop.
void reportFailures()
{
    if (!runningWriter())
        return;
    for (const auto& [path, error] : runningWriter()->takeFailures())
        SettingsFileCheck::reportNotWritten(path, error);
}

// Ends the writer; false when a write was still at work at the limit (the
// writer is then left to its thread).
bool endWriter(std::chrono::milliseconds limit, QStringList* notWritten)
{
    const bool ended = runningWriter()->finish(Clock::now() + limit, notWritten);
    if (ended)
        runningWriter().reset();
    else
        runningWriter().release();
    return ended;
}

// exit() destroys the statics next, which the writer's thread may use: it
// ends first. Only the log is told: the windows' objects may be half gone.
void stopAtExit()
{
    if (!runningWriter())
        return;
    for (const auto& [path, error] : runningWriter()->takeFailures())
        vn_logError(QStringLiteral("Einstellungsdatei %1 nicht gespeichert: %2")
                        .arg(path, KvoPlatformApi::WholeFileWriter::describe(error)));
    QStringList notWritten;
    const bool ended = endWriter(SettingsWriter::kLongestStop, &notWritten);
    for (const QString& path : notWritten)
        vn_logError(QStringLiteral("Einstellungsdatei %1 beim Ende des Programms nicht gespeichert").arg(path));
    if (!ended)
        std::_Exit(EXIT_FAILURE);
}

// The same file however named: IniFile's paths are absolute.
QString keyOf(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// To the writer's thread, or at once without one.
bool post(Job job)
{
    if (!runningWriter())
        return runNow(job);
    runningWriter()->post(std::move(job));
    return true;
}

} // namespace

void SettingsWriter::start(const QString& settingsFolder)
{
    if (runningWriter() || !QCoreApplication::instance())
        return;
    // The statics the thread uses are made before the stop at exit is
    // registered: exit() destroys them only after that stop has run.
    vn_computerId();
    vn_isLogFile();
    KvoPlatformApi::Leftovers::prepareSweepsAtExit();
    static const bool stopsAtExit = std::atexit(stopAtExit) == 0;
    if (!stopsAtExit)
        return;  // saves are written at once
    runningWriter() = std::make_unique<Writer>(settingsFolder);
}

bool SettingsWriter::stop(std::chrono::milliseconds limit)
{
    if (!runningWriter())
        return true;
    reportFailures();
    QStringList notWritten;
    const bool ended = endWriter(limit, &notWritten);
    for (const QString& path : notWritten)
        SettingsFileCheck::reportNotWritten(path, KvoPlatformApi::WriteError::Unfinished);
    return ended;
}

bool SettingsWriter::flush(std::chrono::milliseconds limit)
{
    return !runningWriter() || runningWriter()->waitUntilWritten(Clock::now() + limit);
}

void SettingsWriter::save(const std::shared_ptr<IniFile>& file)
{
    post({file->path(), [file] {
              KvoPlatformApi::WriteError error = KvoPlatformApi::WriteError::None;
              file->save(&error);
              return error;
          },
          false, QByteArray()});
}

bool SettingsWriter::write(const QString& path, const QByteArray& bytes)
{
    return post({keyOf(path),
                 [path, bytes] {
                     KvoPlatformApi::WriteError error = KvoPlatformApi::WriteError::None;
                     if (KvoPlatformApi::UserFile::makeFolder(QFileInfo(path).absolutePath(), &error))
                         KvoPlatformApi::UserFile::write(path, bytes, &error);
                     return error;
                 },
                 true, bytes});
}

bool SettingsWriter::waiting(const QString& path, QByteArray* bytes)
{
    return runningWriter() && runningWriter()->waiting(keyOf(path), bytes);
}

bool SettingsWriter::waitFor(const QString& path, std::chrono::milliseconds limit)
{
    return !runningWriter() || runningWriter()->waitUntilWritten(Clock::now() + limit, keyOf(path));
}

void SettingsWriter::holdForTests(bool held)
{
    if (runningWriter())
        runningWriter()->hold(held);
}
