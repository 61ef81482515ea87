#include "core/case/casestore.h"

#include "base/files/wholefilewriter.h"
#include "base/log/vnlog.h"
#include "core/case/casefileconnection.h"
#include "core/case/casefileerror.h"
#include "core/case/casefileformat.h"
#include "core/case/casefileleftovers.h"
#include "core/case/casefilepathmoves.h"
#include "core/case/casefileversion.h"
#include "core/case/casepreloader.h"
#include "core/case/caserecordpieces.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/lockfile.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/model/datenbasebuilder.h"
#include "core/params/testmode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <memory>
#include <utility>
#include <vector>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const kProperties = "properties";
const char* const kValues = "case_values";
const char* const kState = "case_state";
const char* const kVisited = "visited_nodes";
const char* const kEditingStatus = "editing_status";
const char* const kTakeoverStatus = "takeover_status";
const char* const kValueStatus = "value_status";
const QString kMainFilter = QStringLiteral("main_filter");
const QString kTakeoverYear = QStringLiteral("takeover_year");
const QString kSubFilter = QStringLiteral("sub_filter");
const QString kFlags = QStringLiteral("flags");

std::function<bool(CaseStore::SaveStep)>& saveInterruption()
{
    static std::function<bool(CaseStore::SaveStep)> interrupt;
    return interrupt;
}

std::vector<CaseStore::RecordHook>& recordHooks()
{
    static std::vector<CaseStore::RecordHook> hooks;
    return hooks;
}

std::vector<CaseStore::TableHook>& tableHooks()
{
    static std::vector<CaseStore::TableHook> hooks;
    return hooks;
}

bool readHookTables(CaseFileConnection& db, Steuer* steuer)
{
    return std::all_of(tableHooks().begin(), tableHooks().end(),
                       [&](const CaseStore::TableHook& hook) { return !hook.read || hook.read(db, *steuer); });
}

bool interrupted(CaseStore::SaveStep step)
{
    return saveInterruption() && saveInterruption()(step);
}

// Gives the written temporary file the name, unless the name is taken:
// renameat2 without replacing, or where the file system cannot, a hard
// link and the temporary name removed. CaseFileExists when taken.
int placeNewFile(const QString& temp, const QString& target)
{
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return CaseFileOk;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno == EEXIST ? CaseFileExists : CaseFileWriteFailed;
    if (::link(from.constData(), to.constData()) != 0)
        return errno == EEXIST ? CaseFileExists : CaseFileWriteFailed;
    ::unlink(from.constData());
    return CaseFileOk;
}

// The error of a failed step as the file's medium gave it (errno); a
// failure of no system call names no reason of its own.
KvoPlatformApi::WriteError errorOf(int errnum)
{
    return errnum == 0 ? KvoPlatformApi::WriteError::Failed : KvoPlatformApi::writeErrorOf(errnum);
}

CaseFileResult saveFailed(const QString& path, const QString& what,
                          KvoPlatformApi::WriteError why = KvoPlatformApi::WriteError::Failed)
{
    vn_logError(QStringLiteral("Falldatei %1 nicht gespeichert: %2").arg(path, what));
    return {CaseFileWriteFailed,
            why == KvoPlatformApi::WriteError::Failed ? QString() : KvoPlatformApi::WholeFileWriter::describe(why)};
}

// Why SQLite could not write: the system's error of its last call, or a
// full medium that it found by a short write.
KvoPlatformApi::WriteError writeErrorOf(const CaseFileConnection& db)
{
    if (!db.handle())
        return KvoPlatformApi::WriteError::Failed;
    // The file's own last error, kept by SQLite's file layer; the
    // connection's only where that has none.
    int errnum = 0;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_LAST_ERRNO, &errnum) != SQLITE_OK || errnum == 0)
        errnum = sqlite3_system_errno(db.handle());
    if (errnum == 0 && (sqlite3_extended_errcode(db.handle()) & 0xff) == SQLITE_FULL)
        return KvoPlatformApi::WriteError::DiskFull;
    return errorOf(errnum);
}

