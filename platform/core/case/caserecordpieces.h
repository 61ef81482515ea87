#pragma once

#include "core/case/caserecords.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class Steuer;

// What reads a library's rows of one record table piece by piece while the
// case file is read (CaseStore::RecordHook::pieces), made for one read.
class CaseRecordPieceReader
{
public:
    virtual ~CaseRecordPieceReader();
    // The record table whose rows it reads.
    virtual QString table() const = 0;
    // Reads one piece of the table's rows (numbered from 0 in the table's
    // order); pieces are read on any thread, several side by side. False
    // when a row is malformed.
    virtual bool readPiece(int piece, const CaseRecordRows& rows) = 0;
    // Once every piece was read, on the reading thread: takes what they
    // gave into the case, as RecordHook::prepare does; false makes the file
    // damaged.
    virtual bool take(Steuer& steuer) = 0;
};

// Hands a table's rows to a piece reader as they come (while SQLite reads
// the next ones, or from rows a case holds): each full piece is read on
// threads of its own. One begins with the first piece; the others wait for
// the release of a narrow read (released) before they take one, so that a
// narrow read keeps to two cores. Until the first begins, the calling thread
// reads each piece itself between the rows' reads; it reads what is left at
// the end as well. The rows go to the reader and are freed once read. Its
// threads end with readAll or with it, however the read ends.
class CaseRecordPieces
{
public:
    // Rows in a piece: a few milliseconds of a booking's parse.
    static constexpr int kRows = 4096;

    CaseRecordPieces(std::unique_ptr<CaseRecordPieceReader> reader, std::function<bool()> released);
    ~CaseRecordPieces();
    CaseRecordPieces(const CaseRecordPieces&) = delete;
    CaseRecordPieces& operator=(const CaseRecordPieces&) = delete;

    // The table's rows read since the last piece: takes them as a piece
    // once they fill one.
    void rowsRead(CaseRecordRows* rows);
    // The rest of the table's rows when its read ended: the last piece.
    void tableRead(CaseRecordRows* rows);
    // Reads the pieces left on this thread too and waits for the others;
    // false at a malformed row. What a piece's read threw comes out here.
    bool readAll();
    CaseRecordPieceReader& reader() { return *m_reader; }

private:
    void hand(CaseRecordRows* rows);
    // Reads pieces until none is left (or one failed); lock held.
    void readPieces(std::unique_lock<std::mutex>& lock);
    // A thread of its own; the one that begins before the release does not
    // wait for it.
    void work(bool beforeRelease);
    void stop();

    std::unique_ptr<CaseRecordPieceReader> m_reader;
    std::function<bool()> m_released;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<int, CaseRecordRows>> m_waiting;
    int m_pieces = 0;
    int m_reading = 0;
    bool m_ended = false;  // no more pieces come
    bool m_widened = false;  // a thread of its own reads the pieces
    bool m_failed = false;
    std::exception_ptr m_thrown;
    std::vector<std::thread> m_workers;
};
