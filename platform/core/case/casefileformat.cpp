#include "core/case/casefileformat.h"

#include "core/case/casefileerror.h"
#include "core/case/casefileversion.h"
#include "core/data/datentyp.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtEndian>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <future>
#include <iterator>
#include <mutex>
#include <system_error>
#include <vector>

namespace CaseFileFormat {

namespace {

const QByteArray kSqliteSignature("SQLite format 3\0", 16);
constexpr int kSqliteHeaderSize = 100;

struct TableDefinition
{
    const char* name;
    const char* create;
    // A TEXT primary key comes with SQLite's index "sqlite_autoindex_<name>_1".
    bool keyIndex;
    // Added after the first files were written: a file may lack it.
    bool addedLater = false;
};

#define FENU_RECORD_TABLE(name, addedLater) \
    {name, "CREATE TABLE " name "(id INTEGER PRIMARY KEY, owner INTEGER NOT NULL, kind INTEGER NOT NULL," \
           " created TEXT NOT NULL, content BLOB NOT NULL)", false, addedLater}

// Format version 1.
const TableDefinition kSchema[] = {
    {"header", "CREATE TABLE header(key TEXT PRIMARY KEY, value TEXT NOT NULL)", true},
    {"properties", "CREATE TABLE properties(name TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL)", true},
    {"case_values", "CREATE TABLE case_values(path TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL)",
     true},
    {"case_state", "CREATE TABLE case_state(key TEXT PRIMARY KEY, value TEXT NOT NULL)", true},
    {"visited_nodes", "CREATE TABLE visited_nodes(path TEXT PRIMARY KEY, flag INTEGER NOT NULL)", true},
    FENU_RECORD_TABLE("filing_records", false),
    FENU_RECORD_TABLE("notices", false),
    FENU_RECORD_TABLE("bookings", false),
    FENU_RECORD_TABLE("documents", false),
    FENU_RECORD_TABLE("protocol", true),
    FENU_RECORD_TABLE("form_marks", true),
    FENU_RECORD_TABLE("appointments", true),
    {"editing_status", "CREATE TABLE editing_status(key TEXT PRIMARY KEY, value TEXT NOT NULL)", true, true},
    {"takeover_status", "CREATE TABLE takeover_status(key TEXT PRIMARY KEY, value TEXT NOT NULL)", true, true},
    {"value_status", "CREATE TABLE value_status(key TEXT PRIMARY KEY, value TEXT NOT NULL)", true, true},
    // The accounts database of the profit determination (accounts/konten/kontodb.h).
    {"eurEinstellung", "CREATE TABLE eurEinstellung(Schluessel TEXT PRIMARY KEY, Wert TEXT NOT NULL)", true, true},
    {"eurKontenplan",
     "CREATE TABLE eurKontenplan(Nummer INTEGER PRIMARY KEY, Bezeichnung TEXT NOT NULL, Art INTEGER NOT NULL,"
     " Kategorie INTEGER NOT NULL, Kennzahl INTEGER NOT NULL, Steuerschluessel INTEGER NOT NULL,"
     " Aktiv INTEGER NOT NULL, Eigen INTEGER NOT NULL)",
     false, true},
    {"eurSteuerschluessel",
     "CREATE TABLE eurSteuerschluessel(Steuerschluessel INTEGER PRIMARY KEY, Bezeichnung TEXT NOT NULL,"
     " Satz INTEGER NOT NULL, Art INTEGER NOT NULL, Steuerkonto INTEGER NOT NULL, Kennzahl INTEGER NOT NULL,"
     " KennzahlSteuer INTEGER NOT NULL)",
     false, true},
    {"eurVerbucht",
     "CREATE TABLE eurVerbucht(Buchungsnummer INTEGER PRIMARY KEY, Buchungsdatum TEXT NOT NULL,"
     " Belegdatum TEXT NOT NULL, Belegnummer TEXT NOT NULL, Buchungstext TEXT NOT NULL, Storno INTEGER NOT NULL,"
     " Storniert INTEGER NOT NULL, StornoVon INTEGER NOT NULL, Herkunft TEXT NOT NULL, KundeID INTEGER NOT NULL,"
     " Erfasst TEXT NOT NULL)",
     false, true},
    {"eurVerbuchtBuchungszeilen",
     "CREATE TABLE eurVerbuchtBuchungszeilen(ID INTEGER PRIMARY KEY, Buchungsnummer INTEGER NOT NULL,"
     " Konto INTEGER NOT NULL, Gegenkonto INTEGER NOT NULL, Haben INTEGER NOT NULL, Betrag INTEGER NOT NULL,"
     " Steuerschluessel INTEGER NOT NULL, Buchungstext TEXT NOT NULL)",
     false, true},
    {"eurBankverbindung",
     "CREATE TABLE eurBankverbindung(BankverbindungID INTEGER PRIMARY KEY, Bezeichnung TEXT NOT NULL,"
     " Kontonummer TEXT NOT NULL, Bank TEXT NOT NULL, BLZ TEXT NOT NULL, IBAN TEXT NOT NULL, BIC TEXT NOT NULL,"
     " Kartennummer TEXT NOT NULL, Benutzername TEXT NOT NULL, KontoArt INTEGER NOT NULL,"
     " LetzterImportZY TEXT NOT NULL, LetzterImportZYID INTEGER NOT NULL, OnlineArt INTEGER NOT NULL,"
     " Konto INTEGER NOT NULL, Quelle TEXT NOT NULL, QuelleKontoID TEXT NOT NULL)",
     false, true},
    {"eurUmsatz",
     "CREATE TABLE eurUmsatz(UmsatzID INTEGER PRIMARY KEY, BankverbindungID INTEGER NOT NULL, Datum TEXT NOT NULL,"
     " Betrag INTEGER NOT NULL, Gegenseite TEXT NOT NULL, Verwendungszweck TEXT NOT NULL,"
     " KategorieID TEXT NOT NULL, Quelle TEXT NOT NULL, QuelleBuchungID TEXT NOT NULL,"
     " Buchungsnummer INTEGER NOT NULL)",
     false, true},
    {"eurBuchungsvorlage",
     "CREATE TABLE eurBuchungsvorlage(VorlageID INTEGER PRIMARY KEY, Bezeichnung TEXT NOT NULL,"
     " Konto INTEGER NOT NULL, Gegenkonto INTEGER NOT NULL, Betrag INTEGER NOT NULL,"
     " Steuerschluessel INTEGER NOT NULL, Buchungstext TEXT NOT NULL, Intervall INTEGER NOT NULL,"
     " Naechste TEXT NOT NULL, Ende TEXT NOT NULL, Ausfuehrung INTEGER NOT NULL)",
     false, true},
    {"eurSaldovortrag",
     "CREATE TABLE eurSaldovortrag(ID INTEGER PRIMARY KEY, Jahr INTEGER NOT NULL, Konto INTEGER NOT NULL,"
     " Betrag INTEGER NOT NULL)",
     false, true},
    {"eurAnlage",
     "CREATE TABLE eurAnlage(AnlageID INTEGER PRIMARY KEY, Bezeichnung TEXT NOT NULL, Konto INTEGER NOT NULL,"
     " AfaKonto INTEGER NOT NULL, Anschaffung TEXT NOT NULL, Kosten INTEGER NOT NULL,"
     " Nutzungsdauer INTEGER NOT NULL, Abgang TEXT NOT NULL)",
     false, true},
    {"eurFahrzeug",
     "CREATE TABLE eurFahrzeug(FahrzeugID INTEGER PRIMARY KEY, Bezeichnung TEXT NOT NULL,"
     " Kennzeichen TEXT NOT NULL, Listenpreis INTEGER NOT NULL, Privatnutzung INTEGER NOT NULL,"
     " Monate INTEGER NOT NULL)",
     false, true},
    {"eurKunde",
     "CREATE TABLE eurKunde(KundeID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Strasse TEXT NOT NULL,"
     " PLZ TEXT NOT NULL, Ort TEXT NOT NULL, Land TEXT NOT NULL, UStIdNr TEXT NOT NULL, Email TEXT NOT NULL)",
     false, true},
    {"eurRechnung",
     "CREATE TABLE eurRechnung(RechnungID INTEGER PRIMARY KEY, Rechnungsnummer TEXT NOT NULL,"
     " KundeID INTEGER NOT NULL, Rechnungsdatum TEXT NOT NULL, Faellig TEXT NOT NULL, Betrag INTEGER NOT NULL,"
     " Konto INTEGER NOT NULL, Steuerschluessel INTEGER NOT NULL, Text TEXT NOT NULL, Bezahlt TEXT NOT NULL,"
     " Zahlungskonto INTEGER NOT NULL, Buchungsnummer INTEGER NOT NULL)",
     false, true},
    {"eurRechnungsart",
     "CREATE TABLE eurRechnungsart(RechnungsartID INTEGER PRIMARY KEY, Bezeichnung TEXT NOT NULL,"
     " Konto INTEGER NOT NULL, Steuerschluessel INTEGER NOT NULL, Zahlungsziel INTEGER NOT NULL)",
     false, true},
    {"eurErinnerung",
     "CREATE TABLE eurErinnerung(ErinnerungID INTEGER PRIMARY KEY, Art INTEGER NOT NULL,"
     " BezugID INTEGER NOT NULL, Faellig TEXT NOT NULL, Text TEXT NOT NULL, Erledigt INTEGER NOT NULL)",
     false, true},
    {"eurKassenabschluss",
     "CREATE TABLE eurKassenabschluss(AbschlussID INTEGER PRIMARY KEY, Konto INTEGER NOT NULL,"
     " Datum TEXT NOT NULL, Bestand INTEGER NOT NULL)",
     false, true},
    // The vehicle logbook's database (logbook/fabudb.h).
    {"fabuFahrzeuge",
     "CREATE TABLE fabuFahrzeuge(FahrzeugID INTEGER PRIMARY KEY, Kennzeichen TEXT NOT NULL, Art INTEGER NOT NULL,"
     " Marke TEXT NOT NULL, Listenpreis INTEGER NOT NULL, Vorsteuerabzug INTEGER NOT NULL, Leasing INTEGER NOT NULL,"
     " Datum TEXT NOT NULL, Kosten INTEGER NOT NULL, Dauer INTEGER NOT NULL, Rate INTEGER NOT NULL,"
     " HalterID INTEGER NOT NULL, StandardFahrerID INTEGER NOT NULL, geschuetzt INTEGER NOT NULL,"
     " Anfangskilometerstand INTEGER NOT NULL, umsatzsteuerpflichtig INTEGER NOT NULL,"
     " Anschaffungsart INTEGER NOT NULL, Treibstoffart1 TEXT NOT NULL, Treibstoffeinheit1 TEXT NOT NULL,"
     " Treibstoffart2 TEXT NOT NULL, Treibstoffeinheit2 TEXT NOT NULL)",
     false, true},
    {"fabuFahrer",
     "CREATE TABLE fabuFahrer(FahrerID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Vorname TEXT NOT NULL,"
     " Strasse TEXT NOT NULL, Plz TEXT NOT NULL, Ort TEXT NOT NULL)",
     false, true},
    {"fabuFahrten",
     "CREATE TABLE fabuFahrten(FahrtID INTEGER PRIMARY KEY, FahrzeugID INTEGER NOT NULL, FahrerID INTEGER NOT NULL,"
     " Art INTEGER NOT NULL, Start TEXT NOT NULL, Ziel TEXT NOT NULL, Ueber TEXT NOT NULL,"
     " Geschaeftspartner TEXT NOT NULL, Zweck TEXT NOT NULL, DatumAbfahrt TEXT NOT NULL, ZeitAbfahrt TEXT NOT NULL,"
     " KilometerstandAbfahrt INTEGER NOT NULL, DatumAnkunft TEXT NOT NULL, ZeitAnkunft TEXT NOT NULL,"
     " KilometerstandAnkunft INTEGER NOT NULL, Erfassungsdatum TEXT NOT NULL, geloescht INTEGER NOT NULL,"
     " LetzteAenderung TEXT NOT NULL)",
     false, true},
    {"fabuGeschaeftspartner",
     "CREATE TABLE fabuGeschaeftspartner(GeschaeftspartnerID INTEGER PRIMARY KEY, Name TEXT NOT NULL,"
     " OrtID INTEGER NOT NULL)",
     false, true},
    {"fabuKostenarten",
     "CREATE TABLE fabuKostenarten(KostenartID INTEGER PRIMARY KEY, Bezeichnung TEXT NOT NULL,"
     " Steuersatz INTEGER NOT NULL, Art INTEGER NOT NULL)",
     false, true},
    {"fabuKosten",
     "CREATE TABLE fabuKosten(KostenID INTEGER PRIMARY KEY, FahrzeugID INTEGER NOT NULL, Datum TEXT NOT NULL,"
     " KostenartID INTEGER NOT NULL, Belegnummer TEXT NOT NULL, Buchungstext TEXT NOT NULL, Betrag INTEGER NOT NULL,"
     " Steuersatz INTEGER NOT NULL, Kilometerstand INTEGER NOT NULL, Zusatzinfo TEXT NOT NULL)",
     false, true},
    {"fabuOrte",
     "CREATE TABLE fabuOrte(OrtID INTEGER PRIMARY KEY, Bezeichnung TEXT NOT NULL, Art INTEGER NOT NULL)", false, true},
    {"fabuRouten",
     "CREATE TABLE fabuRouten(RouteID INTEGER PRIMARY KEY, Start INTEGER NOT NULL, Ziel INTEGER NOT NULL,"
     " Ueber TEXT NOT NULL, Entfernung INTEGER NOT NULL)",
     false, true},
    {"fabuTanken",
     "CREATE TABLE fabuTanken(TankenID INTEGER PRIMARY KEY, FahrzeugID INTEGER NOT NULL, Datum TEXT NOT NULL,"
     " Kilometerstand INTEGER NOT NULL, Menge INTEGER NOT NULL, Betrag INTEGER NOT NULL, Steuersatz INTEGER NOT NULL,"
     " Vollgetankt INTEGER NOT NULL, Treibstoffart TEXT NOT NULL)",
     false, true},
    {"fabuZwecke", "CREATE TABLE fabuZwecke(ZweckID INTEGER PRIMARY KEY, Zweck TEXT NOT NULL)", false, true},
    {"fabuRegelmaessig",
     "CREATE TABLE fabuRegelmaessig(RegelmaessigID INTEGER PRIMARY KEY, Bezeichnung TEXT NOT NULL,"
     " FahrzeugID INTEGER NOT NULL, KostenartID INTEGER NOT NULL, Betrag INTEGER NOT NULL,"
     " Steuersatz INTEGER NOT NULL, Intervall INTEGER NOT NULL, Naechste TEXT NOT NULL, Ende TEXT NOT NULL,"
     " Erinnern INTEGER NOT NULL)",
     false, true},
};

#undef FENU_RECORD_TABLE

const TableDefinition* tableNamed(const QString& name)
{
    for (const TableDefinition& table : kSchema) {
        if (name == QLatin1String(table.name))
            return &table;
    }
    return nullptr;
}

// The tables of the accounts database follow the case's own, from its
// settings on; the logbook's close kSchema, from its vehicles on.
int firstAccountsTable()
{
    static const int first = int(tableNamed(QStringLiteral("eurEinstellung")) - kSchema);
    return first;
}

int firstLogbookTable()
{
    static const int first = int(tableNamed(QStringLiteral("fabuFahrzeuge")) - kSchema);
    return first;
}

// One row of sqlite_master is a table or key index of ours.
bool isOwnObject(const QString& type, const QString& name, const QString& table, const QVariant& sql)
{
    const TableDefinition* definition = tableNamed(table);
    if (!definition)
        return false;
    if (type == QLatin1String("table"))
        return name == table && sql.toString() == QLatin1String(definition->create);
    if (type == QLatin1String("index"))
        return definition->keyIndex && sql.isNull() && name == QStringLiteral("sqlite_autoindex_%1_1").arg(table);
    return false;
}

// A text a reader of the file accepts (kMaxTextBytes in UTF-8).
bool fitsTextLimit(const QString& text)
{
    return text.size() * 3 <= kMaxTextBytes || text.toUtf8().size() <= kMaxTextBytes;
}

QByteArray insertStatement(const char* table, int columns)
{
    QByteArray marks("?");
    for (int i = 1; i < columns; ++i)
        marks += ", ?";
    return "INSERT INTO " + QByteArray(table) + " VALUES (" + marks + ")";
}

QByteArray selectStatement(const char* table)
{
    return "SELECT * FROM " + QByteArray(table) + " ORDER BY rowid";
}

// "18.0.1" -> the three numbers.
bool parseVersion(const QString& text, HortelProjectInfoProgramData* data)
{
    const QStringList parts = text.split(QChar('.'));
    if (parts.size() != 3)
        return false;
    bool ok[3] = {false, false, false};
    data->majorVersion = parts.at(0).toInt(&ok[0]);
    data->minorVersion = parts.at(1).toInt(&ok[1]);
    data->buildVersion = parts.at(2).toInt(&ok[2]);
    return ok[0] && ok[1] && ok[2];
}

bool parseFlag(const QString& text, bool* flag)
{
    if (text != QLatin1String("0") && text != QLatin1String("1"))
        return false;
    *flag = text == QLatin1String("1");
    return true;
}

} // namespace

int checkContainer(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return CaseFileMissing;
    const QByteArray head = file.read(kSqliteHeaderSize);
    // A short file that starts like a case file is a truncated one; an empty
    // file is no case file at all.
    if (head.size() < kSqliteHeaderSize)
        return !head.isEmpty() && kSqliteSignature.startsWith(head.left(kSqliteSignature.size())) ? CaseFileDamaged
                                                                                                   : CaseFileNotACaseFile;
    if (!head.startsWith(kSqliteSignature))
        return CaseFileNotACaseFile;

    // The page count in the header is valid when the "version-valid-for"
    // number equals the change counter (SQLite file format, offsets 24, 28, 92).
    const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
    const quint32 pageSizeField = qFromBigEndian<quint16>(bytes + 16);
    const qint64 pageSize = pageSizeField == 1 ? 65536 : pageSizeField;
    const quint32 changeCounter = qFromBigEndian<quint32>(bytes + 24);
    const quint32 pageCount = qFromBigEndian<quint32>(bytes + 28);
    const quint32 validFor = qFromBigEndian<quint32>(bytes + 92);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return CaseFileDamaged;
    if (pageCount > 0 && validFor == changeCounter && file.size() < pageSize * pageCount)
        return CaseFileDamaged;
    return CaseFileOk;
}

int pageSizeFor(qint64 rowBytes)
{
    constexpr qint64 kLargeCaseBytes = 4 << 20;
    return rowBytes >= kLargeCaseBytes ? 65536 : 4096;
}

bool createSchema(CaseFileConnection& db)
{
    for (const TableDefinition& table : kSchema) {
        if (!db.exec(table.create))
            return false;
    }
    return true;
}

int checkSchema(CaseFileConnection& db)
{
    CaseFileStatement query(db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
    QSet<QString> tables;
    int objects = 0;
    while (query.next()) {
        const QString type = query.text(0);
        const QString name = query.text(1);
        const QVariant sql = query.isNull(3) ? QVariant() : QVariant(query.text(3));
        if (++objects > 2 * int(std::size(kSchema)) || !isOwnObject(type, name, query.text(2), sql))
            return CaseFileNotACaseFile;
        if (type == QLatin1String("table"))
            tables.insert(name);
    }
    if (query.failed())
        return CaseFileDamaged;
    if (!tables.contains(QStringLiteral("header")))
        return CaseFileNotACaseFile;
    for (const TableDefinition& table : kSchema) {
        if (!table.addedLater && !tables.contains(QLatin1String(table.name)))
            return CaseFileDamaged;
    }
    return CaseFileOk;
}

bool hasTable(CaseFileConnection& db, const QString& table)
{
    CaseFileStatement query(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (query.next()) {
        if (query.text(0) == table)
            return true;
    }
    return false;
}

bool passesIntegrityCheck(CaseFileConnection& db)
{
    CaseFileStatement check(db, "PRAGMA quick_check");
    return check.next() && check.text(0) == QLatin1String("ok");
}

bool writeHeader(CaseFileConnection& db, const HortelProjectInfoProgramData& data)
{
    const TextRows rows = {
        {QStringLiteral("format_version"), QString::number(CaseFileVersion::kFormatVersion)},
        {QStringLiteral("program_id"), QString::number(data.programId)},
        {QStringLiteral("program_version"), data.versionText()},
        {QStringLiteral("prerelease"), data.preRelease ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("program_mode"), QString::number(data.programMode)},
        {QStringLiteral("tax_year"), QString::number(data.taxYear)},
        {QStringLiteral("previous_year"), data.previousYear ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("first_name"), data.firstName},
        {QStringLiteral("last_name"), data.lastName},
    };
    return writeTextRows(db, "header", rows);
}

int readHeader(CaseFileConnection& db, HortelProjectInfoProgramData* data)
{
    TextRows rows;
    if (!readTextRows(db, "header", &rows))
        return CaseFileDamaged;
    QMap<QString, QString> header;
    for (const auto& row : rows)
        header.insert(row.first, row.second);

    bool ok = false;
    const int format = header.value(QStringLiteral("format_version")).toInt(&ok);
    if (!ok || format < 1)
        return CaseFileDamaged;
    if (format > CaseFileVersion::kFormatVersion)
        return CaseFileNewerFormat;

    bool okId = false, okMode = false, okYear = false;
    data->programId = header.value(QStringLiteral("program_id")).toUInt(&okId);
    data->programMode = header.value(QStringLiteral("program_mode")).toUInt(&okMode);
    data->taxYear = header.value(QStringLiteral("tax_year")).toInt(&okYear);
    data->firstName = header.value(QStringLiteral("first_name"));
    data->lastName = header.value(QStringLiteral("last_name"));
    const bool complete = okId && okMode && okYear
        && parseVersion(header.value(QStringLiteral("program_version")), data)
        && parseFlag(header.value(QStringLiteral("prerelease")), &data->preRelease)
        && parseFlag(header.value(QStringLiteral("previous_year")), &data->previousYear);
    return complete ? CaseFileOk : CaseFileDamaged;
}

TypedRowWriter::TypedRowWriter(CaseFileConnection& db, const char* table)
    : m_insert(db, insertStatement(table, 3).constData())
{
}

bool TypedRowWriter::write(const QString& key, const DatenTyp& value)
{
    const QString type(QChar(value.getTyp()));
    const QString text = value.toStorageText();
    if (!fitsTextLimit(key) || !fitsTextLimit(text))
        return false;
    m_insert.bindText(0, key);
    m_insert.bindText(1, type);
    m_insert.bindText(2, text);
    return m_insert.insert();
}

namespace {

// Reads the table's rows in order. The receiver gets each row's key, which it
// may take by swapping in a string of its own whose buffer the next row then
// reuses, and the value.
template <typename Receive>
bool readRows(CaseFileConnection& db, const char* table, Receive receive)
{
    CaseFileStatement query(db, selectStatement(table).constData());
    int rows = 0;
    QString key;
    while (query.next()) {
        // A NULL reads as an empty text here; the integrity check of the load
        // refuses it (the columns are NOT NULL).
        if (++rows > kMaxRows)
            return false;
        const char type = query.letter(1);
        int size = 0;
        const char* text = query.utf8(2, &size);
        DatenTyp value;
        if (type == 0 || !DatenTyp::isTypeLetter(QLatin1Char(type)) || !DatenTyp::parseStorageText(type, text, size, &value))
            return false;
        query.readText(0, &key);
        if (!receive(key, value))
            return false;
    }
    return !query.failed();
}

} // namespace

bool readTypedRows(CaseFileConnection& db, const char* table, const TypedRowReceiver& receive)
{
    return readRows(db, table, [&receive](const QString& key, const DatenTyp& value) { return receive(key, value); });
}

namespace {

struct TypedRow
{
    QString key;
    DatenTyp value;
};

// Full batches from the reading thread to the receiving one; at most
// kDepth wait at once, so the rows held beside the case stay few.
class TypedRowBatches
{
public:
    static constexpr size_t kBatchRows = 1024;

    // A batch given back to fill again (its rows' strings reused), else a new one.
    std::vector<TypedRow> spare()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_spare.empty()) {
            std::vector<TypedRow> batch;
            batch.reserve(kBatchRows);
            return batch;
        }
        std::vector<TypedRow> batch = std::move(m_spare.back());
        m_spare.pop_back();
        return batch;
    }

    void giveBack(std::vector<TypedRow>&& batch)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_spare.push_back(std::move(batch));
    }

    // False once the receiver has stopped.
    bool push(std::vector<TypedRow>&& batch)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped || m_full.size() < kDepth; });
        if (m_stopped)
            return false;
        m_full.push_back(std::move(batch));
        m_changed.notify_all();
        return true;
    }

    // The next batch; false when the reader has finished and none is left.
    bool pop(std::vector<TypedRow>* batch)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_finished || !m_full.empty(); });
        if (m_full.empty())
            return false;
        *batch = std::move(m_full.front());
        m_full.pop_front();
        m_changed.notify_all();
        return true;
    }

    void finish()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    }

    void stop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }

