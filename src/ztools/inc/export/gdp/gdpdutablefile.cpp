/*
 * Writes the tables of a data-access export as semicolon-separated text files and enters each one
 * in the export's index. writeQueryTable drives the path: write settles whether an existing file
 * may be replaced, opens the file and writes the header, then its callback has a worker run the
 * query and format each field by its column's form. The query runs on a second copy of the
 * database: the first is made on the window's thread in small steps and shared by the tables, the
 * second belongs to the worker's own connection. GdpduProgress links the steps, since a cancel or
 * failure recorded there makes later writes return 0 at once.
 */
#include "ztools/inc/export/gdp/gdpdutablefile.h"

#include "ztools/inc/export/gdp/gdpduexportselection.h"
#include "ztools/inc/export/gdp/vndomdocumentexporttree.h"

#include "core/database/sqlitehandle.h"
#include "core/database/vndatasource.h"
#include "core/text/bufferedtextwriter.h"
#include "gui/application/vncommonapplication.h"
#include "gui/widgets/backgroundread.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "kvoservices/message/message.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QTimer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

#include <sqlite3.h>

#include <atomic>

namespace {

// Well under the 100 ms after which a window that does not answer is felt
// to hang, with room for the row that runs over.
constexpr qint64 kRepaintMs = 40;

// The member pointer picks the text to join, so names and types come out in the same column order
// and the index can match them by position.
QString joined(const QList<GdpduColumn>& columns, QString GdpduColumn::*part)
{
    QStringList list;
    for (const GdpduColumn& column : columns)
        list.append(column.*part);
    return list.join(QLatin1Char(';'));
}

void writeField(BufferedTextWriter& out, const GdpduColumn& column, const vnField& field)
{
    // NULL leaves the field empty, without quotes, whatever the form. The separator comes from the
    // caller, so the record keeps its number of fields.
    if (field.isNull())
        return;
    switch (column.form) {
    case GdpduForm::Plain:
        out.write(field.text());
        return;
    case GdpduForm::Quoted:
        out.write(gdpduQuoted(field.text()));
        return;
    case GdpduForm::Date: {
        const QString date = field.text(QStringLiteral("dd.mm.yyyy"));
        // An empty date writes nothing at all, not a pair of quotes.
        if (!date.isEmpty())
            out.write(gdpduQuoted(date));
        return;
    }
    case GdpduForm::Cents:
        out.write(gdpduCents(field.toInteger()));
        return;
    case GdpduForm::Kind: {
        const qint64 kind = field.toInteger();
        // With three kinds, 2 gives the last text, while 3 and -1 both give entry 0. For an empty
        // kind table value() yields an empty text instead of reading out of bounds.
        out.write(gdpduQuoted(column.kinds.value(kind >= 0 && kind < column.kinds.size() ? int(kind) : 0)));
        return;
    }
    }
}

} // namespace

QString GdpduQueryTable::columnNames() const
{
    return joined(columns, &GdpduColumn::name);
}

QString GdpduQueryTable::columnTypes() const
{
    return joined(columns, &GdpduColumn::type);
}

QString gdpduQuoted(const QString& value)
{
    return csvQuoted(value);
}

QString gdpduCents(qint64 cents)
{
    // The sign is taken off before dividing, because -5 / 100 is 0 and would lose it: -5 becomes
    // "-", 0 and 05, so "-0,05". In the same way -123450 gives "-1234,50".
    const qint64 whole = (cents < 0 ? -cents : cents) / 100;
    const int rest = int((cents < 0 ? -cents : cents) % 100);
    return QStringLiteral("%1%2,%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg(rest, 2, 10, QLatin1Char('0'));
}

GdpduProgress::GdpduProgress(QProgressDialog* dialog) : m_dialog(dialog) {}

GdpduProgress::~GdpduProgress() = default;

bool GdpduProgress::cancelRequested()
{
    return m_dialog && m_dialog->wasCanceled();
}

bool GdpduProgress::tick()
{
    // Stopping is final: nothing resets m_cancelled or the error, so after a cancel or failure
    // each further tick answers false without running events.
    if (stopped())
        return false;
    if (m_dialog) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // m_lastRepaint starts at 0, so the first tick lets the window answer at once. After that
        // the interval keeps a call per row from running the event loop for every row.
        if (now - m_lastRepaint >= kRepaintMs) {
            m_lastRepaint = now;
            QCoreApplication::processEvents();
        }
    }
    // Asked after the events have run, so a click on Cancel handled just above already counts in
    // this tick.
    if (cancelRequested())
        m_cancelled = true;
    return !m_cancelled;
}