bool readState(CaseFileConnection& db, Steuer* steuer)
{
    CaseFileFormat::TextRows rows;
    if (!CaseFileFormat::readTextRows(db, kState, &rows))
        return false;
    for (const auto& row : rows) {
        bool ok = false;
        const int value = row.second.toInt(&ok);
        if (!ok)
            return false;
        if (row.first == kMainFilter)
            steuer->setMainFilter(value);
        else if (row.first == kSubFilter)
            steuer->setSubFilter(value);
        else if (row.first == kFlags)
            steuer->setFlags(quint32(value));
        else if (row.first == kTakeoverYear)
            steuer->setDatenuebernahmeVeranlagungsjahr(value);
    }
    return true;
}

// Rows of a status table (path -> status); a file without the table has
// none. False for a malformed row.
bool readStatusRows(CaseFileConnection& db, const char* table, const std::function<bool(const QString&, int)>& take)
{
    if (!CaseFileFormat::hasTable(db, QLatin1String(table)))
        return true;
    CaseFileFormat::TextRows rows;
    if (!CaseFileFormat::readTextRows(db, table, &rows))
        return false;
    for (const auto& row : rows) {
        bool ok = false;
        const int status = row.second.toInt(&ok);
        if (!ok || row.first.isEmpty() || !take(row.first, status))
            return false;
    }
    return true;
}

bool readStatuses(CaseFileConnection& db, Steuer* steuer)
{
    QMap<QString, int> editing;
    const bool read = readStatusRows(db, kEditingStatus,
                                     [&editing](const QString& path, int status) {
                                         if (!vnPath::parse(path).isValid())
                                             return false;
                                         editing.insert(path, status);
                                         return true;
                                     })
        && readStatusRows(db, kTakeoverStatus, [steuer](const QString& dlgPath, int status) {
               steuer->setDueStatus(dlgPath, status);
               return true;
           });
    QMap<QString, quint32> valueBits;
    const bool bitsRead = read && readStatusRows(db, kValueStatus, [&valueBits](const QString& path, int bits) {
        if (!vnPath::parse(path).isValid() || bits <= 0)
            return false;
        valueBits.insert(CaseFilePathMoves::currentPath(path), quint32(bits));
        return true;
    });
    if (!bitsRead)
        return false;
    steuer->setEditingStatuses(editing);
    steuer->setValueStatuses(valueBits);
    return true;
}

template <typename Status>
CaseFileFormat::TextRows statusRows(const QMap<QString, Status>& statuses)
{
    CaseFileFormat::TextRows rows;
    for (auto it = statuses.cbegin(); it != statuses.cend(); ++it)
        rows.append({it.key(), QString::number(it.value())});
    return rows;
}

bool readVisitedNodes(CaseFileConnection& db, Steuer* steuer)
{
    CaseFileFormat::TextRows rows;
    if (!CaseFileFormat::readTextRows(db, kVisited, &rows))
        return false;
    for (const auto& row : rows) {
        const vnPath path = vnPath::parse(row.first);
        if (!path.isValid() || (row.second != QLatin1String("0") && row.second != QLatin1String("1")))
            return false;
        steuer->addVisitedNode(path, row.second == QLatin1String("1"));
    }
    return true;
}

// The record hooks' piece reads of one load, by hook (none for a hook
// that prepares its rows after the read).
using PieceReads = std::vector<std::unique_ptr<CaseRecordPieces>>;

PieceReads startPieceReads(const std::function<bool()>& released)
{
    PieceReads reads;
    for (const CaseStore::RecordHook& hook : recordHooks())
        reads.push_back(hook.pieces ? std::make_unique<CaseRecordPieces>(hook.pieces(), released) : nullptr);
    return reads;
}

bool readRecordTables(CaseFileConnection& db, Steuer* steuer, const PieceReads& pieces)
{
    CaseRecordTables tables;
    for (const QString& table : CaseRecordTables::names()) {
        CaseRecordRows rows;
        // checkSchema let only the tables added later be missing.
        if (!CaseFileFormat::hasTable(db, table))
            continue;
        const auto reader = std::find_if(pieces.begin(), pieces.end(), [&table](const auto& read) {
            return read && read->reader().table() == table;
        });
        if (reader == pieces.end()) {
            if (!CaseFileFormat::readRecordRows(db, table, &rows))
                return false;
            tables.setRows(table, rows);
            continue;
        }
        CaseRecordPieces* read = reader->get();
        if (!CaseFileFormat::readRecordRows(db, table, &rows, [read](CaseRecordRows* rows) { read->rowsRead(rows); }))
            return false;
        read->tableRead(&rows);
    }
    steuer->setRecordTables(tables);
    return true;
}