private:
    static constexpr size_t kDepth = 4;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::vector<TypedRow>> m_full;
    std::vector<std::vector<TypedRow>> m_spare;
    bool m_finished = false;
    bool m_stopped = false;
};

bool readIntoBatches(const CaseFileFormat::RowSource& read, TypedRowBatches* batches)
{
    // However the reading ends, a throw included, the receiver's wait for the
    // next batch ends with it.
    struct Finish
    {
        TypedRowBatches* batches;
        ~Finish() { batches->finish(); }
    } finish{batches};
    std::vector<TypedRow> batch = batches->spare();
    size_t filled = 0;
    const bool ok = read([&batch, &filled, batches](QString& key, const DatenTyp& value) {
        if (filled == batch.size())
            batch.emplace_back();
        TypedRow& row = batch[filled++];
        row.key.swap(key);
        row.value = value;
        if (filled < TypedRowBatches::kBatchRows)
            return true;
        const bool taken = batches->push(std::move(batch));
        batch = batches->spare();
        filled = 0;
        return taken;
    });
    // A given-back batch may hold more rows than this last one filled.
    batch.resize(filled);
    return ok && (batch.empty() || batches->push(std::move(batch)));
}

} // namespace

bool receiveAhead(const RowSource& read, const TypedRowReceiver& receive)
{
    TypedRowBatches batches;
    std::future<bool> reader;
    try {
        reader = std::async(std::launch::async, readIntoBatches, std::cref(read), &batches);
    } catch (const std::system_error&) {
        return read([&receive](QString& key, const DatenTyp& value) { return receive(key, value); });
    }
    bool received = true;
    {
        // However the receiving ends, a refused row or a throw, the reader's
        // wait for room ends before the reader is waited for (the future's
        // destructor waits as well).
        struct Stop
        {
            TypedRowBatches* batches;
            ~Stop() { batches->stop(); }
        } stop{&batches};
        std::vector<TypedRow> batch;
        while (received && batches.pop(&batch)) {
            for (const TypedRow& row : batch) {
                if (!receive(row.key, row.value)) {
                    received = false;
                    break;
                }
            }
            batches.giveBack(std::move(batch));
        }
    }
    return reader.get() && received;
}

