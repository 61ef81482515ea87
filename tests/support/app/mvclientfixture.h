#pragma once

// A client database of the stand-in client-management program in a
// temporary folder, handed to the program over the link as the
// client-management program does: the database, the client, its case.

#include "clientdatabase.h"

#include <QMap>
#include <QTemporaryDir>

#include <memory>

namespace FenuTest {

class MvPeer;

class MvClientFixture
{
public:
    // The tables with their seed mapping and client 1 (number "10001",
    // folder "10001") with an empty PersData row and FallAngaben row of
    // case 1.
    MvClientFixture();
    ~MvClientFixture();

    MvClientDatabase& db() { return *m_db; }
    QString folder() const { return m_dir.path(); }
    QString databasePath() const { return m_db->databasePath(); }
    QString casePath() const;

    // Sends the client, the case and the paths over the bound link.
    void handOver(MvPeer& link, unsigned client = 1, unsigned fallNr = 1);
    // Sets columns of the client's PersData row.
    void setPersData(const QMap<QString, QString>& values, unsigned client = 1);
    // One value of a client's row (table PersData or FallAngaben).
    QVariant value(const QString& table, const QString& column, unsigned client = 1) const;
    // Runs one statement on the database (a fixture's own change).
    void exec(const QString& sql) const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MvClientDatabase> m_db;
};

} // namespace FenuTest
