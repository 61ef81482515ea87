#pragma once

#include "core/case/casefileconnection.h"
#include "core/case/caserecords.h"
#include "core/case/hortelprojectinfoprogramdata.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class DatenTyp;

// The layout of a case file (format version 1): one SQLite database with
//
//   header(key TEXT PRIMARY KEY, value TEXT NOT NULL)
//       "format_version"  layout number (CaseFileVersion::kFormatVersion)
//       "program_id"      id of the program that wrote the file, decimal
//       "program_version" "<major>.<minor>.<build>" of that program
//       "prerelease"      "1" when a pre-release build wrote it, else "0"
//       "program_mode"    program mode of the case, decimal
//       "tax_year"        tax year of the case
//       "previous_year"   "1" when the case belongs to an earlier tax year
//                         than the program that wrote it, else "0"; a save
//                         keeps a "1" it read
//       "first_name", "last_name"  the taxpayer's names, for lists of files
//     Key/value rows, so that a later layout can add keys that this program
//     ignores, while it still finds "format_version".
//   properties(name TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL)
//       the case properties ("FileProperties"); type is the DatenTyp letter,
//       value its locale-free text (DatenTyp::toStorageText)
//   case_values(path TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL)
//       every value of the case by its full data path, typed as above, in
//       the order of the data tree
//   case_state(key TEXT PRIMARY KEY, value TEXT NOT NULL)
//       "main_filter", "sub_filter": the navigation filters, decimal;
//       "takeover_year": the tax year of the case the data were taken over
//       from (Steuer::getDatenuebernahmeVeranlagungsjahr), decimal, only
//       after a takeover
//   visited_nodes(path TEXT PRIMARY KEY, flag INTEGER NOT NULL)
//       the input forms the user visited, by data path, with their flag
//   editing_status(key TEXT PRIMARY KEY, value TEXT NOT NULL)
//       the editing status set on a record (DatenBase::setEditingStatus):
//       key its record path, value "1" entered, "2" nothing entered or "5"
//       taken over from another case (the forms show it as "ICON_DUE")
//   takeover_status(key TEXT PRIMARY KEY, value TEXT NOT NULL)
//       the takeover status of a navigation node after a data takeover:
//       key its dialog path in upper case, value "3" rejected or "4" taken
//       over (gui/navigation/vnduestatus.h)
//   value_status(key TEXT PRIMARY KEY, value TEXT NOT NULL)
//       the status bits of a value (DatenBase::setValueStatus): key its
//       full data path, value the bits, decimal (0x400 taken from a
//       pre-filled receipt, 0x800 the user's value kept against a receipt's,
//       0x1000 a receipt's value for a field no form shows); only values
//       with bits have a row
//   filing_records, notices, bookings, documents
//       (id INTEGER PRIMARY KEY, owner INTEGER NOT NULL, kind INTEGER NOT NULL,
//        created TEXT NOT NULL, content BLOB NOT NULL)
//       what the case keeps of its filings, assessment notices, bank
//       bookings and attached documents (CaseRecordRow). id is unique in its
//       table and never given twice in a case; owner is the owner code
//       (1 taxpayer, 2 spouse, 3 both); created is the ISO 8601 time the row
//       was made ("2018-05-02T14:03:00"). A row the program does not
//       understand is kept as it is. The rows by table and kind:
//       filing_records  (the e-filing history, platform/elster/history)
//         kind 1..99    one filing (kvoAbgabeDaten) of that process kind:
//                       1 ELSTER filing, 3 print, 7 waiting on the ELSTER
//                       stack, 8 and 9 objections; content UTF-8 JSON
//                       (history/prt.h)
//         kind 100, 101 one retrieval of pre-filled tax-office data
//                       (kvoVaStDaten) of the tax year, of the year before;
//                       content UTF-8 JSON (same header)
//       documents
//         kind 1..99    a file of a filing, kind = its document type; content
//                       the file's bytes; the filing's JSON names it by id
//       notices         (platform/elster/notices)
//         kind 1        an assessment notice of the tax year, owner 1 in the
//                       taxpayer's list, 2 in the spouse's, in the order the
//                       list got them (the last is the current one); content
//                       the notice's JSON (api/steuerbescheid.h)
//         kind 2        the notice record of the assessment check
//                       (notices/bds003.h), owner 1 the taxpayer's (and a
//                       joint notice's), 2 the spouse's, at most one each:
//                       per notice variable the office's value, the
//                       program's value at filing and now, the deviation's
//                       state (status, read flag, objection text and its
//                       place in the letter); the objections sent, the
//                       program's values at the first check and the stored
//                       paragraphs of the objection letter; content UTF-8
//                       JSON. Written anew with every save.
//       bookings        (the case's bank bookings, accounts/booking/sks0001.h)
//         kind 1        one booking, owner 3; content its UTF-8 JSON object
//                       (banking/bookingjson.h) with the case's usage
//         kind 2        the account choice, owner 3, at most one row;
//                       content the UTF-8 JSON account list
//                       These rows are written anew with every save; a
//                       malformed one makes the file damaged. Rows of other
//                       kinds are kept as read.
//       protocol        the case's protocol (Protokoll_, core/case/protokoll.h):
//                       what was done with the case, one row an entry; kind
//                       the action code (1 new case, 100 a form's data
//                       changed, 903 the theme filter's value ...), owner 0,
//                       created the entry's time, content UTF-8 JSON
//                       {"data": <unsigned>, "text": <text>, "session":
//                       <int>, "number": <int>, "idWo": <int>}; for action
//                       100 data is the form's child id and text its dialog
//                       path; session counts the sessions with the case
//                       from 1, number the entries within one from 1, idWo
//                       the place of the change (0: none); rows of older
//                       files lack the last three (no session). Rows in the
//                       order the entries were made (the protocol shows the
//                       newest first).
//       form_marks      the forms the user marked (FormMarks_,
//                       core/case/formmarks.h), one row a form: kind 1,
//                       owner 0, created the time of the last change,
//                       content UTF-8 JSON {"dlgPath": <dialog path>,
//                       "bookmark": <bool>, "note": <text>}
//       appointments    the case's calendar (vnTermin,
//                       interview/calendar/vntermin.h), one row an
//                       appointment: kind 1, owner the person whose calendar
//                       holds it (1 the taxpayer, 2 the spouse), created the
//                       time the row was written, content UTF-8 JSON
//                       {"date": "yyyy-MM-dd", "time": "HH:mm" or "" for the
//                       whole day, "title": <text>, "note": <text>}; rows in
//                       the order of date and time. Written anew with every
//                       save; a row that cannot be read is kept as it is.
//   eurEinstellung, eurKontenplan, eurSteuerschluessel, eurVerbucht,
//   eurVerbuchtBuchungszeilen, eurBankverbindung, eurUmsatz,
//   eurBuchungsvorlage, eurSaldovortrag, eurAnlage, eurFahrzeug, eurKunde,
//   eurRechnung, eurRechnungsart, eurErinnerung, eurKassenabschluss
//       the accounts database of the profit determination: its settings,
//       chart of accounts, tax keys, journal, bank connections and
//       turnovers, templates, opening balances, fixed assets, vehicles,
//       customers, invoices, invoice kinds, reminders and cash closings. Their columns and
//       meaning: accounts/konten/kontodb.h; every column is an INTEGER or a
//       TEXT, never NULL (amounts in cents, dates "yyyy-MM-dd"). While the
//       case is open the accounts library keeps them in a working copy of
//       its own; the case store hands them over in every load and save
//       (CaseStore::addTableHook). A case without bookkeeping writes them
//       empty; files written before the program kept them lack them and
//       load without.
//   fabuFahrzeuge, fabuFahrer, fabuFahrten, fabuGeschaeftspartner,
//   fabuKostenarten, fabuKosten, fabuOrte, fabuRouten, fabuTanken, fabuZwecke
//       the vehicle logbook's database (logbook/fabudb.h), kept like the
//       accounts database; files written before the program kept it lack
//       them and load without.
//     Files written before the program kept filings and notices hold these
//     tables empty; such a case loads with none. Files written before the
//     protocol, the form marks and the appointments were kept lack the tables
//     protocol, form_marks and appointments; such a case loads with an empty
//     protocol, no marks and no appointments, and its next save adds them. Files written before the editing and takeover
//     statuses were kept lack editing_status and takeover_status, files
//     written before the values' status bits were kept lack value_status;
//     such a case loads without them.
//
// The file holds these tables, created by exactly these statements, and
// SQLite's own indexes of their primary keys; nothing else (no view, trigger,
// other table or index). Any text or blob value is at most kMaxTextBytes
// long (UTF-8), a table holds at most kMaxRows rows, and a data path (of
// case_values and visited_nodes) has at most vnPath::kMaxDepth (32)
// segments, its field included. A file with anything
// else is not a case file; one over the limits is damaged. The program never
// writes a file it could not read back: a save with a value over the limit
// fails.
namespace CaseFileFormat {

constexpr int kMaxTextBytes = 1 << 20;
constexpr int kMaxRows = 5'000'000;

// Checks the file as a container before SQLite sees it: it exists, begins
// with the SQLite signature, and is not shorter than its own header says.
// 0, CaseFileMissing, CaseFileNotACaseFile or CaseFileDamaged.
int checkContainer(const QString& path);

// The objects in sqlite_master are the ones this program writes (above).
// CaseFileOk, CaseFileNotACaseFile (no header table, or a foreign object) or
// CaseFileDamaged (unreadable schema, or one of the tables missing that
// every file holds).
int checkSchema(CaseFileConnection& db);
// Whether the file holds the table (those added later may be missing).
bool hasTable(CaseFileConnection& db, const QString& table);
// SQLite's own check of the file's structure (all pages, no index).
bool passesIntegrityCheck(CaseFileConnection& db);

bool createSchema(CaseFileConnection& db);
// The page size a new file is written in, for about this many bytes of
// rows: a large case in large pages, since each page read is a system call
// (100,000 bookings open a fifth sooner from 64 KiB pages than from
// 4 KiB), a small one in SQLite's default, as its dozen tables take a page
// each however little they hold.
int pageSizeFor(qint64 rowBytes);
// About what a value's row takes (its path, type and text).
constexpr qint64 kValueRowBytes = 48;

bool writeHeader(CaseFileConnection& db, const HortelProjectInfoProgramData& data);
// 0, CaseFileDamaged (unreadable, incomplete or malformed header) or
// CaseFileNewerFormat. The schema has been checked (CaseFileConnection).
int readHeader(CaseFileConnection& db, HortelProjectInfoProgramData* data);

// Writes the rows of a (key, type, value) table, "properties" or
// "case_values", one by one as they come; a row over the limits fails the
// writer.
class TypedRowWriter
{
public:
    TypedRowWriter(CaseFileConnection& db, const char* table);
    bool write(const QString& key, const DatenTyp& value);

private:
    CaseFileStatement m_insert;
};

// Hands the rows of a (key, type, value) table to the receiver in stored
// order; false when the table cannot be read, a row is malformed (unknown
// type letter, value that does not fit its type) or the receiver refuses
// one.
using TypedRowReceiver = std::function<bool(const QString& key, const DatenTyp& value)>;
bool readTypedRows(CaseFileConnection& db, const char* table, const TypedRowReceiver& receive);
// The same for a long table: SQLite's reading and the parsing of the values
// run on a thread of their own, a few batches ahead, while the receiver takes
// the rows on the calling thread, so the two overlap instead of adding up.
// The connection is the reader's until this returns. Where no thread can be
// started, it reads as readTypedRows does.
bool readTypedRowsAhead(CaseFileConnection& db, const char* table, const TypedRowReceiver& receive);
// Its two threads apart from the file: `read` hands its rows to the handler
// on the second thread (the handler may take a key by swapping, so that the
// source reuses the string handed back), `receive` takes them on the calling
// thread. A throw on either side ends both and comes out here.
using RowHandler = std::function<bool(QString& key, const DatenTyp& value)>;
using RowSource = std::function<bool(const RowHandler& row)>;
bool receiveAhead(const RowSource& read, const TypedRowReceiver& receive);
// The rows of "properties" by name.
bool readProperties(CaseFileConnection& db, QMap<QString, DatenTyp>* properties);

// Key/value text tables: "case_state", "visited_nodes", "editing_status",
// "takeover_status", "value_status".
using TextRows = QList<QPair<QString, QString>>;
bool writeTextRows(CaseFileConnection& db, const char* table, const TextRows& rows);
bool readTextRows(CaseFileConnection& db, const char* table, TextRows* rows);

// The tables of the accounts database (above), in the order of the file:
// name and the statement that creates it.
struct TableStatement
{
    const char* name;
    const char* create;
};
QList<TableStatement> accountsTables();
// The tables of the logbook database (above), the same way.
QList<TableStatement> logbookTables();
// Whether the file holds a row in one of the tables (each may be missing);
// true as well where the file cannot tell, so that a full read judges it.
bool holdsRows(CaseFileConnection& db, const QList<TableStatement>& tables);

// One row of an accounts table: per column an integer (qint64) or a text.
using TableRow = QVector<QVariant>;
// Hands the rows of an accounts table to the receiver in stored order; false
// when the table cannot be read, a value is no integer in an INTEGER column
// or no text in a TEXT column, there are more than kMaxRows, or the receiver
// refuses one. A table the file lacks has no rows.
bool readTableRows(CaseFileConnection& db, const char* table, const std::function<bool(const TableRow&)>& receive);
// Writes rows of an accounts table one by one; false for a row that does not
// fit the table (wrong number or type of values, over the limits).
class TableRowWriter
{
public:
    TableRowWriter(CaseFileConnection& db, const char* table);
    bool write(const TableRow& row);

private:
    CaseFileStatement m_insert;
    QList<bool> m_integerColumns;
};
// What a save took of a library's tables: writes their rows into the new
// file's tables, on whichever thread writes the file; false when one does
// not fit.
using TableWriter = std::function<bool(CaseFileConnection& db)>;

// The rows of a record table (CaseRecordTables::names()), in the order of
// their ids. Writing fails for content over kMaxTextBytes; reading fails for
// a row whose owner or kind is no integer (the file is damaged then).
// rowRead, when given, is called after each row the read adds and may take
// the rows out of the list (they still count towards kMaxRows).
bool writeRecordRows(CaseFileConnection& db, const QString& table, const CaseRecordRows& rows);
bool readRecordRows(CaseFileConnection& db, const QString& table, CaseRecordRows* rows,
                    const std::function<void(CaseRecordRows* rows)>& rowRead = {});

} // namespace CaseFileFormat