bool readTypedRowsAhead(CaseFileConnection& db, const char* table, const TypedRowReceiver& receive)
{
    return receiveAhead([&db, table](const RowHandler& row) { return readRows(db, table, row); }, receive);
}

bool readProperties(CaseFileConnection& db, QMap<QString, DatenTyp>* properties)
{
    return readTypedRows(db, "properties", [properties](const QString& name, const DatenTyp& value) {
        properties->insert(name, value);
        return true;
    });
}

bool writeTextRows(CaseFileConnection& db, const char* table, const TextRows& rows)
{
    CaseFileStatement insert(db, insertStatement(table, 2).constData());
    for (const auto& row : rows) {
        if (!fitsTextLimit(row.first) || !fitsTextLimit(row.second))
            return false;
        insert.bindText(0, row.first);
        insert.bindText(1, row.second);
        if (!insert.insert())
            return false;
    }
    return true;
}

namespace {

QList<TableStatement> tablesBetween(int first, int end)
{
    QList<TableStatement> tables;
    for (int i = first; i < end; ++i)
        tables.append(TableStatement{kSchema[i].name, kSchema[i].create});
    return tables;
}

} // namespace

QList<TableStatement> accountsTables()
{
    return tablesBetween(firstAccountsTable(), firstLogbookTable());
}

