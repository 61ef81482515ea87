#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

struct sqlite3;

class BufferedTextWriter;
struct GdpduExportSelection;
class QProgressDialog;
class vnDomDocumentExportTree;
class vnFields;

// How a column's value is written into a table file:
// - Plain: as stored (whole numbers), NULL empty;
// - Quoted: a text between double quotes, inner quotes doubled, ";" and line
//   breaks kept inside, otherwise as booked (the files go to the auditor's
//   software with their index, not to a spreadsheet: a text that starts
//   like a formula keeps its start);
// - Date: a date "yyyy-MM-dd" as "DD.MM.YYYY" between double quotes, none
//   empty;
// - Cents: whole cents as a number with two decimals and a decimal comma,
//   no grouping ("-1234,50");
// - Kind: the text of the whole number in the column's kind table, between
//   double quotes; a value outside the table gives its entry 0.
enum class GdpduForm { Plain, Quoted, Date, Cents, Kind };

struct GdpduColumn
{
    QString name;
    // The type token of the index ("Numeric", "Numeric>Accuracy:2", "Date",
    // "AlphaNumeric").
    QString type;
    QString field;
    GdpduForm form = GdpduForm::Plain;
    QStringList kinds;
};

// A table of the export filled from one query.
struct GdpduQueryTable
{
    QString stem;
    QString description;
    QString sql;
    QList<GdpduColumn> columns;

    QString columnNames() const;
    QString columnTypes() const;
};

// A value as a quoted text, as booked (csvQuoted).
QString gdpduQuoted(const QString& value);
// Whole cents as a number with two decimals and a decimal comma.
QString gdpduCents(qint64 cents);

// The progress of an export run and how it ends early: the run asks
// tick() on the GUI thread for every record it writes there, for every
// few pages of a query table's copy and every 40 ms while a worker writes
// the table's rows; every 40 ms it lets the window repaint and answer its
// Cancel button. A failure (a file that cannot be
// written) stops the run as well and keeps the message naming the file.
class GdpduProgress
{
public:
    // dialog: the progress window with Cancel (may be null: never cancelled).
    explicit GdpduProgress(QProgressDialog* dialog = nullptr);
    virtual ~GdpduProgress();

    // False once the run is to stop (cancelled or failed).
    bool tick();
    void setLabel(const QString& text);
    // The first failure counts; filesChanged: it left a change outside the
    // staging folder, which the reason names.
    void fail(const QString& path, const QString& reason, bool filesChanged = false);
    // fail for a file that could not be written (a full disk), with the
    // system's reason.
    void failWriting(const QString& path, const QString& reason);

    bool cancelled() const { return m_cancelled; }
    bool failed() const { return !m_error.isEmpty(); }
    bool stopped() const { return m_cancelled || failed(); }
    QString error() const { return m_error; }
    bool filesChanged() const { return m_filesChanged; }

protected:
    // Whether the user asked to cancel.
    virtual bool cancelRequested();

private:
    QProgressDialog* m_dialog;
    qint64 m_lastRepaint = 0;
    bool m_cancelled = false;
    bool m_filesChanged = false;
    QString m_error;
};

// The SQLite database of an export's query tables (the bookkeeping's, the
// logbook's) as one copy in memory, so that its tables are read on a
// worker and all from one state: made at the first table that asks, on the
// window's thread a few pages at a time while the progress lets the window
// answer.
class GdpduDatabaseCopy
{
public:
    explicit GdpduDatabaseCopy(const QSqlDatabase& connection) : m_connection(connection) {}
    ~GdpduDatabaseCopy();
    GdpduDatabaseCopy(const GdpduDatabaseCopy&) = delete;
    GdpduDatabaseCopy& operator=(const GdpduDatabaseCopy&) = delete;

    // The copy, with a connection of its own that any one thread may use;
    // null when it failed (a failure is in progress, named by fileName) or
    // was cancelled.
    sqlite3* pages(const QString& fileName, GdpduProgress& progress);

private:
    QSqlDatabase m_connection;
    sqlite3* m_pages = nullptr;
};

// Writes the table files of one kind of export. Before it replaces an
// existing file it asks, with a check box to keep the answer for the
// further files of the call; the two flags (remember, overwrite) live as
// long as the program. The bookkeeping and the logbook each have their own
// writer, so an answer of one never decides for the other.
class GdpduTableFileWriter
{
public:
    static GdpduTableFileWriter& bookkeeping();
    static GdpduTableFileWriter& logbook();

    // Every call of a writer asks anew at its first existing file.
    void clearRemember() { m_remember = false; }
    bool remember() const { return m_remember; }
    bool overwrite() const { return m_overwrite; }

    // Writes the header line and the records the producer writes, each
    // ended by its line feed, into the file of that name in the selection's
    // write folder (no record: the header line only).
    // A file already staged in this run, or one in "GDP_Export" that the
    // user did not allow to delete, is replaced only after the question. 1
    // when written, 0 when declined or stopped (a failure is in progress).
    int write(const GdpduExportSelection& selection, const QString& fileName, const QString& header,
              const std::function<bool(BufferedTextWriter&)>& records, GdpduProgress& progress);

    // The query table: its records (none when the query gives no row), its
    // file and its Table in the index (added whether or not the
    // file was written). The records are read and written on a worker from
    // the copy of the database, while the window answers. Answers what
    // write answered.
    int writeQueryTable(const GdpduExportSelection& selection, GdpduDatabaseCopy& database,
                        const GdpduQueryTable& table, const QString& suffix, vnDomDocumentExportTree& tree,
                        GdpduProgress& progress);

private:
    GdpduTableFileWriter() = default;
    bool mayWrite(const QString& fileName, const QString& stagedPath, bool existsInExport);

    bool m_remember = false;
    bool m_overwrite = false;
};

// The Table of one written file appended to the index's Media.
void appendGdpduTable(vnDomDocumentExportTree& tree, const QString& url, const QString& name,
                      const QString& description, const QString& columnNames, const QString& columnTypes);

// Makes the folder the writers write into; false when targetDir does not
// exist or the folder cannot be made.
bool prepareGdpduWriteFolder(const GdpduExportSelection& selection);
