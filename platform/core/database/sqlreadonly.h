#pragma once

#include <QSqlDatabase>
#include <QString>

// A read-only SQLite connection to a database file the program ships (the
// product database of a database slot, a resource table's file), under a
// connection name of its own; closed and removed when the object goes. A
// missing file is not made: isOpen is false then.
class SqlReadOnlyConnection
{
public:
    explicit SqlReadOnlyConnection(const QString& path);
    ~SqlReadOnlyConnection();
    SqlReadOnlyConnection(const SqlReadOnlyConnection&) = delete;
    SqlReadOnlyConnection& operator=(const SqlReadOnlyConnection&) = delete;

    const QString& path() const { return m_path; }
    bool isOpen() const { return m_db.isOpen(); }
    QSqlDatabase* database() { return &m_db; }
    // Whether the file has a table of exactly that name (names that are no
    // table never reach a statement).
    bool hasTable(const QString& name) const;

private:
    QString m_path;
    QString m_name;
    QSqlDatabase m_db;
};