QList<TableStatement> logbookTables()
{
    return tablesBetween(firstLogbookTable(), int(std::size(kSchema)));
}

bool holdsRows(CaseFileConnection& db, const QList<TableStatement>& tables)
{
    return std::any_of(tables.begin(), tables.end(), [&db](const TableStatement& table) {
        if (!hasTable(db, QLatin1String(table.name)))
            return false;
        CaseFileStatement row(db, ("SELECT 1 FROM " + QByteArray(table.name) + " LIMIT 1").constData());
        return row.next() || row.failed();
    });
}

namespace {

// A table of a library's working copy (accounts or logbook).
bool isAccountsTable(const char* table)
{
    const TableDefinition* definition = tableNamed(QLatin1String(table));
    return definition && definition - kSchema >= firstAccountsTable();
}

// Whether each column of the table is declared INTEGER (else TEXT).
QList<bool> integerColumns(CaseFileConnection& db, const char* table)
{
    CaseFileStatement shape(db, selectStatement(table).constData());
    QList<bool> columns;
    for (int i = 0; i < shape.columnCount(); ++i)
        columns.append(shape.declaredType(i) == QLatin1String("INTEGER"));
    return columns;
}

} // namespace

bool readTableRows(CaseFileConnection& db, const char* table, const std::function<bool(const TableRow&)>& receive)
{
    if (!isAccountsTable(table))
        return false;
    if (!hasTable(db, QLatin1String(table)))
        return true;
    CaseFileStatement query(db, selectStatement(table).constData());
    QList<bool> integer;
    for (int i = 0; i < query.columnCount(); ++i)
        integer.append(query.declaredType(i) == QLatin1String("INTEGER"));
    int rows = 0;
    TableRow row(integer.size());
    while (query.next()) {
        if (++rows > kMaxRows)
            return false;
        for (int i = 0; i < integer.size(); ++i) {
            if (integer.at(i) != query.isInteger(i) || query.isNull(i))
                return false;
            row[i] = integer.at(i) ? QVariant(query.int64(i)) : QVariant(query.text(i));
        }
        if (!receive(row))
            return false;
    }
    return !query.failed();
}

