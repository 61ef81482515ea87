/*
 * Keeps clients, their cases and the office's notes on them in an SQLite file inside one folder.
 * open() has to succeed before the other database methods are used: it creates the tables and
 * fills the mapping table from mvMappingSeed(). The same seed supplies the columns of PersData and
 * tells which of them hold dates, so a change to it reaches the table layout, the stored mapping
 * and the checks of setColumn(). Whole rows go through writeRow(), single values through
 * setColumn(). Methods with an error parameter return false and put the reason there.
 */
#include "clientdatabase.h"

#include "base/dirs/directories.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// A folder needs the execute bit to be entered; without it even the owner could not reach the
// database in it.
const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Returns false so that a caller can set the message and leave in one expression, also after "||".
// The pointer is written without a check, so callers must pass a valid one.
bool failed(const QString& text, QString* error)
{
    *error = text;
    return false;
}

// Address parts and flags of PersData that no mapping row names.
const char* const kPersDataExtras[] = {
    "mv1_kontaktuebernahme", "mv2_kontaktuebernahme", "mv1_HausnummerUndZusatz", "mv1_WohntImAusland",
    "mv1_AuslandStrasse", "mv2_Hausnummerzusatz", "mv2_HausnummerUndZusatz", "mv2_Adressergaenzung",
    "mv2_AdressdatenNichtMandant", "mv2_WohntImAusland", "mv2_AuslandStrasse", "st1_Hausnummerzusatz",
    "st1_HausnummerUndZusatz", "st1_Adressergaenzung", "StrasseHNrMG", "StrasseHNrEP", "st1_Strasse",
};

// Become TEXT columns of FallAngaben. The prefix "Datum" has a meaning: dateFormatOf() treats such
// a column as an ISO date, so a new column with free text must not begin with it.
const char* const kFallAngaben[] = {
    "DatumUnterlagen", "DatumFrist", "DatumErstellt", "DatumErklaerungAnMandant", "DatumEingereicht",
    "DatumBescheidErhalten", "DatumBescheid", "DatumFristablauf", "DatumBescheidGeprueft", "DatumEinspruchEingelegt",
    "DatumFolgebescheid", "DatumFolgeeinspruch", "DatumFallAbgeschlossen", "BearbeiterkuerzelErstellt",
    "BearbeiterkuerzelGeprueft", "BearbeiterkuerzelEinspruchEingelegt", "Notizen",
};

// Here keys holds the key columns with their types, and key their bare names for PRIMARY KEY. For
// FallAngaben that is "MandantNr INTEGER, FallNr INTEGER" and "MandantNr, FallNr". The names go in
// unquoted, so they must be plain SQL identifiers. A table that exists already keeps the columns
// it has.
QString createTable(const QString& table, const QString& keys, const QStringList& columns, const QString& key)
{
    QStringList definitions{keys};
    for (const QString& column : columns)
        definitions << column + QStringLiteral(" TEXT");
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2, PRIMARY KEY (%3))")
        .arg(table, definitions.join(QStringLiteral(", ")), key);
}

// Inserts or replaces a row; the column names are checked against the table.
bool writeRow(QSqlDatabase& db, const QString& table, const QMap<QString, QVariant>& values, QString* error)
{
    // For a table that does not exist the record is empty, and the first column is then reported
    // as missing.
    const QSqlRecord schema = db.record(table);
    QStringList columns;
    QStringList marks;
    // A QMap iterates in key order, here and in the loop that binds the values, so each value
    // meets the mark of its own column.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (schema.indexOf(it.key()) < 0)
            return failed(QStringLiteral("Die Tabelle %1 hat keine Spalte \"%2\".").arg(table, it.key()), error);
        // Names cannot be bound like values, so they are quoted and put into the statement text.
        columns << db.driver()->escapeIdentifier(it.key(), QSqlDriver::FieldName);
        marks << QStringLiteral("?");
    }
    QSqlQuery query(db);
    // REPLACE removes an existing row with the same primary key first, so columns absent from
    // values end up NULL and do not keep their old content. MandantenFelder has no primary key;
    // there a row is simply added.
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec() || failed(query.lastError().text(), error);
}

