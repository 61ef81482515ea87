#pragma once

#include "core/case/casefileformat.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

class CaseFileConnection;

// A library's tables of a case (casefileformat.h: the accounts database,
// the logbook database) as a private working copy in memory while the case
// is open: filled from the case file inside every load, written back inside
// every save (CaseStore::addTableHook, from a snapshot of its pages). Every
// column is an INTEGER or a TEXT and never NULL.
class CaseWorkingCopy
{
public:
    // The tables and the indexes of the copy; the name goes into the
    // connection's name and the log.
    CaseWorkingCopy(const QList<CaseFileFormat::TableStatement>& tables, const QStringList& indexes, const QString& name);
    virtual ~CaseWorkingCopy();
    CaseWorkingCopy(const CaseWorkingCopy&) = delete;
    CaseWorkingCopy& operator=(const CaseWorkingCopy&) = delete;
    // The working copy's connection (for queries: query()).
    QSqlDatabase database() const;
    // The same, kept by the copy for callers that take a pointer (the
    // database slots); it lives as long as the copy.
    QSqlDatabase* databaseHandle();
    bool isValid() const { return m_valid; }

    // A prepared query on the working copy with the values bound in order;
    // false (logged) when it fails.
    bool exec(QSqlQuery& query, const QString& sql, const QVariantList& values = {}) const;
    QSqlQuery query() const;
    // The first value of the first row; invalid when there is none.
    QVariant value(const QString& sql, const QVariantList& values = {}) const;

    // The largest value of the column (0 for an empty table): new keys are
    // one above it.
    qint64 maxKey(const QString& table, const QString& column) const;

    // Whether any table holds a row.
    bool isEmpty() const;

    // Replaces the rows with those of the case file's tables; false when a
    // table cannot be read (the file is damaged then).
    bool readFrom(CaseFileConnection& file);
    // Every row of every table as it is now, for a save: one copy of the
    // database's pages, taken without reading a row; the writer puts the
    // rows into the case file's (new, empty) tables on any thread, while the
    // copy goes on changing. Empty when the pages cannot be copied or a
    // transaction is open.
    CaseFileFormat::TableWriter snapshot() const;
    // A table hook's copy (CaseStore::TableHook): the snapshot of the copy a
    // case has, none when it has none; false when it cannot be taken.
    static bool snapshotFor(const CaseWorkingCopy* copy, CaseFileFormat::TableWriter* write);
    // Replaces the rows with those of another copy of the same tables (the
    // same library's database of another case), in one transaction; false
    // (the rows as they were) when that failed.
    bool replaceRowsFrom(const CaseWorkingCopy& source);

    // Rebuilds the working copy without free space (VACUUM); before and after
    // its size in bytes.
    bool compress(qint64* before, qint64* after);
    qint64 sizeBytes() const;

    // Called after every change a transaction committed (the case's
    // changed mark).
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    // Writes in one transaction: committed by commit(), rolled back when the
    // object goes without. Nested ones join the outermost, which fails when
    // an inner one went without committing.
    class Transaction
    {
    public:
        explicit Transaction(CaseWorkingCopy& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool commit();

    private:
        CaseWorkingCopy& m_db;
        bool m_open = false;
    };

private:
    QList<CaseFileFormat::TableStatement> m_tables;
    QString m_name;
    QString m_connection;
    QSqlDatabase m_handle;
    bool m_valid = false;
    int m_transactionDepth = 0;
    bool m_innerFailed = false;
    std::function<void()> m_changed;
};
