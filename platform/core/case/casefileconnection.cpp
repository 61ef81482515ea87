#include "core/case/casefileconnection.h"

#include "core/case/casefileerror.h"
#include "core/case/casefileformat.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <atomic>

namespace {

QString uniqueConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("fenu-casefile-%1").arg(++counter);
}

// The progress handler runs every kOpsPerCheck virtual-machine steps.
constexpr int kOpsPerCheck = 10000;
// Reading a well-formed file takes well under one step per byte of it (one
// pass over each table); the budget allows several passes and a fixed
// amount for small files. Beyond it a statement stops as if interrupted.
constexpr qint64 kStepsPerByte = 4;
constexpr qint64 kFixedSteps = 20'000'000;

} // namespace

struct CaseFileConnection::WorkBudget
{
    qint64 checksLeft = 0;
    bool exhausted = false;

    static int check(void* context)
    {
        auto* budget = static_cast<WorkBudget*>(context);
        if (--budget->checksLeft >= 0)
            return 0;
        budget->exhausted = true;
        return 1;
    }
};

CaseFileConnection::CaseFileConnection(const QString& path, Mode mode)
    : m_name(uniqueConnectionName()), m_status(CaseFileOk)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    if (mode == ReadOnly)
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_db.open() || !handle()) {
        m_status = CaseFileMissing;
        return;
    }
    if (mode == ReadOnly)
        guardReading(path);
}

CaseFileConnection::~CaseFileConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

sqlite3* CaseFileConnection::handle() const
{
    const QVariant v = m_db.driver() ? m_db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

bool CaseFileConnection::workExhausted() const
{
    return m_budget && m_budget->exhausted;
}

void CaseFileConnection::guardReading(const QString& path)
{
    sqlite3* db = handle();
    // Every value the program reads is far below these; the statements it
    // runs are its own and short.
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, CaseFileFormat::kMaxTextBytes);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 64 * 1024);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(db, SQLITE_LIMIT_TRIGGER_DEPTH, 0);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    QSqlQuery(m_db).exec(QStringLiteral("PRAGMA cell_size_check = ON"));
    QSqlQuery(m_db).exec(QStringLiteral("PRAGMA mmap_size = 0"));

    m_budget = std::make_unique<WorkBudget>();
    const qint64 steps = kFixedSteps + kStepsPerByte * QFileInfo(path).size();
    m_budget->checksLeft = steps / kOpsPerCheck;
    sqlite3_progress_handler(db, kOpsPerCheck, &WorkBudget::check, m_budget.get());

    m_status = CaseFileFormat::checkSchema(m_db);
}