// What the case's keepers (filings, notices) and the libraries' hooks hold
// goes in with everything else, or the save fails as a whole. The hooks'
// rows are made where the file is written (addRows).
bool copyRecordTables(const Steuer& steuer, CaseRecordTables* tables, std::vector<CaseStore::AddRows>* addRows)
{
    if (!steuer.collectRecordTables(tables))
        return false;
    return std::all_of(recordHooks().begin(), recordHooks().end(), [&](const CaseStore::RecordHook& hook) {
        CaseStore::AddRows rows;
        if (hook.write && !hook.write(steuer, &rows))
            return false;
        if (rows)
            addRows->push_back(std::move(rows));
        return true;
    });
}

bool writeRecordTables(CaseFileConnection& db, const CaseRecordTables& tables)
{
    const QStringList names = CaseRecordTables::names();
    return std::all_of(names.begin(), names.end(), [&](const QString& table) {
        return CaseFileFormat::writeRecordRows(db, table, tables.rows(table));
    });
}

struct FileChecks
{
    CaseFileStamp stamp;
    bool intact = false;
};

bool isIntact(const QString& path)
{
    CaseFileConnection db(path, CaseFileConnection::ReadOnly);
    return db.status() == CaseFileOk && CaseFileFormat::passesIntegrityCheck(db);
}

// Reads the case's own rows; CaseFileOk or the reason it could not be read.
// The values go into the case as a thread beside reads them. (SQLite reads a damaged
// file safely; the load counts only when isIntact() passes as well.)
int readCase(const QString& path, const PieceReads& pieces, CaseFileRead* out)
{
    CaseFileConnection db(path, CaseFileConnection::ReadOnly);
    if (db.status() != CaseFileOk)
        return db.status();
    HortelProjectInfoProgramData program;
    const int header = CaseFileFormat::readHeader(db, &program);
    if (header != CaseFileOk)
        return header;

    auto steuer = std::make_unique<Steuer>(program.programMode, program.taxYear);
    steuer->setPreviousYearMark(program.previousYear);
    DatenBaseBuilder values(steuer.get());
    const bool read = CaseFileFormat::readProperties(db, &out->properties)
        && CaseFileFormat::readTypedRowsAhead(db, kValues,
                                         [&values](const QString& path, const DatenTyp& value) {
                                             return values.add(CaseFilePathMoves::currentPath(path), value);
                                         })
        && readState(db, steuer.get()) && readVisitedNodes(db, steuer.get()) && readRecordTables(db, steuer.get(), pieces)
        && readStatuses(db, steuer.get());
    if (!read)
        return CaseFileDamaged;
    out->steuer = std::move(steuer);
    return CaseFileOk;
}

// The record hooks' work on the rows alone, beside the file's checks: the
// rest of their pieces, or their prepare.
bool prepareRecords(Steuer* steuer, const PieceReads& pieces)
{
    const std::vector<CaseStore::RecordHook>& hooks = recordHooks();
    for (size_t i = 0; i < hooks.size(); ++i) {
        CaseRecordPieces* read = i < pieces.size() ? pieces[i].get() : nullptr;
        const bool prepared = read ? read->readAll() && read->reader().take(*steuer)
                                   : !hooks[i].prepare || hooks[i].prepare(*steuer);
        if (!prepared)
            return false;
    }
    return true;
}