// How the office writes the dates of a column: German dates in the PersData
// columns a mapping row reads as a date, ISO dates in FallAngaben; empty
// for a column of no date.
QString dateFormatOf(const QString& column)
{
    // A column may stand in several mapping rows, so the search goes on until one of them has the
    // date type. Geburtsdatum gives "d.M.yyyy", as in 14.3.2017.
    for (const MvMapping& mapping : mvMappingSeed()) {
        if (mapping.column == column && mapping.type == QLatin1String("DATE_TYPE"))
            return QStringLiteral("d.M.yyyy");
    }
    // DatumFrist gives "yyyy-MM-dd", as in 2017-03-14. Notizen is in the same table but lacks the
    // prefix, so it falls through to the empty format.
    if (column.startsWith(QLatin1String("Datum")) && mvFallAngabenColumns().contains(column))
        return QStringLiteral("yyyy-MM-dd");
    return QString();
}

// Adds the client's number to the texts, as both PersData and FallAngaben have it in their primary
// key. It stays a number to suit the INTEGER column.
QMap<QString, QVariant> keyed(const QMap<QString, QString>& values, unsigned client)
{
    QMap<QString, QVariant> row{{QStringLiteral("MandantNr"), client}};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

} // namespace

// Connects fields of the tax program's pages with columns of PersData. Several rows may share a
// column: SteuernummerMG is reached through aa30_Steuernummer in the row ending with 2015 and
// through ad31_Steuernummer.Beide in the row starting with 2016. The list is built on the first
// call and lives until the program ends, so the reference stays valid.
const QList<MvMapping>& mvMappingSeed()
{
    static const QList<MvMapping> seed{
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Mandantennummer"), QStringLiteral("aa1_Mandantennummer"), QStringLiteral("Mandantennummer"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Anrede"), QStringLiteral("Anrede"), QStringLiteral("Anrede"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Titel"), QStringLiteral("Titel"), QStringLiteral("Titel"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Vorname"), QStringLiteral("VornameMG"), QStringLiteral("Vorname"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Name"), QStringLiteral("NameMG"), QStringLiteral("Name"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Geburtsdatum"), QStringLiteral("Geburtsdatum"), QStringLiteral("Geburtsdatum"), QStringLiteral("DATE_TYPE")},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_IdentifikationsnummerString"), QStringLiteral("aa1_IdentifikationsnummerString"), QStringLiteral("Identifikationsnummer"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_AusgeuebterBeruf"), QStringLiteral("Beruf"), QStringLiteral("Ausgeübter Beruf"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Religion"), QStringLiteral("Religion"), QStringLiteral("Religion (Schlüssel)"), QStringLiteral("INT_TYPE")},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Strasse"), QStringLiteral("mv1_NurStrasse"), QStringLiteral("Straße"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Hausnummer"), QStringLiteral("mv1_Hausnummer"), QStringLiteral("Hausnummer"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Hausnummerzusatz"), QStringLiteral("mv1_Hausnummerzusatz"), QStringLiteral("Zusatz zur Hausnummer"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Adressergaenzung"), QStringLiteral("mv1_Adressergaenzung"), QStringLiteral("Adressergänzung"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Postleitzahl"), QStringLiteral("PLZ"), QStringLiteral("Postleitzahl"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Wohnort"), QStringLiteral("Ort"), QStringLiteral("Wohnort"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("_aa1_Bundesland"), QStringLiteral("Bundesland"), QStringLiteral("Bundesland"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_Telefon"), QStringLiteral("TelefonMG"), QStringLiteral("Telefon"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_eMail"), QStringLiteral("EMail"), QStringLiteral("E-Mail"), QString()},
        {0, 0, QStringLiteral("Aa0001_"), 0, QStringLiteral("aa1_FamilienstandString"), QStringLiteral("Familienstand"), QStringLiteral("Familienstand"), QString()},
        {0, 0, QStringLiteral("Aa0006_"), 0, QStringLiteral("aa6_Vorname"), QStringLiteral("EP_Vorname"), QStringLiteral("Vorname Ehegatte / Lebenspartner"), QString()},
        {0, 0, QStringLiteral("Aa0006_"), 0, QStringLiteral("aa6_Geburtsdatum"), QStringLiteral("EP_Geburtsdatum"), QStringLiteral("Geburtsdatum Ehegatte / Lebenspartner"), QStringLiteral("DATE_TYPE")},
        {0, 0, QStringLiteral("Aa0006_"), 0, QStringLiteral("aa6_IdentifikationsnummerString"), QStringLiteral("EP_IdentifikationsnummerString"), QStringLiteral("Identifikationsnummer Ehegatte / Lebenspartner"), QString()},
        {0, 0, QStringLiteral("Aa0006_"), 0, QStringLiteral("aa6_Telefon"), QStringLiteral("EP_Telefon"), QStringLiteral("Telefon Ehegatte / Lebenspartner"), QString()},
        {0, 0, QStringLiteral("Aa0006_"), 0, QStringLiteral("aa6_eMail"), QStringLiteral("EP_EMail"), QStringLiteral("E-Mail Ehegatte / Lebenspartner"), QString()},
        {0, 0, QStringLiteral("Aa0006_"), 0, QStringLiteral("aa6_Strasse"), QStringLiteral("mv2_NurStrasse"), QStringLiteral("Straße Ehegatte / Lebenspartner"), QString()},
        {0, 0, QStringLiteral("Aa0006_"), 0, QStringLiteral("aa6_Hausnummer"), QStringLiteral("mv2_Hausnummer"), QStringLiteral("Hausnummer Ehegatte / Lebenspartner"), QString()},
        {0, 0, QStringLiteral("Aa0020_"), 4176, QStringLiteral("aa20_IBAN_Eingabe"), QStringLiteral("IBAN"), QStringLiteral("IBAN"), QString()},
        {0, 0, QStringLiteral("Aa0020_"), 4176, QStringLiteral("ad20_BIC"), QStringLiteral("BIC"), QStringLiteral("BIC"), QString()},
        {0, 0, QStringLiteral("Aa0020_"), 4176, QStringLiteral("ad20_KreditInstitut"), QStringLiteral("Bank"), QStringLiteral("Geldinstitut"), QString()},
        {0, 0, QStringLiteral("Aa0020_"), 4176, QStringLiteral("ad20_binSelberKontoinhaber"), QStringLiteral("KontoinhaberSelbst"), QStringLiteral("Selbst Kontoinhaber"), QStringLiteral("INT_TYPE")},
        {0, 2015, QStringLiteral("Aa0030_"), 4121, QStringLiteral("aa30_Steuernummer"), QStringLiteral("SteuernummerMG"), QStringLiteral("Steuernummer"), QString()},
        {0, 2015, QStringLiteral("Aa0030_"), 4121, QStringLiteral("ad30_AnderesBundesland"), QStringLiteral("AnderesBundesland"), QStringLiteral("Anderes Bundesland"), QString()},
        {2016, 0, QStringLiteral("Aa0030_"), 4121, QStringLiteral("ad31_Steuernummer.Beide"), QStringLiteral("SteuernummerMG"), QStringLiteral("Steuernummer"), QString()},
        {2016, 0, QStringLiteral("Aa0030_"), 4121, QStringLiteral("ad31_Finanzamt.Beide"), QStringLiteral("Finanzamt"), QStringLiteral("Finanzamt"), QString()},
        {2016, 0, QStringLiteral("Aa0030_"), 4121, QStringLiteral("ad31_Bundesland.Beide"), QStringLiteral("FinanzamtBundesland"), QStringLiteral("Bundesland des Finanzamts"), QString()},
        {0, 0, QStringLiteral("Stamm001_"), 0, QStringLiteral("st1_Mandantennummer"), QStringLiteral("aa1_Mandantennummer"), QStringLiteral("Mandantennummer"), QString()},
        {0, 0, QStringLiteral("Stamm001_"), 0, QStringLiteral("st1_Firma"), QStringLiteral("Firma"), QStringLiteral("Firma"), QString()},
        {0, 0, QStringLiteral("Stamm001_"), 0, QStringLiteral("st1_NurStrasse"), QStringLiteral("st1_NurStrasse"), QStringLiteral("Straße des Unternehmens"), QString()},
        {0, 0, QStringLiteral("Stamm001_"), 0, QStringLiteral("st1_Hausnummer"), QStringLiteral("st1_Hausnummer"), QStringLiteral("Hausnummer des Unternehmens"), QString()},
        {0, 0, QStringLiteral("Stamm001_"), 0, QStringLiteral("st1_Postleitzahl"), QStringLiteral("st1_PLZ"), QStringLiteral("Postleitzahl des Unternehmens"), QString()},
        {0, 0, QStringLiteral("Stamm001_"), 0, QStringLiteral("st1_Ort"), QStringLiteral("st1_Ort"), QStringLiteral("Ort des Unternehmens"), QString()},
        {0, 0, QStringLiteral("Stamm001_"), 0, QStringLiteral("st1_Bundesland"), QStringLiteral("st1_Bundesland"), QStringLiteral("Bundesland des Unternehmens"), QString()},
        {0, 0, QStringLiteral("Bnr0001_"), 1, QStringLiteral("_bnr1_bundesland"), QStringLiteral("Bundesland"), QStringLiteral("Bundesland (Brutto-Netto)"), QString()},
    };
    return seed;
}

