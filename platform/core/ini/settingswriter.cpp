#include "core/ini/settingswriter.h"

#include "base/files/userfile.h"
#include "base/files/wholefilewriter.h"
#include "core/ini/inifile.h"
#include "core/ini/settingsfilecheck.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QMetaObject>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// A write of one settings file; None when it was written.
struct Job
{
    QString path;
    std::function<KvoPlatformApi::WriteError()> work;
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
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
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

    void flush()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queue.isEmpty() && !m_busy; });
    }

    QList<QPair<QString, KvoPlatformApi::WriteError>> takeFailures()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_failures, {});
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.isEmpty(); });
            if (m_queue.isEmpty())
                return;
            const Job job = m_queue.takeFirst();
            m_busy = true;
            lock.unlock();
            const KvoPlatformApi::WriteError error = job.work();
            lock.lock();
            if (error != KvoPlatformApi::WriteError::None) {
                // The report and its listener belong to the window's thread.
                m_failures.append({job.path, error});
                QMetaObject::invokeMethod(QCoreApplication::instance(), &reportFailures, Qt::QueuedConnection);
            }
            m_busy = false;
            if (m_queue.isEmpty())
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    QList<Job> m_queue;
    // Not yet reported on the window's thread.
    QList<QPair<QString, KvoPlatformApi::WriteError>> m_failures;
    bool m_busy = false;
    bool m_stopping = false;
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
    if (!runningWriter() && QCoreApplication::instance())
        runningWriter() = std::make_unique<Writer>(settingsFolder);
}

void SettingsWriter::stop()
{
    if (!runningWriter())
        return;
    runningWriter()->flush();
    reportFailures();
    runningWriter().reset();
}

void SettingsWriter::flush()
{
    if (runningWriter())
        runningWriter()->flush();
}

void SettingsWriter::save(const std::shared_ptr<IniFile>& file)
{
    post({file->path(), [file] {
              KvoPlatformApi::WriteError error = KvoPlatformApi::WriteError::None;
              file->save(&error);
              return error;
          }});
}

bool SettingsWriter::write(const QString& path, const QByteArray& bytes)
{
    return post({path, [path, bytes] {
                     KvoPlatformApi::WriteError error = KvoPlatformApi::WriteError::None;
                     if (KvoPlatformApi::UserFile::makeFolder(QFileInfo(path).absolutePath(), &error))
                         KvoPlatformApi::UserFile::write(path, bytes, &error);
                     return error;
                 }});
}