TableRowWriter::TableRowWriter(CaseFileConnection& db, const char* table)
    : m_insert(db, insertStatement(table, std::max(1, integerColumns(db, table).size())).constData()),
      m_integerColumns(isAccountsTable(table) ? integerColumns(db, table) : QList<bool>())
{
}

bool TableRowWriter::write(const TableRow& row)
{
    if (m_integerColumns.isEmpty() || row.size() != m_integerColumns.size())
        return false;
    // Texts stay alive until the insert ran (the statement binds them without a copy).
    QStringList texts;
    texts.reserve(row.size());
    for (int i = 0; i < row.size(); ++i) {
        const QVariant& value = row.at(i);
        if (m_integerColumns.at(i)) {
            bool ok = false;
            const qint64 number = value.toLongLong(&ok);
            if (!ok || value.type() == QVariant::String)
                return false;
            m_insert.bindInt64(i, number);
        } else {
            if (value.type() != QVariant::String)
                return false;
            texts.append(value.toString());
            if (!fitsTextLimit(texts.last()))
                return false;
            m_insert.bindText(i, texts.last());
        }
    }
    return m_insert.insert();
}

bool writeRecordRows(CaseFileConnection& db, const QString& table, const CaseRecordRows& rows)
{
    if (!CaseRecordTables::names().contains(table))
        return false;
    CaseFileStatement insert(db, insertStatement(table.toLatin1().constData(), 5).constData());
    for (const CaseRecordRow& row : rows) {
        if (row.content.size() > kMaxTextBytes || !fitsTextLimit(row.created))
            return false;
        insert.bindInt64(0, row.id);
        insert.bindInt64(1, row.owner);
        insert.bindInt64(2, row.kind);
        insert.bindText(3, row.created);
        insert.bindBlob(4, row.content);
        if (!insert.insert())
            return false;
    }
    return true;
}

