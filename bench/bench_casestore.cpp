// The case store against raw SQLite over the same rows and tables: how long
// a save and an open take, the peak memory of a save and the memory that
// holds an opened case. Each measurement is a process of its own (this
// program with --one), the store's and raw SQLite's in turn; a process times
// five runs of its operation and keeps the shortest, and memory of its
// first. The figures are the medians over the processes, with the median,
// least and most ratio store/raw of the pairs.
//
//   bench_casestore [values ...] [--runs N]    default: 20000 200000, 5 runs
//   bench_casestore --one store|raw save|open <values> <file>
//
// Raw SQLite is the floor a store of the same file can reach with the same
// safety: it saves rows it holds as strings into the same tables, in one
// transaction, into a temporary file that is synced and renamed (and the
// folder synced); it opens by reading every row into strings while a second
// thread runs SQLite's integrity check and the file's SHA-1, as the store
// does. The store does what the program needs besides: the checks of a file
// from outside (schema, limits, every path and value), the case tree. Times
// are given as wall and as CPU time (all threads of the process).

#include "core/case/casefileformat.h"
#include "core/case/casefilestamp.h"
#include "core/case/casestore.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVector>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <future>
#include <malloc.h>
#include <unistd.h>

namespace {

QString rowPath(int i)
{
    return QStringLiteral("Bu_[M]\\Bu0001_[%1]\\bu1_Betrag").arg(i);
}

DatenTyp rowValue(int i)
{
    return DatenTyp::amount(i * 1.25);
}

// Resident and peak resident memory of this process, KiB.
qint64 statusField(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(int(qstrlen(name))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

qint64 residentKiB()
{
    malloc_trim(0);
    return statusField("VmRSS:");
}

qint64 peakKiB()
{
    return statusField("VmHWM:");
}

// Starts the peak anew at the present resident size.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Row
{
    QString key;
    QString type;
    QString value;
};

// ---- raw SQLite ---------------------------------------------------------

const char* const kTables[] = {
    "CREATE TABLE header(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE properties(name TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL)",
    "CREATE TABLE case_values(path TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL)",
    "CREATE TABLE case_state(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE visited_nodes(path TEXT PRIMARY KEY, flag INTEGER NOT NULL)",
    "CREATE TABLE filing_records(id INTEGER PRIMARY KEY, owner INTEGER NOT NULL, kind INTEGER NOT NULL,"
    " created TEXT NOT NULL, content BLOB NOT NULL)",
    "CREATE TABLE notices(id INTEGER PRIMARY KEY, owner INTEGER NOT NULL, kind INTEGER NOT NULL,"
    " created TEXT NOT NULL, content BLOB NOT NULL)",
    "CREATE TABLE bookings(id INTEGER PRIMARY KEY, owner INTEGER NOT NULL, kind INTEGER NOT NULL,"
    " created TEXT NOT NULL, content BLOB NOT NULL)",
    "CREATE TABLE documents(id INTEGER PRIMARY KEY, owner INTEGER NOT NULL, kind INTEGER NOT NULL,"
    " created TEXT NOT NULL, content BLOB NOT NULL)",
};

const char* const kHeader[][2] = {
    {"format_version", "1"}, {"program_id", "65809"}, {"program_version", "18.0.1"},
    {"prerelease", "0"}, {"program_mode", "1"}, {"tax_year", "2017"},
    {"previous_year", "0"}, {"first_name", ""}, {"last_name", ""},
};

bool insertRows(sqlite3* db, const char* sql, const QVector<Row>& rows, int columns)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return false;
    bool ok = true;
    for (const Row& row : rows) {
        const QString* texts[] = {&row.key, &row.type, &row.value};
        for (int i = 0; i < columns; ++i)
            sqlite3_bind_text16(statement, i + 1, texts[i]->utf16(), texts[i]->size() * 2, SQLITE_STATIC);
        ok = ok && sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return ok;
}

bool rawSave(const QString& path, const QVector<Row>& values)
{
    const QByteArray temp = QFile::encodeName(path + QStringLiteral(".tmp-raw"));
    QFile::remove(QString::fromLocal8Bit(temp));
    sqlite3* db = nullptr;
    if (sqlite3_open(temp.constData(), &db) != SQLITE_OK)
        return false;
    // The floor writes in the page size the store writes these values in.
    const QByteArray begin = "PRAGMA page_size = "
        + QByteArray::number(CaseFileFormat::pageSizeFor(values.size() * CaseFileFormat::kValueRowBytes))
        + "; PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL; BEGIN";
    sqlite3_exec(db, begin.constData(), nullptr, nullptr, nullptr);
    for (const char* table : kTables)
        sqlite3_exec(db, table, nullptr, nullptr, nullptr);
    QVector<Row> header;
    for (const auto& row : kHeader)
        header.append({QString::fromLatin1(row[0]), QString::fromLatin1(row[1]), QString()});
    const QVector<Row> state{{QStringLiteral("main_filter"), QStringLiteral("-1"), QString()},
                             {QStringLiteral("sub_filter"), QStringLiteral("-1"), QString()}};
    const bool ok = insertRows(db, "INSERT INTO header VALUES (?, ?)", header, 2)
        && insertRows(db, "INSERT INTO case_values VALUES (?, ?, ?)", values, 3)
        && insertRows(db, "INSERT INTO case_state VALUES (?, ?)", state, 2)
        && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok || std::rename(temp.constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(folder);
    ::close(folder);
    return true;
}

QString columnText(sqlite3_stmt* statement, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// What any reader of a file that may be damaged must do: SQLite's check of
// its structure, and the digest that later tells whether it was replaced.
bool rawChecks(const QString& path)
{
    // The same digest as the store's: the floor does the same work.
    if (!CaseFileStamp::of(path).isValid())
        return false;
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* check = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK
        && sqlite3_step(check) == SQLITE_ROW
        && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
    sqlite3_finalize(check);
    sqlite3_close(db);
    return ok;
}

bool rawOpen(const QString& path, QVector<Row>* rows)
{
    std::future<bool> checks = std::async(std::launch::async, rawChecks, path);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    for (const char* sql : {"SELECT key, value, '' FROM header", "SELECT name, type, value FROM properties",
                            "SELECT path, type, value FROM case_values", "SELECT key, value, '' FROM case_state",
                            "SELECT path, flag, '' FROM visited_nodes"}) {
        sqlite3_stmt* statement = nullptr;
        ok = ok && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK;
        while (ok && sqlite3_step(statement) == SQLITE_ROW)
            rows->append({columnText(statement, 0), columnText(statement, 1), columnText(statement, 2)});
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return checks.get() && ok;
}

// ---- one measured run ---------------------------------------------------

struct Figures
{
    double ms = 0;
    double cpuMs = 0;  // of the same run, all threads
    qint64 peakKiB = 0;
    qint64 heldKiB = 0;  // open: resident memory the opened case added
};

// The process's figures of its first run; its time is the shortest of
// kRepeats runs, the least disturbed by whatever else the machine does.
constexpr int kRepeats = 5;

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

Figures measureOne(const QString& who, const QString& what, int count, const QString& file)
{
    Figures figures;
    QElapsedTimer timer;
    const bool store = who == QLatin1String("store");
    double shortest = -1;
    if (what == QLatin1String("save")) {
        QVector<Row> rows;
        if (store) {
            Steuer* steuer = vn_neuesProjekt(ProjektIndex::defaultIndex());
            for (int i = 0; i < count; ++i)
                steuer->setValue(rowPath(i), rowValue(i));
        } else {
            rows.reserve(count);
            for (int i = 0; i < count; ++i)
                rows.append({rowPath(i), QStringLiteral("W"), rowValue(i).toStorageText()});
        }
        residentKiB();
        resetPeak();
        for (int run = 0; run < kRepeats; ++run) {
            const double cpuStart = processCpuMs();
            timer.start();
            const bool ok = store ? CaseStore::save(file, ProjektIndex::defaultIndex()) == 0 : rawSave(file, rows);
            const double ms = timer.nsecsElapsed() / 1e6;
            if (!ok)
                return Figures{-1, 0, 0, 0};
            if (shortest < 0 || ms < shortest)
                figures.cpuMs = processCpuMs() - cpuStart;
            shortest = shortest < 0 ? ms : qMin(shortest, ms);
            if (run == 0)
                figures.peakKiB = peakKiB();
        }
    } else {
        for (int run = 0; run < kRepeats; ++run) {
            QVector<Row> rows;
            DeleteSteuerPtr(ProjektIndex::defaultIndex());
            const qint64 before = residentKiB();
            resetPeak();
            const double cpuStart = processCpuMs();
            timer.start();
            const bool ok = store ? CaseStore::load(file, ProjektIndex::defaultIndex(), 0, nullptr, 0) == 0
                                  : rawOpen(file, &rows);
            const double ms = timer.nsecsElapsed() / 1e6;
            if (!ok)
                return Figures{-1, 0, 0, 0};
            if (shortest < 0 || ms < shortest)
                figures.cpuMs = processCpuMs() - cpuStart;
            shortest = shortest < 0 ? ms : qMin(shortest, ms);
            if (run == 0) {
                figures.peakKiB = peakKiB();
                figures.heldKiB = residentKiB() - before;
            }
        }
    }
    figures.ms = shortest;
    return figures;
}

// ---- the paired runs ----------------------------------------------------

Figures runChild(const QString& who, const QString& what, int count, const QString& file)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--one"), who, what, QString::number(count), file});
    child.waitForFinished(-1);
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    Figures figures;
    if (parts.size() == 4) {
        figures.ms = parts.at(0).toDouble();
        figures.cpuMs = parts.at(1).toDouble();
        figures.peakKiB = parts.at(2).toLongLong();
        figures.heldKiB = parts.at(3).toLongLong();
    }
    return figures;
}

double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n == 0 ? 0 : (n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2);
}

void printRow(QTextStream& out, const QString& name, const QVector<double>& store, const QVector<double>& raw,
              const QString& unit)
{
    QVector<double> ratios;
    for (int i = 0; i < store.size(); ++i)
        ratios.append(raw.at(i) > 0 ? store.at(i) / raw.at(i) : 0);
    const auto [least, most] = std::minmax_element(ratios.constBegin(), ratios.constEnd());
    out << QStringLiteral("  %1 %2 %3 %4 %5 %6x  (%7x to %8x)\n")
               .arg(name, -22)
               .arg(median(store), 10, 'f', 1)
               .arg(unit, -4)
               .arg(median(raw), 10, 'f', 1)
               .arg(unit, -4)
               .arg(median(ratios), 6, 'f', 2)
               .arg(ratios.isEmpty() ? 0 : *least, 0, 'f', 2)
               .arg(ratios.isEmpty() ? 0 : *most, 0, 'f', 2);
    out.flush();
}

void comparePaired(int count, int runs, const QString& folder)
{
    QTextStream out(stdout);
    const QString storeFile = QDir(folder).filePath(QStringLiteral("store.tolm2017"));
    const QString rawFile = QDir(folder).filePath(QStringLiteral("raw.tolm2017"));
    QVector<double> saveMs[2], saveCpu[2], openMs[2], openCpu[2], savePeak[2], held[2];
    runChild(QStringLiteral("store"), QStringLiteral("save"), count, storeFile);  // warm-up
    runChild(QStringLiteral("raw"), QStringLiteral("save"), count, rawFile);
    for (int run = 0; run < runs; ++run) {
        for (int side = 0; side < 2; ++side) {
            const QString who = side == 0 ? QStringLiteral("store") : QStringLiteral("raw");
            const QString file = side == 0 ? storeFile : rawFile;
            const Figures saved = runChild(who, QStringLiteral("save"), count, file);
            const Figures opened = runChild(who, QStringLiteral("open"), count, file);
            saveMs[side].append(saved.ms);
            saveCpu[side].append(saved.cpuMs);
            openCpu[side].append(opened.cpuMs);
            savePeak[side].append(saved.peakKiB / 1024.0);
            openMs[side].append(opened.ms);
            held[side].append(opened.heldKiB / 1024.0);
        }
    }
    out << QStringLiteral("%1 values, %2 paired runs, medians:   store        raw SQLite     store/raw (pairs' least to most)\n")
               .arg(count)
               .arg(runs);
    printRow(out, QStringLiteral("save, wall"), saveMs[0], saveMs[1], QStringLiteral("ms"));
    printRow(out, QStringLiteral("save, CPU"), saveCpu[0], saveCpu[1], QStringLiteral("ms"));
    printRow(out, QStringLiteral("open, wall"), openMs[0], openMs[1], QStringLiteral("ms"));
    printRow(out, QStringLiteral("open, CPU"), openCpu[0], openCpu[1], QStringLiteral("ms"));
    printRow(out, QStringLiteral("peak memory of a save"), savePeak[0], savePeak[1], QStringLiteral("MiB"));
    printRow(out, QStringLiteral("memory of the open case"), held[0], held[1], QStringLiteral("MiB"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QTemporaryDir home;
    qputenv("FENU_HOME", home.path().toLocal8Bit());

    if (arguments.value(0) == QLatin1String("--one") && arguments.size() == 5) {
        const Figures figures = measureOne(arguments.at(1), arguments.at(2), arguments.at(3).toInt(), arguments.at(4));
        std::printf("%.3f %.3f %lld %lld\n", figures.ms, figures.cpuMs, figures.peakKiB, figures.heldKiB);
        return figures.ms < 0 ? 1 : 0;
    }
    int runs = 5;
    const int runsAt = arguments.indexOf(QStringLiteral("--runs"));
    if (runsAt >= 0) {
        runs = qMax(1, arguments.value(runsAt + 1).toInt());
        arguments.erase(arguments.begin() + runsAt, arguments.begin() + qMin(arguments.size(), runsAt + 2));
    }
    QList<int> counts;
    for (const QString& argument : arguments)
        counts.append(argument.toInt());
    if (counts.isEmpty())
        counts = {20000, 200000};
    QTemporaryDir folder;
    for (int count : counts)
        comparePaired(count, runs, folder.path());
    return 0;
}