void GdpduProgress::setLabel(const QString& text)
{
    if (m_dialog) {
        m_dialog->setLabelText(text);
        // Shows the new text before the work that follows. A Cancel click may be handled here too;
        // it takes effect at the next tick.
        QCoreApplication::processEvents();
    }
}

void GdpduProgress::fail(const QString& path, const QString& reason, bool filesChanged)
{
    if (!m_error.isEmpty())
        return;
    // The text holds at least the line feed, so failed() is true from here on even if path and
    // reason are empty.
    m_error = QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(path), reason);
    m_filesChanged = filesChanged;
}

void GdpduProgress::failWriting(const QString& path, const QString& reason)
{
    fail(path, QStringLiteral("Die Datei konnte nicht geschrieben werden (%1).").arg(reason));
}

GdpduTableFileWriter& GdpduTableFileWriter::bookkeeping()
{
    static GdpduTableFileWriter writer;
    return writer;
}

GdpduTableFileWriter& GdpduTableFileWriter::logbook()
{
    static GdpduTableFileWriter writer;
    return writer;
}

bool GdpduTableFileWriter::mayWrite(const QString& fileName, const QString& stagedPath, bool existsInExport)
{
    // Either place counts: a file already staged in this run, or one in the export folder that the
    // commit would replace.
    const bool exists = existsInExport || QFileInfo::exists(stagedPath);
    if (!m_remember && exists) {
        const int answer = KvoServices::Message::askWithCheckBox(
            vnCommonApplication::commonMainWidget(), QStringLiteral("Vorhandene Dateien überschreiben"),
            KvoServices::MessageText(QStringLiteral("Möchten Sie die vorhandene Export-Datei \"%1\" überschreiben?")).arg(fileName),
            KVO::DialogButton::Yes | KVO::DialogButton::No, KVO::DialogButton::Yes,
            QStringLiteral("Auswahl für weitere Dateien merken?"), &m_remember);
        if (answer == KVO::DialogButton::Yes)
            m_overwrite = true;
        else if (answer == KVO::DialogButton::No)
            m_overwrite = false;
    }
    // Comes before the look at m_overwrite, so a remembered "No" holds back only files that exist,
    // while new ones are still written.
    if (!exists)
        return true;
    if (!m_overwrite)
        return false;
    // Removes only the file at the write path. One that exists solely in the export folder is left
    // alone here.
    QFile::remove(stagedPath);
    return true;
}

int GdpduTableFileWriter::write(const GdpduExportSelection& selection, const QString& fileName, const QString& header,
                                const std::function<bool(BufferedTextWriter&)>& records, GdpduProgress& progress)
{
    // Checked before mayWrite, so that a stopped run asks no further questions about existing
    // files.
    if (progress.stopped())
        return 0;
    const QString path = QStringLiteral("%1/%2").arg(selection.writeFolder(), fileName);
    const bool staging = !selection.stagingDir.isEmpty();
    // Files on deleteOnCommit do not count as existing, because the user has already agreed to
    // their deletion and would otherwise be asked twice.
    const bool existsInExport = staging && !selection.deleteOnCommit.contains(fileName)
                                && QFileInfo::exists(QStringLiteral("%1/%2").arg(selection.exportFolder(), fileName));
    if (!mayWrite(fileName, path, existsInExport))
        return 0;
    progress.setLabel(QStringLiteral("Datei %1 wird geschrieben …").arg(fileName));
    // Failures name the file's place in the export folder, even while it is being written in the
    // staging folder.
    const QString shown = QStringLiteral("%1/%2").arg(selection.exportFolder(), fileName);
    BufferedTextWriter out(path);
    if (!out.open()) {
        progress.failWriting(shown, out.errorString());
        return 0;
    }
    out.write(header);
    out.write('\n');
    // Each record ends with its own line feed: a further one would be read
    // as an empty record.
    const bool complete = records(out);
    // Buffered text may reach the disk only now, so a full disk can show up at close. The file is
    // therefore closed before the producer's result is looked at. A failure the producer reported
    // stays the one shown, since fail keeps the first.
    if (!out.close()) {
        progress.failWriting(shown, out.errorString());
        return 0;
    }
    return complete && !progress.stopped() ? 1 : 0;
}

