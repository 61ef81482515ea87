#include "core/global/mandantglobal.h"

#include "base/log/vnlog.h"
#include "core/database/vndatasource.h"
#include "core/global/globalinst.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The client database's slot among the database slots.
constexpr int clientDatabaseSlot = 12;

} // namespace

MandantGlobal::MandantGlobal()
{
    // One connection name per state, so that a released state's connection
    // is gone before a new one takes its place.
    static int states = 0;
    m_connectionName = QStringLiteral("fenu-mandanten-%1").arg(++states);
}

MandantGlobal::~MandantGlobal()
{
    SetDBConnectMandant_Ptr(nullptr);
}

QSqlDatabase* MandantGlobal::GetDBConnectMandant_Ptr()
{
    if (m_connection)
        return m_connection.get();
    const QString name = GetGlobal()->GetDB_Name(clientDatabaseSlot);
    if (name.isEmpty() || m_clientsFolder.isEmpty())
        return nullptr;
    const QString path = QDir(m_clientsFolder).filePath(name);
    // SQLite would make a missing file: the client database must exist.
    if (!QFileInfo(path).isFile()) {
        vn_logWarning(QStringLiteral("Mandantendatenbank fehlt: %1").arg(path));
        return nullptr;
    }
    auto connection = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName));
    connection->setDatabaseName(path);
    // A file that is no SQLite database opens but fails its first query.
    QSqlQuery probe(*connection);
    if (!connection->open() || !probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        vn_logWarning(QStringLiteral("Mandantendatenbank %1 kann nicht geöffnet werden: %2")
                          .arg(path, probe.lastError().isValid() ? probe.lastError().text() : connection->lastError().text()));
        probe = QSqlQuery();
        connection->close();
        connection.reset();
        QSqlDatabase::removeDatabase(m_connectionName);
        return nullptr;
    }
    const QStringList tables = connection->tables();
    for (const char* table : {"Mandanten", "PersData", "MandantenFelder", "FallAngaben"}) {
        if (!tables.contains(QLatin1String(table)))
            vn_logWarning(QStringLiteral("Mandantendatenbank %1 ohne Tabelle %2").arg(path, QLatin1String(table)));
    }
    m_connection = std::move(connection);
    return m_connection.get();
}

void MandantGlobal::SetDBConnectMandant_Ptr(std::nullptr_t)
{
    if (!m_connection)
        return;
    m_connection->close();
    m_connection.reset();
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<vnDataSource> MandantGlobal::GetDataSource(int which) const
{
    if (!m_connection)
        return nullptr;
    if (which == 0) {
        auto list = std::make_unique<vnDataSource>(*m_connection,
                                                   QStringLiteral("SELECT * FROM Mandanten ORDER BY MandantNr"),
                                                   QVariantList());
        return list->isValid() ? std::move(list) : nullptr;
    }
    if (which == 1)
        return clientRow(QStringLiteral("Mandanten"));
    vn_logAssert(__FILE__, __LINE__, "data source %d", which);
    return nullptr;
}

std::unique_ptr<vnDataSource> MandantGlobal::GetPersDataSource(int which) const
{
    if (which != 1) {
        vn_logAssert(__FILE__, __LINE__, "personal-data source %d", which);
        return nullptr;
    }
    return clientRow(QStringLiteral("PersData"));
}

std::unique_ptr<vnDataSource> MandantGlobal::clientRow(const QString& table) const
{
    if (!m_connection)
        return nullptr;
    // The table is one of ours; the number goes in bound.
    auto row = std::make_unique<vnDataSource>(
        *m_connection, QStringLiteral("SELECT * FROM %1 WHERE MandantNr = ?").arg(table), QVariantList{m_number});
    return row->fetch() ? std::move(row) : nullptr;
}

QString MandantGlobal::GetMandantNummer() const
{
    const std::unique_ptr<vnDataSource> row = GetDataSource(1);
    return row ? row->fields()[QStringLiteral("Nummer")].text() : QString();
}

MandantGlobal* GetMandantGlobal(int which)
{
    static std::unique_ptr<MandantGlobal> state;
    if (which == -1) {
        state.reset();
        return nullptr;
    }
    if (!state) {
        // Its client database goes with the application, before the SQL
        // drivers do: at exit their statics may be gone first.
        static const bool closedAtExit = [] {
            qAddPostRoutine([] { GetMandantGlobal(-1); });
            return true;
        }();
        Q_UNUSED(closedAtExit)
        state = std::make_unique<MandantGlobal>();
    }
    return state.get();
}
