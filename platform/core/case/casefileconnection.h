#pragma once

#include <QSqlDatabase>
#include <QString>

// One SQLite connection to a case file for the time of one read or write.
// Each opening gets a connection name of its own, and the connection is
// always closed and removed when the object goes.
class CaseFileConnection
{
public:
    enum Mode { ReadOnly, ReadWrite };

    CaseFileConnection(const QString& path, Mode mode);
    ~CaseFileConnection();
    CaseFileConnection(const CaseFileConnection&) = delete;
    CaseFileConnection& operator=(const CaseFileConnection&) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    QSqlDatabase& database() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};
