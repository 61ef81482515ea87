#include "mvclientfixture.h"

#include "mvpeer.h"

#include "mandverw/mvmsg.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace FenuTest {

namespace {

const QString kConnection = QStringLiteral("fixture-mandanten");

} // namespace

MvClientFixture::MvClientFixture() : m_db(std::make_unique<MvClientDatabase>(QDir(m_dir.path()).filePath(QStringLiteral("mandanten"))))
{
    QString error;
    if (!m_db->open(&error)
        || !m_db->addClient({1, QStringLiteral("10001"), QStringLiteral("Berger, Lena"), m_db->folder() + QStringLiteral("/10001")},
                            &error)
        || !m_db->addCase(1, MvCase{1, 2017, QString()}, QStringLiteral("Berger.tolm2017"), &error)
        || !m_db->setPersData(1, {{QStringLiteral("aa1_Mandantennummer"), QStringLiteral("10001")}}, &error)
        || !m_db->addFallAngaben(1, 1, {}, &error))
        qFatal("client database fixture: %s", qPrintable(error));
}

MvClientFixture::~MvClientFixture() = default;

QString MvClientFixture::casePath() const
{
    return m_db->folder() + QStringLiteral("/10001/Berger.tolm2017");
}

void MvClientFixture::handOver(MvPeer& link, unsigned client, unsigned fallNr)
{
    link.send(MV_MANDANT_NR, client);
    link.send(MV_FALL_NR, fallNr);
    link.send(MV_CASE_PATH, 0, casePath());
    link.send(MV_DATABASE_PATH, 0, databasePath());
}

void MvClientFixture::setPersData(const QMap<QString, QString>& values, unsigned client)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QString error;
        if (!m_db->setColumn(client, 1, it.key(), it.value(), &error))
            qFatal("client database fixture: %s", qPrintable(error));
    }
}

QVariant MvClientFixture::value(const QString& table, const QString& column, unsigned client) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(databasePath());
    QVariant result;
    if (db.open()) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT \"%1\" FROM %2 WHERE MandantNr = ?").arg(column, table));
        query.addBindValue(client);
        if (query.exec() && query.next())
            result = query.value(0);
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(kConnection);
    return result;
}

void MvClientFixture::exec(const QString& sql) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(databasePath());
    if (db.open()) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            qFatal("client database fixture: %s", qPrintable(query.lastError().text()));
    }
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(kConnection);
}

} // namespace FenuTest