namespace {

// A copy of the database in memory, made on the window's thread a few
// pages at a time while the progress lets the window answer (the pages of
// a large bookkeeping take a while); null when it failed or was cancelled
// (a failure is in progress). The copy has a connection of its own, which
// any thread may use.
sqlite3* copyInSteps(const QSqlDatabase& connection, const QString& fileName, GdpduProgress& progress)
{
    // With database pages of 4096 bytes one step copies 1 MiB between two ticks.
    constexpr int kPagesPerStep = 256;
    sqlite3* source = sqliteHandleOf(connection);
    sqlite3* copy = nullptr;
    if (!source) {
        progress.fail(fileName, QStringLiteral("Die Buchhaltung ist keine SQLite-Datenbank."));
        return nullptr;
    }
    // FULLMUTEX makes SQLite serialise calls on this connection, which is opened on the window's
    // thread and later read by the worker.
    if (sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        // A failed open usually still leaves a handle that carries the message and must be closed.
        // Without memory for one it is null, which sqlite3_close accepts.
        progress.fail(fileName, QString::fromUtf8(copy ? sqlite3_errmsg(copy) : "out of memory"));
        sqlite3_close(copy);
        return nullptr;
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    // sqlite3_backup_init records its error in the destination connection, hence the question to
    // copy and not to source.
    int state = backup ? SQLITE_OK : sqlite3_errcode(copy);
    while (backup && progress.tick()) {
        state = sqlite3_backup_step(backup, kPagesPerStep);
        // A busy or locked source is tried again on the next turn. SQLITE_DONE leaves the loop
        // here as well, just like an error.
        if (state != SQLITE_OK && state != SQLITE_BUSY && state != SQLITE_LOCKED)
            break;
    }
    if (backup)
        sqlite3_backup_finish(backup);
    if (state == SQLITE_DONE)
        return copy;
    // After a cancel, state is no error but merely not SQLITE_DONE, so nothing is reported. The
    // unfinished copy is closed in both cases.
    if (!progress.stopped())
        progress.fail(fileName, QString::fromUtf8(sqlite3_errstr(state)));
    sqlite3_close(copy);
    return nullptr;
}

// The query's records into out, run by a worker on a copy of the database
// while the window answers: the query's sort (all booking lines at once)
// would hold the window's thread. The window's progress is asked meanwhile,
// so that its "Abbrechen" stops the worker at its next row.
bool writeRecordsBehindWindow(GdpduDatabaseCopy& database, const GdpduQueryTable& table, const QString& fileName,
                              BufferedTextWriter& out, GdpduProgress& progress)
{
    sqlite3* pages = database.pages(fileName, progress);
    if (!pages)
        return false;
    static QAtomicInt copies;
    // Connection names are global in Qt and adding a name again replaces the earlier connection,
    // so the counter gives each call its own: "fenu-gdpdu-0", then "fenu-gdpdu-1".
    const QString name = QStringLiteral("fenu-gdpdu-%1").arg(copies.fetchAndAddRelaxed(1));
    // stop is set by the window's thread while the worker reads it, so it is atomic. error and
    // complete are written by the worker alone and read after runBehindWindow, which must not
    // return before the worker has ended.
    std::atomic<bool> stop{false};
    QString error;
    bool complete = false;
    QTimer asking;
    asking.setInterval(int(kRepaintMs));
    // The timer fires on the window's thread. The worker must not call tick itself, as that runs
    // the window's events.
    QObject::connect(&asking, &QTimer::timeout, [&] {
        if (!progress.tick())
            stop = true;
    });
    asking.start();
    runBehindWindow(QStringLiteral("Datei %1 wird geschrieben …").arg(fileName), QString(), [&] {
        {
            // A QSqlDatabase may be used only by the thread that created it, so it is opened, read
            // and closed inside the worker. The inner block ends the lives of copy and rows before
            // removeDatabase, which needs the connection to be out of use.
            QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            copy.setDatabaseName(QStringLiteral(":memory:"));
            // The pages into a connection of this thread, which the query
            // can use.
            sqlite3* target = copy.open() ? sqliteHandleOf(copy) : nullptr;
            sqlite3_backup* backup = target ? sqlite3_backup_init(target, "main", pages, "main") : nullptr;
            // -1 copies all pages in a single step, which holds up only the worker.
            const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            if (backup)
                sqlite3_backup_finish(backup);
            if (!copied) {
                error = target ? QString::fromUtf8(sqlite3_errmsg(target)) : copy.lastError().text();
            } else {
                vnDataSource rows(copy, table.sql);
                QList<vnField> fields;
                if (!rows.isValid())
                    error = rows.lastError();
                else
                    for (const GdpduColumn& column : table.columns)
                        fields.append(rows.fields()[column.field]);
                // A table without rows has no record: a record of empty
                // fields would be read as a booking of nothing.
                while (error.isEmpty() && !stop && rows.fetch()) {
                    for (int i = 0; i < table.columns.size(); ++i) {
                        if (i > 0)
                            out.write(';');
                        writeField(out, table.columns.at(i), fields.at(i));
                    }
                    out.write('\n');
                }
                complete = error.isEmpty() && !stop;
            }
            copy.close();
        }
        QSqlDatabase::removeDatabase(name);
    });
    asking.stop();
    // Handed over only now, back on the window's thread, because progress has no locking.
    if (!error.isEmpty())
        progress.fail(fileName, error);
    // The last tick catches a cancel that came after the final row. If out is not ok, nothing is
    // reported here; write does that when it closes the file.
    return complete && progress.tick() && out.ok();
}

} // namespace

GdpduDatabaseCopy::~GdpduDatabaseCopy()
{
    // m_pages is still null when no table asked for the copy; closing null does nothing.
    sqlite3_close(m_pages);
}

sqlite3* GdpduDatabaseCopy::pages(const QString& fileName, GdpduProgress& progress)
{
    // A copy once made serves every later table, so all of them show the same state of the
    // database.
    if (!m_pages)
        m_pages = copyInSteps(m_connection, fileName, progress);
    return m_pages;
}

int GdpduTableFileWriter::writeQueryTable(const GdpduExportSelection& selection, GdpduDatabaseCopy& database,
                                          const GdpduQueryTable& table, const QString& suffix,
                                          vnDomDocumentExportTree& tree, GdpduProgress& progress)
{
    // The stem "Fahrten" with the suffix "2023" gives "Fahrten2023.txt". The wizard recognises
    // earlier exports by digits after the stem, so a suffix of another shape would not be found
    // there.
    const QString fileName = table.stem + suffix + QStringLiteral(".txt");
    const QString names = table.columnNames();
    const int written = write(selection, fileName, names, [&](BufferedTextWriter& out) {
        return writeRecordsBehindWindow(database, table, fileName, out, progress);
    }, progress);
    appendGdpduTable(tree, fileName, table.stem, table.description.isEmpty() ? table.stem : table.description, names,
                     table.columnTypes());
    return written;
}

void appendGdpduTable(vnDomDocumentExportTree& tree, const QString& url, const QString& name,
                      const QString& description, const QString& columnNames, const QString& columnTypes)
{
    QDomElement media = tree.getNode(QStringLiteral("Media"), QDomElement(), QString());
    media.appendChild(tree.createTableElement(url, name, description, columnNames, columnTypes));
}

bool prepareGdpduWriteFolder(const GdpduExportSelection& selection)
{
    // Checked first because mkpath creates missing parents too and would otherwise bring a
    // mistyped target into being. A write folder that already exists counts as success.
    if (!QFileInfo(selection.targetDir).isDir())
        return false;
    return QDir().mkpath(selection.writeFolder());
}
