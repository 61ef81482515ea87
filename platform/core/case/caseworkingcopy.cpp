/*
 * Keeps a set of tables in an in-memory SQLite database, fills them from a case file and hands a
 * save a detached copy of them. Each object has a Qt connection of its own, looked up by name, and
 * its table list drives creating, reading, copying and writing alike. Rows travel by column
 * position, so both sides need the same column order. Changes are grouped by nestable Transaction
 * objects that share a depth counter and a failure mark in the working copy; only the outermost
 * one commits or rolls back. A snapshot can be taken only while no transaction is open.
 */
#include "core/case/caseworkingcopy.h"

#include "base/log/vnlog.h"
#include "core/case/casefileerror.h"
#include "core/case/casefileformat.h"
#include "core/database/sqlitehandle.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

// The counter keeps names apart when several copies share a prefix, as in fenu-x-0 and fenu-x-1.
// Qt would replace an existing connection on a second addDatabase with its name.
QString newConnectionName(const QString& prefix)
{
    static QAtomicInt counter;
    return QStringLiteral("%1-%2").arg(prefix).arg(counter.fetchAndAddRelaxed(1));
}

// Gives one placeholder per column, so three columns end in VALUES (?,?,?). No column names are
// listed: values must come in the table's own order.
QString insertStatement(const QString& table, int columns)
{
    QStringList marks;
    for (int i = 0; i < columns; ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(',')));
}

} // namespace

CaseWorkingCopy::CaseWorkingCopy(const QList<CaseFileFormat::TableStatement>& tables, const QStringList& indexes,
                                 const QString& name)
    : m_tables(tables), m_name(name), m_connection(newConnectionName(QStringLiteral("fenu-") + name))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open()) {
        vn_logError(QStringLiteral("Datenbank %1 nicht geöffnet: %2").arg(m_name, db.lastError().text()));
        return;
    }
    // The && chains stop at the first failing statement, so lastError below still belongs to it.
    QSqlQuery query(db);
    m_valid = true;
    for (const CaseFileFormat::TableStatement& table : m_tables)
        m_valid = m_valid && query.exec(QLatin1String(table.create));
    for (const QString& index : indexes)
        m_valid = m_valid && query.exec(index);
    if (!m_valid)
        vn_logError(QStringLiteral("Datenbank %1 nicht angelegt: %2").arg(m_name, query.lastError().text()));
}

CaseWorkingCopy::~CaseWorkingCopy()
{
    // A case still in its slot when the process ends goes after Qt's SQL
    // registry; the connection ends with the process then.
    if (!QCoreApplication::instance())
        return;
    {
        // Scoped so that this handle is gone before removeDatabase, which expects no handle or
        // query of the connection to be left. m_handle is reset for the same reason.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    m_handle = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

// Fetches the handle on first use and keeps it in the object, so the pointer is valid only as long
// as the working copy.
QSqlDatabase* CaseWorkingCopy::databaseHandle()
{
    if (!m_handle.isValid())
        m_handle = database();
    return &m_handle;
}

QSqlDatabase CaseWorkingCopy::database() const
{
    // false keeps Qt from reopening a closed connection: the data lives and dies with it, and
    // reopening would give an empty database without tables.
    return QSqlDatabase::database(m_connection, false);
}

QSqlQuery CaseWorkingCopy::query() const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    return query;
}

bool CaseWorkingCopy::exec(QSqlQuery& query, const QString& sql, const QVariantList& values) const
{
    if (!query.prepare(sql)) {
        vn_logError(QStringLiteral("Datenbank %1: %2 (%3)").arg(m_name).arg(query.lastError().text(), sql));
        return false;
    }
    // The columns are NOT NULL: a null text is an empty one.
    for (const QVariant& value : values)
        query.addBindValue(value.type() == QVariant::String && value.toString().isNull() ? QVariant(QStringLiteral(""))
                                                                                           : value);
    if (!query.exec()) {
        vn_logError(QStringLiteral("Datenbank %1: %2 (%3)").arg(m_name).arg(query.lastError().text(), sql));
        return false;
    }
    return true;
}

// The first column of the first row. An invalid QVariant means no row or a failed statement; exec
// has logged the latter.
QVariant CaseWorkingCopy::value(const QString& sql, const QVariantList& values) const
{
    QSqlQuery q = query();
    if (!exec(q, sql, values) || !q.next())
        return QVariant();
    return q.value(0);
}

// COALESCE turns the NULL that MAX gives for an empty table into 0.
qint64 CaseWorkingCopy::maxKey(const QString& table, const QString& column) const
{
    return value(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(column, table)).toLongLong();
}

bool CaseWorkingCopy::isEmpty() const
{
    for (const CaseFileFormat::TableStatement& table : m_tables) {
        if (value(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(table.name))).isValid())
            return false;
    }
    return true;
}

// Replaces all rows or none: the deletes share a transaction with the inserts, so a failure brings
// the old rows back. It begins the transaction directly, which SQLite refuses inside an open one,
// and does not call m_changed.
bool CaseWorkingCopy::readFrom(CaseFileConnection& file)
{
    QSqlDatabase db = database();
    if (!m_valid || !db.transaction())
        return false;
    QSqlQuery insert(db);
    bool read = true;
    for (const CaseFileFormat::TableStatement& table : m_tables) {
        const QString name = QLatin1String(table.name);
        QSqlQuery clear(db);
        read = read && clear.exec(QStringLiteral("DELETE FROM ") + name);
        const int columns = db.record(name).count();
        read = read && insert.prepare(insertStatement(name, columns));
        read = read && CaseFileFormat::readTableRows(file, table.name, [&](const CaseFileFormat::TableRow& row) {
                   // Checked before binding, since the statement has exactly this many
                   // placeholders.
                   if (row.size() != columns)
                       return false;
                   for (int i = 0; i < columns; ++i)
                       insert.bindValue(i, row.at(i));
                   return insert.exec();
               });
        if (!read)
            break;
    }
    if (!read) {
        db.rollback();
        return false;
    }
    return db.commit();
}