// Everything of a load that needs the file alone, on any thread: the case's
// rows, and beside them the file's stamp, taken before the read (should
// another program replace the file meanwhile, the stamp is the older state
// and a save asks rather than overwrites), its digest and SQLite's check of
// the file's structure, which the case must pass to count.
CaseFileRead readRows(const QString& path)
{
    auto stamp = std::make_shared<PendingCaseFileStamp>(path);
    // The checks and the records' work on the rows, which may take every
    // core, wait while the read is narrow.
    const std::function<bool()> released = CasePreloader::releaseAwaiter();
    // On a thread of its own; where none can be started, when get() asks.
    std::future<FileChecks> checks = std::async(std::launch::async | std::launch::deferred, [stamp, path, released] {
        if (!released())
            return FileChecks{};  // dropped: no one takes the read
        // Each reads the whole file, and the case waits for both: side by side.
        std::future<CaseFileStamp> digest =
            std::async(std::launch::async | std::launch::deferred, [stamp] { return stamp->finish(); });
        const bool intact = isIntact(path);
        return FileChecks{digest.get(), intact};
    });
    // The hooks' pieces are read beside the rows' read, once released.
    const PieceReads pieces = startPieceReads(released);
    CaseFileRead read;
    read.status = readCase(path, pieces, &read);
    if (read.status == CaseFileOk && !released())
        read.status = CaseFileDamaged;  // dropped
    if (read.status == CaseFileOk && !prepareRecords(read.steuer.get(), pieces))
        read.status = CaseFileDamaged;
    const FileChecks checked = checks.get();
    if (read.status == CaseFileOk && !checked.intact)
        read.status = CaseFileDamaged;
    read.stamp = checked.stamp;
    return read;
}

// The libraries' parts of the case, on the thread of the case's window:
// what they make belongs to it (the accounts' working copy is a database
// connection of that thread).
bool readLibraryParts(const QString& path, Steuer* steuer)
{
    if (!std::all_of(recordHooks().begin(), recordHooks().end(),
                     [steuer](const CaseStore::RecordHook& hook) { return !hook.read || hook.read(*steuer); }))
        return false;
    if (tableHooks().empty())
        return true;
    CaseFileConnection db(path, CaseFileConnection::ReadOnly);
    return db.status() == CaseFileOk && readHookTables(db, steuer);
}

// The case as a save writes it, copied on the case's thread so that the
// file may be written on another while the case goes on changing.
struct CaseSnapshot
{
    HortelProjectInfoProgramData header;
    QMap<QString, DatenTyp> properties;
    std::vector<std::pair<QString, DatenTyp>> values;
    CaseFileFormat::TextRows state;
    CaseFileFormat::TextRows visited;
    CaseRecordTables records;
    // The libraries' rows, added to records where the file is written.
    std::vector<CaseStore::AddRows> addRows;
    CaseFileFormat::TextRows editing;
    CaseFileFormat::TextRows takeover;
    CaseFileFormat::TextRows valueStatus;
    // The libraries' tables, written where the file is written.
    std::vector<CaseFileFormat::TableWriter> hookTables;
    // The case's change stamp when it was copied.
    quint64 changeStamp = 0;
};

// False when a keeper or a library cannot give its rows (the save fails).
bool takeSnapshot(const Steuer& steuer, CaseSnapshot* copy)
{
    copy->header = HortelProjectInfoProgramData(&steuer);
    copy->properties = steuer.properties();
    copy->state = {
        {kMainFilter, QString::number(steuer.getMainFilter())},
        {kSubFilter, QString::number(steuer.getSubFilter())},
        {kFlags, QString::number(qint32(steuer.getFlags()))},
    };
    if (steuer.getDatenuebernahmeVeranlagungsjahr() != 0)
        copy->state.append({kTakeoverYear, QString::number(steuer.getDatenuebernahmeVeranlagungsjahr())});
    for (auto it = steuer.visitedNodes().constBegin(); it != steuer.visitedNodes().constEnd(); ++it)
        copy->visited.append({it.key(), it.value() ? QStringLiteral("1") : QStringLiteral("0")});
    copy->editing = statusRows(steuer.editingStatuses());
    copy->takeover = statusRows(steuer.dueStatuses());
    copy->valueStatus = statusRows(steuer.valueStatuses());
    copy->changeStamp = steuer.changeStamp();
    // Each path copied at its own length: a copy sharing the walk's buffer
    // would make the walk take a new, larger one at its next step.
    steuer.forEachValue([copy](const QString& path, const DatenTyp& value) {
        copy->values.emplace_back(QString(path.constData(), path.size()), value);
        return true;
    });
    return copyRecordTables(steuer, &copy->records, &copy->addRows)
        && std::all_of(tableHooks().begin(), tableHooks().end(), [&](const CaseStore::TableHook& hook) {
               CaseFileFormat::TableWriter write;
               if (hook.copy && !hook.copy(steuer, &write))
                   return false;
               if (write)
                   copy->hookTables.push_back(std::move(write));
               return true;
           });
}

