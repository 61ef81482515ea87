#include "core/ini/settingswriter.h"

#include "base/files/wholefilewriter.h"
#include "core/ini/inifile.h"
#include "core/ini/settingsfilecheck.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

void saveNow(const std::shared_ptr<IniFile>& file)
{
    KvoPlatformApi::WriteError error = KvoPlatformApi::WriteError::None;
    if (!file->save(&error))
        SettingsFileCheck::reportNotWritten(file->path(), error);
}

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

    void save(const std::shared_ptr<IniFile>& file)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queue.contains(file))
                return;
            m_queue.append(file);
        }
        m_wake.notify_all();
    }

    void flush()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queue.isEmpty() && !m_busy; });
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.isEmpty(); });
            if (m_queue.isEmpty())
                return;
            const std::shared_ptr<IniFile> file = m_queue.takeFirst();
            m_busy = true;
            lock.unlock();
            KvoPlatformApi::WriteError error = KvoPlatformApi::WriteError::None;
            if (!file->save(&error)) {
                // The report and its listener belong to the window's thread.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [path = file->path(), error] { SettingsFileCheck::reportNotWritten(path, error); },
                    Qt::QueuedConnection);
            }
            lock.lock();
            m_busy = false;
            if (m_queue.isEmpty())
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    QList<std::shared_ptr<IniFile>> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread; // last: started once the rest is made
};

std::unique_ptr<Writer>& writer()
{
    static std::unique_ptr<Writer> running;
    return running;
}

} // namespace

void SettingsWriter::start(const QString& settingsFolder)
{
    if (!writer() && QCoreApplication::instance())
        writer() = std::make_unique<Writer>(settingsFolder);
}

void SettingsWriter::stop()
{
    writer().reset();
}

void SettingsWriter::flush()
{
    if (writer())
        writer()->flush();
}

void SettingsWriter::save(const std::shared_ptr<IniFile>& file)
{
    if (writer())
        writer()->save(file);
    else
        saveNow(file);
}