// The mapped columns in the order of the seed, followed by the extras. This is also the order of
// the table's columns and so of the lines from show().
QStringList mvPersDataColumns()
{
    QStringList columns;
    for (const MvMapping& mapping : mvMappingSeed()) {
        // Columns such as Bundesland occur in more than one mapping row, and CREATE TABLE fails on
        // a repeated name.
        if (!columns.contains(mapping.column))
            columns << mapping.column;
    }
    // Added without the check above, so an extra must not repeat a mapped column. SQLite ignores
    // case in column names, so a different spelling in case is a repetition too.
    for (const char* extra : kPersDataExtras)
        columns << QLatin1String(extra);
    return columns;
}

// Used both to create FallAngaben and by dateFormatOf() to recognise its date columns.
QStringList mvFallAngabenColumns()
{
    QStringList columns;
    for (const char* column : kFallAngaben)
        columns << QLatin1String(column);
    return columns;
}

// The environment variable FENU_MV takes precedence; a relative path in it is resolved against the
// current directory. Unset or empty, it leaves the folder "mandanten" in the data directory.
QString MvClientDatabase::defaultFolder()
{
    const QString given = QString::fromLocal8Bit(qgetenv("FENU_MV"));
    return given.isEmpty() ? KvoPlatformApi::Directories::dataDir() + QStringLiteral("/mandanten")
                           : QDir(given).absolutePath();
}

