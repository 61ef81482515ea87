#include "core/case/casefileconnection.h"

#include "base/log/vnlog.h"
#include "core/case/casefileerror.h"
#include "core/case/casefileformat.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <cstring>

namespace {

// The progress handler runs every kOpsPerCheck virtual-machine steps.
constexpr int kOpsPerCheck = 10000;
// Reading a well-formed file takes well under one step per byte of it (one
// pass over each table); the budget allows several passes and a fixed
// amount for small files. Beyond it a statement stops as if interrupted.
constexpr qint64 kStepsPerByte = 4;
constexpr qint64 kFixedSteps = 20'000'000;

// How a file to be read is opened.
enum class Journal { Rollback, Wal, HotWal };

// Bytes 18 and 19 of the header are 2 for a file in WAL mode. SQLite would
// read such a file only with its side files "-wal" and "-shm", which a
// reader leaves behind; so it is read as it stands, and refused while a
// "-wal" holds changes not yet in the file (written by another program).
Journal journalOf(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return Journal::Rollback;
    const QByteArray head = file.read(20);
    if (head.size() < 20 || head.at(18) != 2 || head.at(19) != 2)
        return Journal::Rollback;
    return QFileInfo(path + QStringLiteral("-wal")).size() > 0 ? Journal::HotWal : Journal::Wal;
}

} // namespace

struct CaseFileConnection::WorkBudget
{
    qint64 checksLeft = 0;

    static int check(void* context)
    {
        auto* budget = static_cast<WorkBudget*>(context);
        return --budget->checksLeft >= 0 ? 0 : 1;
    }
};

CaseFileConnection::CaseFileConnection(const QString& path, Mode mode) : m_status(CaseFileOk)
{
    int flags = mode == ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    QByteArray name = QFile::encodeName(path);
    const Journal journal = mode == ReadOnly ? journalOf(path) : Journal::Rollback;
    if (journal == Journal::HotWal) {
        vn_logWarning(QStringLiteral("Falldatei %1: Änderungen in %1-wal sind nicht in der Datei; nicht gelesen").arg(path));
        m_status = CaseFileDamaged;
        return;
    }
    if (journal == Journal::Wal) {
        flags |= SQLITE_OPEN_URI;
        name = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
    }
    // One thread at a time uses a connection (a reader ahead has it while
    // the caller waits), so SQLite need not lock it for each call.
    if (sqlite3_open_v2(name.constData(), &m_db, flags | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        m_status = CaseFileMissing;
        return;
    }
    if (mode == ReadOnly)
        guardReading(path);
}

CaseFileConnection::CaseFileConnection(unsigned char* pages, qint64 size) : m_status(CaseFileMissing)
{
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK
        && sqlite3_deserialize(m_db, "main", pages, size, size, SQLITE_DESERIALIZE_READONLY) == SQLITE_OK)
        m_status = CaseFileOk;
}

CaseFileConnection::~CaseFileConnection()
{
    sqlite3_close_v2(m_db);
}

bool CaseFileConnection::exec(const char* sql)
{
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void CaseFileConnection::guardReading(const QString& path)
{
    // Every value the program reads is far below these; the statements it
    // runs are its own and short.
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, CaseFileFormat::kMaxTextBytes);
    sqlite3_limit(m_db, SQLITE_LIMIT_SQL_LENGTH, 64 * 1024);
    sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(m_db, SQLITE_LIMIT_TRIGGER_DEPTH, 0);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    exec("PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0");

    m_budget = std::make_unique<WorkBudget>();
    m_budget->checksLeft = (kFixedSteps + kStepsPerByte * QFileInfo(path).size()) / kOpsPerCheck;
    sqlite3_progress_handler(m_db, kOpsPerCheck, &WorkBudget::check, m_budget.get());

    m_status = CaseFileFormat::checkSchema(*this);
}

CaseFileStatement::CaseFileStatement(CaseFileConnection& connection, const char* sql)
{
    if (!connection.handle() || sqlite3_prepare_v2(connection.handle(), sql, -1, &m_statement, nullptr) != SQLITE_OK)
        m_failed = true;
}

CaseFileStatement::~CaseFileStatement()
{
    sqlite3_finalize(m_statement);
}

