#pragma once

#include <QString>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One SQLite connection to a case file for the time of one read or write,
// closed when the object goes. The store talks to SQLite directly: one
// prepared statement per table, texts bound and read without copies in
// between.
//
// A file opened for reading is outside input: before anything is read, the
// connection caps the length of every value (CaseFileFormat::kMaxTextBytes),
// bounds the work of every statement by the size of the file, treats the
// file's schema as untrusted, and checks that the file holds only the
// objects this program writes (CaseFileFormat::checkSchema). status() says
// whether it may be read. A connection and its statements are used by one
// thread at a time.
class CaseFileConnection
{
public:
    enum Mode { ReadOnly, ReadWrite };

    CaseFileConnection(const QString& path, Mode mode);
    // A read-only connection to a database held in memory as its pages
    // (sqlite3_serialize), which must outlive the connection: the program's
    // own, so it is read without the guards of a file from outside.
    CaseFileConnection(unsigned char* pages, qint64 size);
    ~CaseFileConnection();
    CaseFileConnection(const CaseFileConnection&) = delete;
    CaseFileConnection& operator=(const CaseFileConnection&) = delete;

    // CaseFileOk when the file may be read (or written); otherwise
    // CaseFileMissing, CaseFileNotACaseFile or CaseFileDamaged.
    int status() const { return m_status; }
    sqlite3* handle() const { return m_db; }
    // Runs statements without results; false at the first that fails.
    bool exec(const char* sql);

private:
    struct WorkBudget;
    void guardReading(const QString& path);

    sqlite3* m_db = nullptr;
    int m_status;
    std::unique_ptr<WorkBudget> m_budget;
};

// A prepared statement of a connection.
class CaseFileStatement
{
public:
    CaseFileStatement(CaseFileConnection& connection, const char* sql);
    ~CaseFileStatement();
    CaseFileStatement(const CaseFileStatement&) = delete;
    CaseFileStatement& operator=(const CaseFileStatement&) = delete;

    bool isValid() const { return m_statement != nullptr; }
    // The text stays the caller's and must live until step() returns.
    void bindText(int column, const QString& text);
    void bindInt64(int column, qint64 value);
    // The bytes stay the caller's and must live until step() returns.
    void bindBlob(int column, const QByteArray& bytes);
    // The number of values a row of the statement has.
    int columnCount() const;
    // The column's declared type as the table names it ("INTEGER", "TEXT").
    QString declaredType(int column) const;
    // Runs an insert and makes the statement ready for the next row.
    bool insert();
    // The next row; false at the end or on an error (failed() tells).
    bool next();
    bool failed() const { return m_failed; }
    bool isNull(int column) const;
    QString text(int column) const;
    // The same into text, reusing its buffer where the string is its own: a
    // reader of many rows then makes no string per row.
    void readText(int column, QString* text) const;
    // The column's text as SQLite keeps it, UTF-8, valid until the next step.
    const char* utf8(int column, int* size) const;
    // The column's text when it is one ASCII character, else 0.
    char letter(int column) const;
    // The column holds an integer (not a text or number that reads as one).
    bool isInteger(int column) const;
    qint64 int64(int column) const;
    // A blob or text column's bytes.
    QByteArray bytes(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
    bool m_failed = false;
    // Per column the UTF-8 bytes of a bound ASCII text, kept until the next
    // bind of the column (SQLite would convert UTF-16 into a copy of its own).
    std::vector<QByteArray> m_asciiTexts;
};