// Touches neither disk nor database; that is left to open(). The connection is named after the
// folder, so databases in different folders can be open side by side. Two objects on the same
// folder would share one name, and Qt replaces a connection when its name is added again.
MvClientDatabase::MvClientDatabase(const QString& folder)
    : m_folder(folder), m_connection(QStringLiteral("fenu-mv:") + folder)
{
}

MvClientDatabase::~MvClientDatabase()
{
    // The order matters: removeDatabase() warns about a connection still in use as long as a
    // QSqlDatabase refers to it, so the member is closed and emptied first. The queries of the
    // other methods are local and gone by then.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

QString MvClientDatabase::databasePath() const
{
    return m_folder + QStringLiteral("/mandanten.db");
}

// Can be run on a new folder as well as on an existing database: the tables are created only if
// absent, and the mapping is written only into an empty table.
bool MvClientDatabase::open(QString* error)
{
    // Comes first because SQLite creates a missing file but not a missing folder. The rights are
    // narrowed before the database is opened, so a new file is created in a folder already closed
    // to others.
    if (!QDir().mkpath(m_folder) || !QFile::setPermissions(m_folder, ownerOnly))
        return failed(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(m_folder), error);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(databasePath());
    if (!m_db.open())
        return failed(m_db.lastError().text(), error);
    // Unlike the folder, the file needs no execute bit.
    QFile::setPermissions(databasePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSqlQuery query(m_db);
    // The chain stops at the first statement that fails, so lastError() below belongs to that one.
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Mandanten (MandantNr INTEGER PRIMARY KEY, "
                                   "Nummer TEXT, name TEXT, Dir TEXT)"))
        || !query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Faelle (MandantNr INTEGER, FallNr INTEGER, "
                                      "Jahr INTEGER, Datei TEXT, PRIMARY KEY (MandantNr, FallNr))"))
        || !query.exec(createTable(QStringLiteral("PersData"), QStringLiteral("MandantNr INTEGER"), mvPersDataColumns(),
                                   QStringLiteral("MandantNr")))
        || !query.exec(createTable(QStringLiteral("FallAngaben"), QStringLiteral("MandantNr INTEGER, FallNr INTEGER"),
                                   mvFallAngabenColumns(), QStringLiteral("MandantNr, FallNr")))
        || !query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS MandantenFelder (PRODUKTJAHR_AB INTEGER, "
                                      "PRODUKTJAHR_BIS INTEGER, dlgname TEXT, variante INTEGER, dlgfeldname TEXT, "
                                      "dbfeldname TEXT, bezeichnung TEXT, typ TEXT)")))
        return failed(query.lastError().text(), error);
    // Rows found here are left as they are, so a changed seed does not alter the mapping of an
    // existing database.
    query.exec(QStringLiteral("SELECT count(*) FROM MandantenFelder"));
    if (query.next() && query.value(0).toInt() == 0) {
        // One transaction: one write to the disk instead of one per row.
        m_db.transaction();
        for (const MvMapping& mapping : mvMappingSeed()) {
            const QMap<QString, QVariant> row{{QStringLiteral("PRODUKTJAHR_AB"), mapping.fromYear},
                                              {QStringLiteral("PRODUKTJAHR_BIS"), mapping.toYear},
                                              {QStringLiteral("dlgname"), mapping.page},
                                              {QStringLiteral("variante"), mapping.variant},
                                              {QStringLiteral("dlgfeldname"), mapping.field},
                                              {QStringLiteral("dbfeldname"), mapping.column},
                                              {QStringLiteral("bezeichnung"), mapping.caption},
                                              {QStringLiteral("typ"), mapping.type}};
            // The rollback leaves the table empty again. A half-filled one would have a count
            // above 0, and the next open() would take it for complete.
            if (!writeRow(m_db, QStringLiteral("MandantenFelder"), row, error)) {
                m_db.rollback();
                return false;
            }
        }
        if (!m_db.commit())
            return failed(m_db.lastError().text(), error);
    }
    return true;
}