bool CaseWorkingCopy::replaceRowsFrom(const CaseWorkingCopy& source)
{
    if (!m_valid || !source.m_valid)
        return false;
    // Each early return below leaves this uncommitted, and its destructor then undoes the tables
    // already replaced. Inside an outer transaction the undoing waits for that one's end.
    Transaction transaction(*this);
    QSqlDatabase db = database();
    for (const CaseFileFormat::TableStatement& table : m_tables) {
        const QString name = QLatin1String(table.name);
        const int columns = db.record(name).count();
        QSqlQuery clear(db), insert(db), rows = source.query();
        // Reading by rowid keeps the source's row order, so the tables must have rowids.
        if (!clear.exec(QStringLiteral("DELETE FROM ") + name) || !insert.prepare(insertStatement(name, columns))
            || !rows.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(name)) || rows.record().count() != columns)
            return false;
        while (rows.next()) {
            for (int i = 0; i < columns; ++i)
                insert.bindValue(i, rows.value(i));
            if (!insert.exec())
                return false;
        }
    }
    return transaction.commit();
}

CaseFileFormat::TableWriter CaseWorkingCopy::snapshot() const
{
    sqlite3* db = m_valid ? sqliteHandleOf(database()) : nullptr;
    if (!db)
        return {};
    // The pages hold what a transaction still open (a dialog waiting inside
    // it) has written so far: half of it would go into the file.
    if (!sqlite3_get_autocommit(db)) {
        vn_logError(QStringLiteral("Datenbank %1: beim Speichern mitten in einer Änderung").arg(m_name));
        return {};
    }
    sqlite3_int64 size = 0;
    // Flags of 0 ask for a separate copy of the pages, so later changes to the case do not reach
    // it. SQLite allocates it, hence sqlite3_free.
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    if (!bytes) {
        vn_logError(QStringLiteral("Datenbank %1: kein Abzug für das Speichern").arg(m_name));
        return {};
    }
    const std::shared_ptr<unsigned char> pages(bytes, sqlite3_free);
    const QList<CaseFileFormat::TableStatement> tables = m_tables;
    // Captures only the shared pages and the table list, never this object or its connection, so
    // it can run on another thread while the case changes. The db parameter is the file being
    // written, not the handle above. The first table that fails ends the writing with false.
    return [pages, size, tables](CaseFileConnection& db) {
        CaseFileConnection copy(pages.get(), size);
        return copy.status() == CaseFileOk
            && std::all_of(tables.begin(), tables.end(), [&](const CaseFileFormat::TableStatement& table) {
                   CaseFileFormat::TableRowWriter writer(db, table.name);
                   return CaseFileFormat::readTableRows(copy, table.name, [&writer](const CaseFileFormat::TableRow& row) {
                       return writer.write(row);
                   });
               });
    };
}

// Without a working copy there is nothing to write: that is a success and write stays untouched.
// An empty writer from an existing copy is a failure, so that a save cannot go on without its
// rows.
bool CaseWorkingCopy::snapshotFor(const CaseWorkingCopy* copy, CaseFileFormat::TableWriter* write)
{
    if (!copy)
        return true;
    *write = copy->snapshot();
    return bool(*write);
}

// Counts whole pages, including free ones: 10 pages of 4096 bytes give 40960. Deleting rows alone
// therefore need not lower it.
qint64 CaseWorkingCopy::sizeBytes() const
{
    return value(QStringLiteral("PRAGMA page_count")).toLongLong() * value(QStringLiteral("PRAGMA page_size")).toLongLong();
}

// SQLite refuses VACUUM inside a transaction; the result is then false and both sizes are still
// filled in.
bool CaseWorkingCopy::compress(qint64* before, qint64* after)
{
    *before = sizeBytes();
    QSqlQuery vacuum = query();
    const bool done = vacuum.exec(QStringLiteral("VACUUM"));
    *after = sizeBytes();
    return done;
}

// Only the outermost level begins a database transaction and clears the failure mark; inner ones
// just raise the depth. If the begin fails, the depth stays 0 and commit answers false.
CaseWorkingCopy::Transaction::Transaction(CaseWorkingCopy& db) : m_db(db)
{
    if (m_db.m_transactionDepth == 0) {
        m_db.m_innerFailed = false;
        if (!m_db.database().transaction())
            return;
    }
    ++m_db.m_transactionDepth;
    m_open = true;
}

// Leaving without commit cancels. An inner level cannot undo its part alone, so it marks the whole
// as failed: with depth 2 it drops to 1, and the outer commit then rolls everything back.
CaseWorkingCopy::Transaction::~Transaction()
{
    if (!m_open)
        return;
    if (--m_db.m_transactionDepth == 0)
        m_db.database().rollback();
    else
        m_db.m_innerFailed = true;
}

// True from an inner level is provisional: the outermost commit decides.
bool CaseWorkingCopy::Transaction::commit()
{
    if (!m_open)
        return false;
    m_open = false;
    if (--m_db.m_transactionDepth > 0)
        return true;
    if (m_db.m_innerFailed || !m_db.database().commit()) {
        m_db.database().rollback();
        return false;
    }
    // Called once per outermost commit, after the data is in place and the depth is back at 0, so
    // the callback may start a transaction of its own.
    if (m_db.m_changed)
        m_db.m_changed();
    return true;
}
