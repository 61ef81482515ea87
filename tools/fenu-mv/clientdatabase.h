#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The client database of the stand-in client-management program: one SQLite
// file "mandanten.db" in its folder (FENU_MV, default "mandanten" in the
// data folder; only the user may open it), and one folder per client beside
// it.
//
//   Mandanten (MandantNr INTEGER PRIMARY KEY, Nummer TEXT, name TEXT, Dir TEXT)
//   Faelle    (MandantNr INTEGER, FallNr INTEGER, Jahr INTEGER, Datei TEXT,
//              PRIMARY KEY (MandantNr, FallNr))
//
// Dir is the client's folder name, Datei the case file's name in it. Every
// value goes into the SQL as a bound value.
struct MvClient
{
    unsigned number = 0;
    QString nummer; // the client number as the office writes it
    QString name;
    QString folder; // absolute
};

struct MvCase
{
    unsigned fallNr = 0;
    int year = 0;
    QString path; // absolute; ends in its year
};

class MvClientDatabase
{
public:
    // The folder from FENU_MV, else "mandanten" in the data folder.
    static QString defaultFolder();

    explicit MvClientDatabase(const QString& folder);
    ~MvClientDatabase();
    MvClientDatabase(const MvClientDatabase&) = delete;
    MvClientDatabase& operator=(const MvClientDatabase&) = delete;

    QString folder() const { return m_folder; }
    QString databasePath() const;

    // Makes the folder (mode 0700) and the tables when missing and opens the
    // file; false with the reason.
    bool open(QString* error);
    // A client and a case; false with the reason.
    bool addClient(const MvClient& client, QString* error);
    bool addCase(unsigned client, const MvCase& fall, const QString& fileName, QString* error);

    QList<MvClient> clients() const;
    // Number 0: no such client.
    MvClient client(unsigned number) const;
    // The client's case of the year; fallNr 0 when it has none.
    MvCase caseOf(const MvClient& client, int year) const;

private:
    QString m_folder;
    QString m_connection;
    QSqlDatabase m_db;
};