void CaseFileStatement::bindText(int column, const QString& text)
{
    if (!m_statement)
        return;
    // An ASCII text (most of a case: paths, numbers) is its UTF-8 bytes as it
    // stands; SQLite takes them without converting.
    if (m_asciiTexts.size() <= size_t(column))
        m_asciiTexts.resize(column + 1);
    QByteArray& bytes = m_asciiTexts[column];
    bytes.resize(text.size());
    char* out = bytes.data();
    const QChar* const end = text.constData() + text.size();
    for (const QChar* c = text.constData(); c != end; ++c, ++out) {
        if (c->unicode() >= 0x80)
            break;
        *out = char(c->unicode());
    }
    int result = SQLITE_OK;
    if (out == bytes.data() + bytes.size()) {
        // An empty text is stored as '', never as NULL (the columns are NOT NULL).
        result = sqlite3_bind_text(m_statement, column + 1, bytes.constData(), bytes.size(), SQLITE_STATIC);
    } else {
        result = sqlite3_bind_text16(m_statement, column + 1, text.utf16(), text.size() * 2, SQLITE_STATIC);
    }
    if (result != SQLITE_OK)
        m_failed = true;
}

void CaseFileStatement::bindInt64(int column, qint64 value)
{
    if (m_statement && sqlite3_bind_int64(m_statement, column + 1, value) != SQLITE_OK)
        m_failed = true;
}

void CaseFileStatement::bindBlob(int column, const QByteArray& bytes)
{
    // Like texts, an empty blob is stored as an empty value, never as NULL.
    static const char empty = 0;
    const void* data = bytes.isEmpty() ? static_cast<const void*>(&empty) : static_cast<const void*>(bytes.constData());
    if (m_statement && sqlite3_bind_blob(m_statement, column + 1, data, bytes.size(), SQLITE_STATIC) != SQLITE_OK)
        m_failed = true;
}

int CaseFileStatement::columnCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

QString CaseFileStatement::declaredType(int column) const
{
    return m_statement ? QString::fromLatin1(sqlite3_column_decltype(m_statement, column)) : QString();
}

bool CaseFileStatement::insert()
{
    if (!m_statement || m_failed)
        return false;
    const bool done = sqlite3_step(m_statement) == SQLITE_DONE;
    sqlite3_reset(m_statement);
    m_failed = !done;
    return done;
}

bool CaseFileStatement::next()
{
    if (!m_statement || m_failed)
        return false;
    const int result = sqlite3_step(m_statement);
    m_failed = result != SQLITE_ROW && result != SQLITE_DONE;
    return result == SQLITE_ROW;
}

bool CaseFileStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QString CaseFileStatement::text(int column) const
{
    // UTF-8 is how the file keeps texts: one conversion, straight into the string.
    int size = 0;
    const char* data = utf8(column, &size);
    return QString::fromUtf8(data, size);
}

namespace {

// Eight bytes at a time: every row's path is asked.
bool isAscii(const char* data, int size)
{
    quint64 seen = 0;
    int i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, data + i, sizeof word);
        seen |= word;
    }
    for (; i < size; ++i)
        seen |= quint64(static_cast<unsigned char>(data[i]));
    return (seen & 0x8080808080808080ull) == 0;
}

} // namespace

void CaseFileStatement::readText(int column, QString* text) const
{
    int size = 0;
    const char* data = utf8(column, &size);
    if (!text->isDetached()) {
        // A string of its own, with room for the longer texts of later rows.
        QString own;
        own.reserve(size + 16);
        *text = std::move(own);
    }
    // ASCII, what paths mostly are, is widened in place (by Qt's vector
    // copy of Latin-1); the rest decoded anew.
    if (!isAscii(data, size)) {
        *text = QString::fromUtf8(data, size);
        return;
    }
    text->resize(0);
    text->append(QLatin1String(data, size));
}

const char* CaseFileStatement::utf8(int column, int* size) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    *size = sqlite3_column_bytes(m_statement, column);
    return data;
}

char CaseFileStatement::letter(int column) const
{
    const unsigned char* data = sqlite3_column_text(m_statement, column);
    return data && sqlite3_column_bytes(m_statement, column) == 1 && data[0] < 0x80 ? char(data[0]) : 0;
}

bool CaseFileStatement::isInteger(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_INTEGER;
}

qint64 CaseFileStatement::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QByteArray CaseFileStatement::bytes(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return QByteArray(data, sqlite3_column_bytes(m_statement, column));
}
