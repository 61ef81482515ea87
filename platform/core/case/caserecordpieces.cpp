#include "core/case/caserecordpieces.h"

#include <QThread>

#include <system_error>

CaseRecordPieceReader::~CaseRecordPieceReader() = default;

CaseRecordPieces::CaseRecordPieces(std::unique_ptr<CaseRecordPieceReader> reader, std::function<bool()> released)
    : m_reader(std::move(reader)), m_released(std::move(released))
{
}

CaseRecordPieces::~CaseRecordPieces()
{
    stop();
}

void CaseRecordPieces::rowsRead(CaseRecordRows* rows)
{
    if (rows->size() < kRows)
        return;
    hand(rows);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_widened)
        readPieces(lock);
    // A thread for each piece handed on, up to one less than the cores (the
    // reading thread is one); without one, readAll reads them all. The first
    // reads beside this one at once: a row's read and its parse take about
    // as long, so the two keep pace on two cores while the rest wait for the
    // release.
    if (int(m_workers.size()) + 1 >= QThread::idealThreadCount())
        return;
    const bool first = m_workers.empty();
    try {
        m_workers.emplace_back([this, first] { work(first); });
    } catch (const std::system_error&) {
    }
}

void CaseRecordPieces::tableRead(CaseRecordRows* rows)
{
    if (!rows->isEmpty())
        hand(rows);
}

void CaseRecordPieces::hand(CaseRecordRows* rows)
{
    CaseRecordRows piece;
    piece.swap(*rows);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_waiting.emplace_back(m_pieces++, std::move(piece));
    m_changed.notify_one();
}

void CaseRecordPieces::readPieces(std::unique_lock<std::mutex>& lock)
{
    while (!m_failed && !m_waiting.empty()) {
        const std::pair<int, CaseRecordRows> piece = std::move(m_waiting.front());
        m_waiting.pop_front();
        ++m_reading;
        lock.unlock();
        bool read = false;
        std::exception_ptr thrown;
        try {
            read = m_reader->readPiece(piece.first, piece.second);
        } catch (...) {
            thrown = std::current_exception();
        }
        lock.lock();
        --m_reading;
        if (thrown && !m_thrown)
            m_thrown = thrown;
        m_failed = m_failed || !read;
        m_changed.notify_all();
    }
}

void CaseRecordPieces::work(bool beforeRelease)
{
    if (!beforeRelease && !m_released())
        return;  // dropped: the read ends without its pieces
    std::unique_lock<std::mutex> lock(m_mutex);
    m_widened = true;
    while (true) {
        m_changed.wait(lock, [this] { return m_ended || m_failed || !m_waiting.empty(); });
        if (m_failed || m_waiting.empty())
            return;
        readPieces(lock);
    }
}

bool CaseRecordPieces::readAll()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
        readPieces(lock);
        m_changed.wait(lock, [this] { return m_reading == 0; });
    }
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    if (m_thrown)
        std::rethrow_exception(m_thrown);
    return !m_failed;
}

void CaseRecordPieces::stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
        m_failed = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}
