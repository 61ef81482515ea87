#include "core/database/sqlreadonly.h"

#include "base/log/vnlog.h"

#include <QFileInfo>
#include <QSqlError>

namespace {

QString newConnectionName()
{
    static int counter = 0;
    return QStringLiteral("fenu-readonly-%1").arg(++counter);
}

} // namespace

SqlReadOnlyConnection::SqlReadOnlyConnection(const QString& path) : m_path(path), m_name(newConnectionName())
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    if (!QFileInfo(path).isFile()) {
        vn_logWarning(QStringLiteral("Datenbank nicht vorhanden: %1").arg(path));
        return;
    }
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_db.open())
        vn_logWarning(QStringLiteral("Datenbank %1 nicht lesbar: %2").arg(path, m_db.lastError().text()));
}

SqlReadOnlyConnection::~SqlReadOnlyConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool SqlReadOnlyConnection::hasTable(const QString& name) const
{
    return isOpen() && m_db.tables().contains(name);
}