bool writeTableRows(CaseFileConnection& db, const std::vector<CaseFileFormat::TableWriter>& tables)
{
    return std::all_of(tables.begin(), tables.end(), [&db](const CaseFileFormat::TableWriter& write) { return write(db); });
}

// About how many bytes the copy's rows take, the libraries' tables aside.
qint64 rowBytesOf(const CaseSnapshot& copy)
{
    qint64 bytes = qint64(copy.values.size()) * CaseFileFormat::kValueRowBytes;
    for (const QString& table : CaseRecordTables::names()) {
        for (const CaseRecordRow& row : copy.records.rows(table))
            bytes += row.content.size();
    }
    return bytes;
}

// Writes the copy of the case in one transaction.
bool writeCase(const QString& path, const CaseSnapshot& copy, KvoPlatformApi::WriteError* why)
{
    CaseFileConnection db(path, CaseFileConnection::ReadWrite);
    *why = KvoPlatformApi::WriteError::Failed;
    // The temporary file is thrown away whenever the save does not complete,
    // so it needs no rollback journal (and leaves none behind); the commit
    // still syncs it before it replaces the case file. Its page size is set
    // before anything is written into it.
    const QByteArray begin = QByteArrayLiteral("PRAGMA page_size = ")
        + QByteArray::number(CaseFileFormat::pageSizeFor(rowBytesOf(copy)))
        + "; PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL; BEGIN";
    if (db.status() != CaseFileOk || !db.exec(begin.constData())) {
        *why = writeErrorOf(db);
        return false;
    }
    const auto writeProperties = [&db, &copy] {
        CaseFileFormat::TypedRowWriter writer(db, kProperties);
        for (auto it = copy.properties.constBegin(); it != copy.properties.constEnd(); ++it) {
            if (!writer.write(it.key(), it.value()))
                return false;
        }
        return true;
    };
    const auto writeValues = [&db, &copy] {
        CaseFileFormat::TypedRowWriter writer(db, kValues);
        return std::all_of(copy.values.begin(), copy.values.end(),
                           [&writer](const auto& value) { return writer.write(value.first, value.second); });
    };

    const bool written = CaseFileFormat::createSchema(db) && CaseFileFormat::writeHeader(db, copy.header)
        && writeProperties() && writeValues() && CaseFileFormat::writeTextRows(db, kState, copy.state)
        && CaseFileFormat::writeTextRows(db, kVisited, copy.visited) && writeRecordTables(db, copy.records)
        && CaseFileFormat::writeTextRows(db, kEditingStatus, copy.editing)
        && CaseFileFormat::writeTextRows(db, kTakeoverStatus, copy.takeover)
        && CaseFileFormat::writeTextRows(db, kValueStatus, copy.valueStatus) && writeTableRows(db, copy.hookTables);
    if (!written || interrupted(CaseStore::SaveStep::ContentWritten)) {
        if (!written)
            *why = writeErrorOf(db);
        db.exec("ROLLBACK");
        return false;
    }
    if (db.exec("COMMIT"))
        return true;
    *why = writeErrorOf(db);
    return false;
}

// Makes the rename itself durable.
void syncDirectory(const QString& dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void collectTakeoverGroups(const Steuer& steuer, HortelProjectInfoInfoCollection* infos)
{
    for (const DatenBase* group : steuer.children()) {
        if (!group->isAllEmpty())
            infos->addInfo(group->GetPath());
    }
}

} // namespace

void CaseStore::addRecordHook(const RecordHook& hook)
{
    recordHooks().push_back(hook);
}

void CaseStore::addTableHook(const TableHook& hook)
{
    tableHooks().push_back(hook);
}

