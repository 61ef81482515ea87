#include "core/case/casepreloader.h"

#include "base/log/vnlog.h"
#include "core/case/casefileerror.h"
#include "core/case/steuer.h"
#include "core/files/fileidentity.h"

#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <future>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>


CaseFileRead::CaseFileRead() = default;
CaseFileRead::CaseFileRead(CaseFileRead&&) noexcept = default;
CaseFileRead& CaseFileRead::operator=(CaseFileRead&&) noexcept = default;
CaseFileRead::~CaseFileRead() = default;

namespace {

// Holds a narrow reader back before it widens, until it may, or the read is
// no longer wanted.
class ReadGate
{
public:
    explicit ReadGate(bool open) : m_open(open) {}

    void open(bool wanted)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
            m_wanted = m_wanted && wanted;
        }
        m_opened.notify_all();
    }

    // Waits until the gate is open; false when the read is not wanted.
    bool pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_opened.wait(lock, [this] { return m_open; });
        return m_wanted;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open;
    bool m_wanted = true;
};

struct PendingRead
{
    QString path;  // absolute
    FileIdentity identity;
    std::shared_ptr<ReadGate> gate;
    std::future<CaseFileRead> read;
    std::shared_future<void> ended;
    std::thread reader;

    ~PendingRead()
    {
        if (reader.joinable())
            reader.join();
    }
};

// The gate the reader passes before it widens, on that reader's thread.
std::shared_ptr<ReadGate>& widthGate()
{
    thread_local std::shared_ptr<ReadGate> gate;
    return gate;
}

std::unique_ptr<PendingRead>& pending()
{
    static std::unique_ptr<PendingRead> read;
    return read;
}

QString absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The longest a read is waited for at exit(): far beyond the read of the
// largest case.
constexpr std::chrono::seconds kLongestReadAtExit{30};

// exit() (Qt's, when the display server is gone) destroys the statics next:
// a read held at its gate would keep it waiting for good, one at work would
// go on among them. The read is let go or waited for first; one that does
// not end ends the process at once.
void endAtExit()
{
    const std::unique_ptr<PendingRead> started = std::move(pending());
    if (!started)
        return;
    started->gate->open(false);
    if (started->read.wait_for(kLongestReadAtExit) != std::future_status::ready)
        std::_Exit(EXIT_FAILURE);
}

} // namespace

void CasePreloader::start(const QString& path, Reader reader, Begin begin)
{
    auto read = std::make_unique<PendingRead>();
    read->path = absolute(path);
    // Taken before the read: a change while it runs shows at the take.
    read->identity = FileIdentity::of(read->path);
    const std::unique_ptr<PendingRead>& started = pending();
    // Registered after pending() is made, so that it runs before its end.
    static const bool endsAtExit = std::atexit(endAtExit) == 0;
    if (!endsAtExit)
        return;  // the load reads the file itself
    if (started && started->path == read->path && started->identity.sameAs(read->identity)) {
        if (begin == Begin::Now)
            release();
        return;
    }
    drop();
    if (!read->identity.valid)
        return;
    read->gate = std::make_shared<ReadGate>(begin == Begin::Now);
    auto ending = std::make_shared<std::promise<void>>();
    read->ended = ending->get_future().share();
    auto result = std::make_shared<std::promise<CaseFileRead>>();
    read->read = result->get_future();
    try {
        read->reader = std::thread([reader = std::move(reader), gate = read->gate, ending, result, file = read->path] {
            widthGate() = gate;
            CaseFileRead done = CasePreloader::read(reader, file);
            widthGate().reset();
            result->set_value(std::move(done));
            ending->set_value();
        });
    } catch (const std::system_error&) {
        return;  // no thread to be had: the load reads the file itself
    }
    pending() = std::move(read);
}

bool CasePreloader::take(const QString& path, CaseFileRead* read)
{
    const std::unique_ptr<PendingRead> started = std::move(pending());
    if (!started)
        return false;
    started->gate->open(true);
    CaseFileRead done = started->read.get();
    const QString file = absolute(path);
    if (started->path != file)
        return false;
    if (!started->identity.sameAs(FileIdentity::of(file))) {
        vn_logInfo(QStringLiteral("Falldatei %1 wurde nach dem Lesen beim Start geändert und wird neu gelesen").arg(file));
        return false;
    }
    *read = std::move(done);
    return true;
}

void CasePreloader::release()
{
    if (const std::unique_ptr<PendingRead>& started = pending())
        started->gate->open(true);
}

void CasePreloader::drop()
{
    const std::unique_ptr<PendingRead> started = std::move(pending());
    if (!started)
        return;
    started->gate->open(false);
    started->read.wait();
}

bool CasePreloader::abandon(std::chrono::milliseconds wait)
{
    std::unique_ptr<PendingRead> started = std::move(pending());
    if (!started)
        return true;
    started->gate->open(false);
    if (started->read.wait_for(wait) == std::future_status::ready)
        return true;
    // The reader keeps what it shares; what it reads is dropped with it.
    vn_logWarning(QStringLiteral("Falldatei %1: das Lesen endet nicht und wird aufgegeben").arg(started->path));
    started->reader.detach();
    return false;
}

bool CasePreloader::isReading()
{
    const std::unique_ptr<PendingRead>& started = pending();
    return started && started->read.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::function<bool()> CasePreloader::releaseAwaiter()
{
    const std::shared_ptr<ReadGate> gate = widthGate();
    if (!gate)
        return [] { return true; };
    return [gate] { return gate->pass(); };
}

CaseFileRead CasePreloader::read(const Reader& reader, const QString& path)
{
    const auto failed = [&path](int status, const QString& why) {
        vn_logError(QStringLiteral("Falldatei %1 nicht gelesen: %2").arg(path, why));
        CaseFileRead read;
        read.status = status;
        return read;
    };
    try {
        return reader(path);
    } catch (const std::bad_alloc&) {
        return failed(CaseFileOutOfMemory, QStringLiteral("kein Speicher"));
    } catch (const std::exception& error) {
        return failed(CaseFileDamaged, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return failed(CaseFileDamaged, QStringLiteral("unbekannter Fehler"));
    }
}

std::function<bool(std::chrono::milliseconds)> CasePreloader::waitForRead()
{
    const std::unique_ptr<PendingRead>& started = pending();
    if (!started)
        return [](std::chrono::milliseconds) { return true; };
    return [ended = started->ended](std::chrono::milliseconds wait) {
        return ended.wait_for(wait) == std::future_status::ready;
    };
}
