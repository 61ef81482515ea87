#pragma once

#include "core/case/casefilestamp.h"
#include "core/data/datentyp.h"

#include <QMap>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class Steuer;

// What reading a case file's rows gave (CaseStore): the case as read, its
// properties to be set once the libraries' parts are read, and the stamp
// of the file taken before the read.
struct CaseFileRead
{
    CaseFileRead();
    CaseFileRead(CaseFileRead&&) noexcept;
    CaseFileRead& operator=(CaseFileRead&&) noexcept;
    ~CaseFileRead();

    int status = 0;  // CaseFileError
    std::unique_ptr<Steuer> steuer;
    QMap<QString, DatenTyp> properties;
    CaseFileStamp stamp;
};

// Reads one case file on a thread of its own ahead of the load that will ask
// for it (the case named on the command line, while the window is made), and
// hands the read over to that load when the file is still the one that was
// read: same file, size, modification and change time. Start and take
// happen on the thread of the case's window; the reader touches nothing but
// the file and the case it makes.
class CasePreloader
{
public:
    using Reader = std::function<CaseFileRead(const QString& path)>;
    // How the reader begins: at once on every core, or at once but narrow
    // (the read of the case named at start would compete with the making of
    // the first window for the cores): what the reader would spread over
    // every core waits for the release (releaseAwaiter).
    enum class Begin { Now, NowNarrow };

    // Starts reading the file; a read of the same file, unchanged since, is
    // kept as it is (and begins now if asked to), any other read started
    // before is dropped. The file's identity is taken now either way.
    static void start(const QString& path, Reader reader, Begin begin = Begin::Now);
    // Lets a narrow read widen. A take lets it widen too; a drop ends it
    // without going on.
    static void release();
    // The read of the file at path when one was started for it and the file
    // has not changed since; waits for the read to end. Any read is gone
    // afterwards: one that does not fit is dropped.
    static bool take(const QString& path, CaseFileRead* read);
    // Drops a read (waiting for it to end).
    static void drop();
    // Drops a read, waiting for it at most as long as given: a read that
    // does not end by then (a file that does not answer) is left to its
    // thread, which ends with it. False when one was left so.
    static bool abandon(std::chrono::milliseconds wait);
    // True while a started read has not ended: a take now would wait.
    static bool isReading();
    // A wait for the end of the read started now, to be run on any thread,
    // at most as long as it is given: true once the read ended (at once when
    // none was started). It keeps its own handle on the read, which stays
    // for the take. A reader that throws ends the read too.
    static std::function<bool(std::chrono::milliseconds)> waitForRead();
    // Asked on a reader's thread before it spreads its work over every core
    // or over threads of its own: a wait, to be run on any thread, for the
    // release when the read began narrow (NowNarrow), at once when it began
    // now and on a thread that is not a reader's: true. False when the read
    // is no longer wanted: the work ends without going on.
    static std::function<bool()> releaseAwaiter();
    // Runs the reader; what it throws becomes the read's status (out of
    // memory, or damaged for anything else), logged.
    static CaseFileRead read(const Reader& reader, const QString& path);
};