int CaseStore::load(const QString& path, ProjektIndex slot, int importMode, HortelProjectInfoInfoCollection* infos,
                    int /*flags*/)
{
    if (!slot.isValid())
        return CaseFileNoCase;
    CaseFileLeftovers::removeStale(path);
    const HortelProjectInfo info(path);
    // The takeover load makes an earlier case one of the program's year; a
    // current-year file loads as it is where the current mode opens it.
    const bool earlierYear = importMode != 0 && info.getDatenVorjahrValue() == 1;
    const int verdict = info.getErrorValue(earlierYear ? 1 : importMode == kSourceOfAnyMode ? 2 : 0);
    if (verdict == CaseFilePreRelease && (vn_getTestFlags() & CaseFileVersion::kOpenPreReleaseTestFlag) != 0)
        vn_logWarning(QStringLiteral("Falldatei %1 einer Vorabversion wird mit dem Testflag %2 geöffnet")
                          .arg(path)
                          .arg(CaseFileVersion::kOpenPreReleaseTestFlag));
    else if (verdict != CaseFileOk && verdict != CaseFileNewerVersion) {
        CasePreloader::drop();
        return verdict;
    }

    CaseFileRead read;
    if (!CasePreloader::take(path, &read))
        read = CasePreloader::read(&readRows, path);
    if (read.status == CaseFileOk && !readLibraryParts(path, read.steuer.get()))
        read.status = CaseFileDamaged;
    if (read.status != CaseFileOk) {
        vn_logWarning(QStringLiteral("Falldatei %1 nicht geladen: Fehler %2").arg(path).arg(read.status));
        return read.status;
    }
    std::unique_ptr<Steuer> steuer = std::move(read.steuer);
    steuer->setProperties(read.properties);
    steuer->ClearSichernNoetig();
    steuer->setFileStamp(read.stamp);
    if (earlierYear) {
        steuer->setDatenuebernahmeVeranlagungsjahr(steuer->taxYear());
        steuer->setTaxYear(CaseFileVersion::kTaxYear);
        steuer->setPreviousYearMark(false);
        // The marks of the earlier case's own takeover say nothing of this one.
        steuer->clearDueStatuses();
    }
    if (importMode != 0 && infos) {
        collectTakeoverGroups(*steuer, infos);
        infos->setEarlierYearLoad(earlierYear);
    }
    CaseSlots::install(slot, std::move(steuer));
    if (slot == ProjektIndex::activeIndex())
        GetGlobal()->setKassenbuchRechnungsbuchChanged(false);
    return verdict == CaseFileNewerVersion ? CaseFileNewerVersion : CaseFileOk;
}

void CaseStore::preload(const QString& path, CasePreloader::Begin begin)
{
    CasePreloader::start(path, &readRows, begin);
}

namespace {

// The thread-free part of a save: the copy written into a temporary file
// beside the file, synced, which then takes the file's name (keep: only a
// free name), and the folder synced. stamp receives the written file's.
CaseFileResult writeFile(const QString& path, const QString& file, bool keep, CaseSnapshot& copy,
                         CaseFileStamp* stamp)
{
    for (const CaseStore::AddRows& rows : std::exchange(copy.addRows, {}))
        rows(copy.records);
    CaseFileLeftovers::removeStale(file);
    // Made readable by the user only (it holds the password's digest); a
    // file that was open to others is replaced by one that is not.
    QTemporaryFile temp(CaseFileLeftovers::tempFileTemplate(file));
    errno = 0;
    if (!temp.open())
        return saveFailed(path, QStringLiteral("keine temporäre Datei"), errorOf(errno));
    if (interrupted(CaseStore::SaveStep::TempFileCreated))
        return saveFailed(path, QStringLiteral("keine temporäre Datei"));
    temp.close();
    KvoPlatformApi::WriteError why = KvoPlatformApi::WriteError::Failed;
    if (!writeCase(temp.fileName(), copy, &why))
        return saveFailed(path, QStringLiteral("Schreiben abgebrochen"), why);
    *stamp = CaseFileStamp::of(temp.fileName());
    stamp->path = QFileInfo(path).absoluteFilePath();
    if (interrupted(CaseStore::SaveStep::BeforeReplace))
        return saveFailed(path, QStringLiteral("Ersetzen der Datei fehlgeschlagen"));
    if (keep) {
        const int placed = placeNewFile(temp.fileName(), file);
        if (placed != CaseFileOk) {
            vn_logWarning(QStringLiteral("Falldatei %1 nicht gespeichert: %2").arg(path, CaseFileErrors::message(placed)));
            return {placed, QString()};
        }
    } else if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(file).constData()) != 0) {
        return saveFailed(path, QStringLiteral("Ersetzen der Datei fehlgeschlagen"), errorOf(errno));
    }
    temp.setAutoRemove(false);
    // Side files of a replaced file in WAL mode belong to nothing now.
    for (const char* side : {"-wal", "-shm"})
        QFile::remove(file + QLatin1String(side));
    syncDirectory(QFileInfo(file).absolutePath());
    return {};
}

} // namespace

