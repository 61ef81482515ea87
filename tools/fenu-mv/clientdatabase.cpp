#include "clientdatabase.h"

#include "base/dirs/directories.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

bool failed(const QString& text, QString* error)
{
    *error = text;
    return false;
}

} // namespace

QString MvClientDatabase::defaultFolder()
{
    const QString given = QString::fromLocal8Bit(qgetenv("FENU_MV"));
    return given.isEmpty() ? KvoPlatformApi::Directories::dataDir() + QStringLiteral("/mandanten")
                           : QDir(given).absolutePath();
}

MvClientDatabase::MvClientDatabase(const QString& folder)
    : m_folder(folder), m_connection(QStringLiteral("fenu-mv:") + folder)
{
}

MvClientDatabase::~MvClientDatabase()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

QString MvClientDatabase::databasePath() const
{
    return m_folder + QStringLiteral("/mandanten.db");
}

bool MvClientDatabase::open(QString* error)
{
    if (!QDir().mkpath(m_folder) || !QFile::setPermissions(m_folder, ownerOnly))
        return failed(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(m_folder), error);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(databasePath());
    if (!m_db.open())
        return failed(m_db.lastError().text(), error);
    QFile::setPermissions(databasePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Mandanten (MandantNr INTEGER PRIMARY KEY, "
                                   "Nummer TEXT, name TEXT, Dir TEXT)"))
        || !query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Faelle (MandantNr INTEGER, FallNr INTEGER, "
                                      "Jahr INTEGER, Datei TEXT, PRIMARY KEY (MandantNr, FallNr))")))
        return failed(query.lastError().text(), error);
    return true;
}

bool MvClientDatabase::addClient(const MvClient& client, QString* error)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO Mandanten (MandantNr, Nummer, name, Dir) VALUES (?, ?, ?, ?)"));
    query.addBindValue(client.number);
    query.addBindValue(client.nummer);
    query.addBindValue(client.name);
    query.addBindValue(QDir(m_folder).relativeFilePath(client.folder));
    if (!query.exec())
        return failed(query.lastError().text(), error);
    if (!QDir().mkpath(client.folder))
        return failed(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(client.folder), error);
    return true;
}

bool MvClientDatabase::addCase(unsigned client, const MvCase& fall, const QString& fileName, QString* error)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO Faelle (MandantNr, FallNr, Jahr, Datei) VALUES (?, ?, ?, ?)"));
    query.addBindValue(client);
    query.addBindValue(fall.fallNr);
    query.addBindValue(fall.year);
    query.addBindValue(fileName);
    return query.exec() || failed(query.lastError().text(), error);
}

QList<MvClient> MvClientDatabase::clients() const
{
    QList<MvClient> list;
    QSqlQuery query(m_db);
    query.exec(QStringLiteral("SELECT MandantNr, Nummer, name, Dir FROM Mandanten ORDER BY MandantNr"));
    while (query.next()) {
        list.append({query.value(0).toUInt(), query.value(1).toString(), query.value(2).toString(),
                     QDir(m_folder).filePath(query.value(3).toString())});
    }
    return list;
}

MvClient MvClientDatabase::client(unsigned number) const
{
    for (const MvClient& client : clients()) {
        if (client.number == number)
            return client;
    }
    return MvClient();
}

MvCase MvClientDatabase::caseOf(const MvClient& client, int year) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT FallNr, Datei FROM Faelle WHERE MandantNr = ? AND Jahr = ?"));
    query.addBindValue(client.number);
    query.addBindValue(year);
    if (!query.exec() || !query.next())
        return MvCase();
    return {query.value(0).toUInt(), year, QDir(client.folder).filePath(query.value(1).toString())};
}