bool readRecordRows(CaseFileConnection& db, const QString& table, CaseRecordRows* rows,
                    const std::function<void(CaseRecordRows* rows)>& rowRead)
{
    if (!CaseRecordTables::names().contains(table))
        return false;
    CaseFileStatement query(db, selectStatement(table.toLatin1().constData()).constData());
    // A save gives its rows one time of making: the rows share its text.
    QByteArray createdBytes;
    QString created;
    bool createdRead = false;
    int count = 0;
    while (query.next()) {
        if (count >= kMaxRows || !query.isInteger(1) || !query.isInteger(2))
            return false;
        const qint64 owner = query.int64(1);
        const qint64 kind = query.int64(2);
        if (owner != int(owner) || kind != int(kind))
            return false;
        int size = 0;
        const char* bytes = query.utf8(3, &size);
        if (!createdRead || !bytes || createdBytes != QByteArray::fromRawData(bytes, size)) {
            createdBytes = QByteArray(bytes, size);
            created = query.text(3);
            createdRead = bytes != nullptr;
        }
        rows->append({query.int64(0), int(owner), int(kind), created, query.bytes(4)});
        ++count;
        if (rowRead)
            rowRead(rows);
    }
    return !query.failed();
}

bool readTextRows(CaseFileConnection& db, const char* table, TextRows* rows)
{
    CaseFileStatement query(db, selectStatement(table).constData());
    while (query.next()) {
        if (rows->size() >= kMaxRows)
            return false;
        rows->append({query.text(0), query.text(1)});
    }
    return !query.failed();
}

} // namespace CaseFileFormat