int CaseStore::save(const QString& path, ProjektIndex slot, Existing existing)
{
    return saveCase(path, slot, existing).code;
}

CaseFileResult CaseStore::saveCase(const QString& path, ProjektIndex slot, Existing existing, const WriteRunner& runs)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return {CaseFileNoCase, QString()};
    if (path.isEmpty())
        return saveFailed(path, QStringLiteral("kein Dateiname"));
    if (!LockFile::nameFits(path)) {
        vn_logError(QStringLiteral("Falldatei %1 nicht gespeichert: Name zu lang").arg(path));
        return {CaseFileNameTooLong, QString()};
    }
    QFileInfo target(path);
    const bool keep = existing == Existing::Keep;
    if (keep && (target.exists() || target.isSymLink()))
        return {CaseFileExists, QString()};
    // Through a link, the file it leads to is replaced and the link kept.
    if (target.isSymLink()) {
        const QString file = target.canonicalFilePath();
        target = QFileInfo(file.isEmpty() ? target.symLinkTarget() : file);
    }
    if (target.isDir() || !target.absoluteDir().exists())
        return saveFailed(path, QStringLiteral("kein Ordner für die Datei"));

    const auto copy = std::make_shared<CaseSnapshot>();
    if (!takeSnapshot(*steuer, copy.get()))
        return saveFailed(path, QStringLiteral("Schreiben abgebrochen"));
    const QString file = target.absoluteFilePath();
    auto stamp = std::make_shared<CaseFileStamp>();
    const Write write = [path, file, keep, copy, stamp] { return writeFile(path, file, keep, *copy, stamp.get()); };
    const CaseFileResult result = runs ? runs(write) : write();
    if (result.code != CaseFileOk)
        return result;
    LockFile::followReplacedFile(file);
    steuer->setFileStamp(*stamp);
    // A change made while the file was written is not in it: it stays unsaved.
    if (steuer->changeStamp() == copy->changeStamp)
        steuer->ClearSichernNoetig();
    return result;
}

bool CaseStore::storeProperties(const QString& path, ProjektIndex slot, const QMap<QString, DatenTyp>& values)
{
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return false;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        steuer->setProperty(it.key(), it.value());
    const CaseFileStamp& stamp = steuer->fileStamp();
    if (path.isEmpty() || !stamp.isValid() || stamp.path != QFileInfo(path).absoluteFilePath() || stamp.changedOnDisk()
        || !QFileInfo(path).isFile()) {
        vn_logInfo(QStringLiteral("Falldatei %1: Eigenschaften nicht sofort geschrieben (nicht die gelesene Datei)").arg(path));
        return false;
    }
    bool written = false;
    {
        CaseFileConnection db(path, CaseFileConnection::ReadWrite);
        if (db.status() == CaseFileOk && db.exec("BEGIN IMMEDIATE")) {
            CaseFileStatement remove(db, "DELETE FROM properties WHERE name = ?");
            CaseFileFormat::TypedRowWriter writer(db, kProperties);
            written = remove.isValid();
            for (auto it = values.constBegin(); written && it != values.constEnd(); ++it) {
                remove.bindText(0, it.key());
                written = remove.insert() && writer.write(it.key(), it.value());
            }
            written = written && db.exec("COMMIT");
            if (!written)
                db.exec("ROLLBACK");
        }
    }
    if (!written) {
        vn_logWarning(QStringLiteral("Falldatei %1: Eigenschaften konnten nicht geschrieben werden").arg(path));
        return false;
    }
    CaseFileStamp renewed = CaseFileStamp::of(path);
    renewed.path = stamp.path;
    steuer->setFileStamp(renewed);
    return true;
}

void CaseStore::setSaveInterruptionForTests(std::function<bool(SaveStep)> interrupt)
{
    saveInterruption() = std::move(interrupt);
}

int vn_ladenDB(const QString& path, ProjektIndex slot, int importMode, HortelProjectInfoInfoCollection* infos,
               int flags)
{
    return CaseStore::load(path, slot, importMode, infos, flags);
}

int vn_sichernDB(const QString& path, ProjektIndex slot)
{
    return CaseStore::save(path, slot);
}