// A number already in use violates the primary key, so the call fails before a folder is made.
bool MvClientDatabase::addClient(const MvClient& client, QString* error)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO Mandanten (MandantNr, Nummer, name, Dir) VALUES (?, ?, ?, ?)"));
    query.addBindValue(client.number);
    query.addBindValue(client.nummer);
    query.addBindValue(client.name);
    // Stored relative to the database's folder, so the whole tree can be moved. With the database
    // in /data/mandanten, the client folder /data/mandanten/17 is stored as "17", and clients()
    // joins the two again.
    query.addBindValue(QDir(m_folder).relativeFilePath(client.folder));
    if (!query.exec())
        return failed(query.lastError().text(), error);
    if (!QDir().mkpath(client.folder))
        return failed(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(client.folder), error);
    return true;
}

// The file name is stored as given, and caseOf() resolves it against the client's folder. Client
// and case number together must be new; the year may repeat.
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

// Sorted by client number, with the folders as full paths again. A query that fails yields no rows
// and so an empty list, the same as a database without clients.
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

// Searches the list from clients(), so the folder is resolved the same way. An unknown number
// gives a default-constructed MvClient, which the caller has to recognise.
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
    // A failed query and a year without a case look alike to the caller: both give a
    // default-constructed MvCase. If a client has several cases in a year, the first row returned
    // is taken.
    if (!query.exec() || !query.next())
        return MvCase();
    return {query.value(0).toUInt(), year, QDir(client.folder).filePath(query.value(1).toString())};
}

// Writes the complete row: a column missing from values becomes NULL, even if it was filled
// before. To change one value and keep the others, use setColumn().
bool MvClientDatabase::setPersData(unsigned client, const QMap<QString, QString>& values, QString* error)
{
    return writeRow(m_db, QStringLiteral("PersData"), keyed(values, client), error);
}

