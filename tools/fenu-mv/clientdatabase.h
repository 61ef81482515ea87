#pragma once

#include <QList>
#include <QMap>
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
//   PersData  (MandantNr INTEGER PRIMARY KEY, the client's master data: one
//              TEXT column per mapped field (mvPersDataColumns; the
//              client's names and telephone as VornameMG, NameMG and
//              TelefonMG, which the program's client caption reads), the
//              address parts and mv1_/mv2_kontaktuebernahme)
//   MandantenFelder (PRODUKTJAHR_AB, PRODUKTJAHR_BIS, dlgname, variante,
//              dlgfeldname, dbfeldname, bezeichnung, typ): which PersData
//              column is which case variable (mvMappingSeed)
//   FallAngaben (MandantNr, FallNr, 13 dates as ISO text, 3 initials,
//              Notizen; PRIMARY KEY (MandantNr, FallNr))
//
// Dir is the client's folder name, Datei the case file's name in it. Every
// value goes into the SQL as a bound value; a column name only when the
// table's schema has it.
struct MvClient
{
    unsigned number = 0;
    QString nummer; // the client number as the office writes it
    QString name;
    QString folder; // absolute
};

// One row of MandantenFelder.
struct MvMapping
{
    int fromYear = 0; // 0: no lower limit
    int toYear = 0;   // 0: no upper limit
    QString page;     // "Aa0001_"
    int variant = 0;
    QString field;    // the case variable
    QString column;   // the PersData column
    QString caption;
    QString type;     // "", "DATE_TYPE", "INT_TYPE", "UINT_TYPE"
};

// The mapping the stand-in brings, and the PersData columns besides the key.
const QList<MvMapping>& mvMappingSeed();
QStringList mvPersDataColumns();
// The FallAngaben columns besides the keys.
QStringList mvFallAngabenColumns();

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
    // The client's master data (column -> value); each case's processing
    // data.
    bool setPersData(unsigned client, const QMap<QString, QString>& values, QString* error);
    bool addFallAngaben(unsigned client, unsigned fallNr, const QMap<QString, QString>& values, QString* error);
    // The table's columns and the client's rows as "column = value" lines.
    QStringList show(unsigned client) const;
    // Changes one column of the client's PersData row, or of the FallAngaben
    // row of its case fallNr; false with the reason when neither table has
    // such a column (the keys cannot be changed) or a date column is given a
    // date that does not exist (31.02.1990).
    bool setColumn(unsigned client, unsigned fallNr, const QString& column, const QString& value, QString* error);
    // The client's case of the year; fallNr 0 when it has none.
    MvCase caseOf(const MvClient& client, int year) const;

private:
    QString m_folder;
    QString m_connection;
    QSqlDatabase m_db;
};
