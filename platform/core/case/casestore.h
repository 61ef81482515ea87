#pragma once

#include "core/case/casefileerror.h"
#include "core/case/casefileformat.h"
#include "core/case/casepreloader.h"
#include "core/case/projektindex.h"

#include <QMap>
#include <QString>

#include <functional>
#include <memory>

class DatenTyp;

class CaseFileConnection;
class CaseRecordPieceReader;
class CaseRecordTables;
class HortelProjectInfoInfoCollection;
class Steuer;

// Reads case files into case slots and writes cases to files (layout:
// casefileformat.h). Results are CaseFileError codes: 0 success, negative
// failure. A failed load leaves the slot as it was; a failed save leaves an
// existing file as it was.
class CaseStore
{
public:
    // Loads the file into the slot, replacing the case there. importMode 0
    // opens a case of this year; 1 reads an earlier year's case as a takeover
    // source; kSourceOfAnyMode reads a case of this year and of any mode to
    // take data from (into a spare slot, never the open case). infos (may be null) receives, in import mode, the record groups
    // of the loaded case that hold data. The load flags of the callers change
    // nothing in how a file is read. Returns 0, or CaseFileNewerVersion after
    // a completed load of a newer version's file; any other code means
    // nothing was loaded. A file of a pre-release build is refused
    // (CaseFilePreRelease) unless the developer test flag
    // CaseFileVersion::kOpenPreReleaseTestFlag is set. The loaded case
    // carries the stamp of the file as it was before it was read.
    // Temporary files of interrupted saves beside the file are removed first.
    static constexpr int kSourceOfAnyMode = 2;
    static int load(const QString& path, ProjektIndex slot, int importMode, HortelProjectInfoInfoCollection* infos,
                    int flags);
    // Starts reading the file on a thread of its own for the next load,
    // which takes the read over when it is of that file and the file has not
    // changed since, and otherwise drops it (the case named on the command
    // line is read once its first window is shown: CasePreloader::Begin).
    // The record classes of the libraries must be registered before (the
    // read makes the records).
    static void preload(const QString& path, CasePreloader::Begin begin = CasePreloader::Begin::Now);
    // Writes the case of the slot to the file: into a temporary file beside
    // it (CaseFileLeftovers), in one transaction, synced to disk, which
    // replaces the file in one rename only when it is complete. On success
    // the case's file stamp is the written file's and its unsaved-changes
    // mark is cleared, unless the case changed while the file was written.
    // With Existing::Keep a file or link of that name is never replaced: the
    // save answers CaseFileExists, also when the file appears while the case
    // is written (the new file takes the name in one step that fails when
    // the name is taken).
    enum class Existing { Replace, Keep };
    static int save(const QString& path, ProjektIndex slot, Existing existing = Existing::Replace);
    // The same with the reason of a failed write. The case is copied as it
    // is on the calling thread (the case's); the file is written by write,
    // which the runner may run on another thread (or answer without running
    // it: its answer is the save's); without a runner it runs at once. The
    // case must stay in its slot until the runner returns.
    using Write = std::function<CaseFileResult()>;
    using WriteRunner = std::function<CaseFileResult(const Write& write)>;
    static CaseFileResult saveCase(const QString& path, ProjektIndex slot, Existing existing = Existing::Replace,
                                   const WriteRunner& runs = WriteRunner());

    // Writes the properties into the case's file in place, in one
    // transaction, leaving the rest of the file and the case's unsaved-changes
    // mark as they are: for a value that must last even when the case is not
    // saved. The properties are set in the case too. Only the file the case
    // was read from or last written to, unchanged since (its stamp), is
    // written; the case then carries the file's new stamp. False otherwise
    // or when the file cannot be written (logged).
    static bool storeProperties(const QString& path, ProjektIndex slot, const QMap<QString, DatenTyp>& values);

    // The steps of a save at which a test may interrupt it.
    enum class SaveStep { TempFileCreated, ContentWritten, BeforeReplace };
    // For tests only: the function is asked at each step and a true answer
    // makes the save fail there, as a full disk or a crash would.
    static void setSaveInterruptionForTests(std::function<bool(SaveStep)> interrupt);

    // What a library keeps of a case in the record tables as part of the
    // case's data (the bookings record). prepare and read run inside every
    // load, after the rows were read into the case (Steuer::recordTables),
    // and take the rows they understand out of them; false makes the file
    // damaged. prepare runs with the read of the file's rows, on the thread
    // that reads them (a preload's own), and must touch nothing but the case;
    // read runs afterwards on the thread of the case's window. The case is
    // handed to the program only when both are done. write runs for every
    // save on the case's thread and gives the save its rows as a function,
    // which adds them where the save writes the file (perhaps on another
    // thread, while the case goes on changing): it holds copies of what it
    // needs (implicitly shared ones, so that taking them is cheap), never
    // the case. The save writes the rows in its transaction; false fails it.
    // Instead of prepare, a hook may read the rows of one table while the
    // file's rows are read: pieces makes a piece reader for each load, which
    // is given all of the table's rows in pieces, reads them on threads
    // beside the read once a narrow read is released, and takes them into
    // the case where prepare runs, putting back into the case's tables the
    // rows it does not keep (CaseRecordPieces). One such hook a table.
    using AddRows = std::function<void(CaseRecordTables& tables)>;
    struct RecordHook
    {
        std::function<bool(Steuer& steuer)> prepare;
        std::function<bool(Steuer& steuer)> read;
        std::function<bool(const Steuer& steuer, AddRows* rows)> write;
        std::function<std::unique_ptr<CaseRecordPieceReader>()> pieces;
    };
    static void addRecordHook(const RecordHook& hook);

    // What a library keeps of a case in tables of its own in the case file
    // (the accounts database, casefileformat.h). read runs inside every
    // load, after the record hooks, with the file still open (it may lack
    // the tables); false makes the file damaged. copy runs for every save on
    // the case's thread and gives the save the rows of its tables as a
    // writer (none: nothing to write), which holds a snapshot of them, never
    // the case (CaseWorkingCopy::snapshot); the save runs it inside its
    // transaction where it writes the file. False from either fails the save.
    struct TableHook
    {
        std::function<bool(CaseFileConnection& file, Steuer& steuer)> read;
        std::function<bool(const Steuer& steuer, CaseFileFormat::TableWriter* write)> copy;
    };
    static void addTableHook(const TableHook& hook);
};

// The free forms the program calls.
int vn_ladenDB(const QString& path, ProjektIndex slot, int importMode, HortelProjectInfoInfoCollection* infos,
               int flags);
int vn_sichernDB(const QString& path, ProjektIndex slot);