// The key is client plus case number, so a second call for the same case replaces its row as a
// whole.
bool MvClientDatabase::addFallAngaben(unsigned client, unsigned fallNr, const QMap<QString, QString>& values,
                                      QString* error)
{
    QMap<QString, QVariant> row = keyed(values, client);
    row.insert(QStringLiteral("FallNr"), fallNr);
    return writeRow(m_db, QStringLiteral("FallAngaben"), row, error);
}

// Lists the stored rows as text: a heading such as "[PersData]", then lines of the form "Ort =
// Stuttgart" in the order of the table's columns. NULL shows as nothing after the equals sign.
QStringList MvClientDatabase::show(unsigned client) const
{
    QStringList lines;
    for (const QString& table : {QStringLiteral("PersData"), QStringLiteral("FallAngaben")}) {
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("SELECT * FROM %1 WHERE MandantNr = ?").arg(table));
        query.addBindValue(client);
        // A table that cannot be read is passed over, so the other one is still listed.
        if (!query.exec())
            continue;
        // A client has at most one row in PersData but one per case in FallAngaben, so that
        // heading may repeat.
        while (query.next()) {
            lines << QStringLiteral("[%1]").arg(table);
            const QSqlRecord row = query.record();
            for (int i = 0; i < row.count(); ++i)
                lines << row.fieldName(i) + QStringLiteral(" = ") + row.value(i).toString();
        }
    }
    return lines;
}

// Changes one value of an existing row. The column decides the table: fallNr counts for
// FallAngaben and is ignored for PersData.
bool MvClientDatabase::setColumn(unsigned client, unsigned fallNr, const QString& column, const QString& value,
                                 QString* error)
{
    // The key columns are not offered for writing, as a new value there would hand the row to
    // another client or case.
    const bool key = column == QLatin1String("MandantNr") || column == QLatin1String("FallNr");
    const bool personal = !key && m_db.record(QStringLiteral("PersData")).indexOf(column) >= 0;
    const bool processing = !key && m_db.record(QStringLiteral("FallAngaben")).indexOf(column) >= 0;
    if (!personal && !processing)
        return failed(QStringLiteral("Weder PersData noch FallAngaben hat eine Spalte \"%1\".").arg(column), error);
    const QString dateFormat = dateFormatOf(column);
    // An empty value passes, so a date can be cleared. Otherwise it must match the column's format
    // and exist in the calendar: 31.2.2017 is refused for Geburtsdatum. The message shows a sample
    // date in the format expected.
    if (!dateFormat.isEmpty() && !value.isEmpty() && !QDate::fromString(value, dateFormat).isValid())
        return failed(QStringLiteral("\"%1\" ist kein Datum, das es gibt; %2 nimmt ein Datum wie %3.")
                          .arg(value, column, QDate(2017, 3, 14).toString(dateFormat)),
                      error);
    QSqlQuery query(m_db);
    // The name comes from the caller and becomes part of the statement, so it is quoted; the value
    // is bound.
    const QString quoted = m_db.driver()->escapeIdentifier(column, QSqlDriver::FieldName);
    if (personal) {
        query.prepare(QStringLiteral("UPDATE PersData SET %1 = ? WHERE MandantNr = ?").arg(quoted));
        query.addBindValue(value);
        query.addBindValue(client);
    } else {
        query.prepare(QStringLiteral("UPDATE FallAngaben SET %1 = ? WHERE MandantNr = ? AND FallNr = ?").arg(quoted));
        query.addBindValue(value);
        query.addBindValue(client);
        query.addBindValue(fallNr);
    }
    if (!query.exec())
        return failed(query.lastError().text(), error);
    // An UPDATE that matches no row is no error in SQL, so the count has to reveal a client or
    // case without a row. SQLite also counts a row whose value stays the same, so writing the old
    // value again succeeds.
    if (query.numRowsAffected() < 1)
        return failed(QStringLiteral("Mandant %1 hat keine Zeile in %2.").arg(client).arg(personal ? QStringLiteral("PersData") : QStringLiteral("FallAngaben")), error);
    return true;
}
