#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

struct sqlite3;

// One SQLite connection to a case file for the time of one read or write.
// Each opening gets a connection name of its own, and the connection is
// always closed and removed when the object goes.
//
// A file opened for reading is outside input: before anything is read, the
// connection caps the length of every value (CaseFileFormat::kMaxTextBytes),
// bounds the work of every statement by the size of the file, treats the
// file's schema as untrusted, and checks that the file holds only the
// objects this program writes (CaseFileFormat::checkSchema). status() says
// whether it may be read.
class CaseFileConnection
{
public:
    enum Mode { ReadOnly, ReadWrite };

    CaseFileConnection(const QString& path, Mode mode);
    ~CaseFileConnection();
    CaseFileConnection(const CaseFileConnection&) = delete;
    CaseFileConnection& operator=(const CaseFileConnection&) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    // CaseFileOk when the file may be read (or written); otherwise
    // CaseFileMissing, CaseFileNotACaseFile or CaseFileDamaged.
    int status() const { return m_status; }
    QSqlDatabase& database() { return m_db; }
    sqlite3* handle() const;
    // True once a statement was stopped because it ran over its work budget.
    bool workExhausted() const;

private:
    struct WorkBudget;
    void guardReading(const QString& path);

    QString m_name;
    QSqlDatabase m_db;
    int m_status;
    std::unique_ptr<WorkBudget> m_budget;
};
