#include "core/case/casefileformat.h"

#include "core/case/casefileerror.h"
#include "core/case/casefileversion.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtEndian>

#include <iterator>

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
};

#define FENU_RECORD_TABLE(name) \
    {name, "CREATE TABLE " name "(id INTEGER PRIMARY KEY, owner INTEGER NOT NULL, kind INTEGER NOT NULL," \
           " created TEXT NOT NULL, content BLOB NOT NULL)", false}

// Format version 1.
const TableDefinition kSchema[] = {
    {"header", "CREATE TABLE header(key TEXT PRIMARY KEY, value TEXT NOT NULL)", true},
    {"properties", "CREATE TABLE properties(name TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL)", true},
    {"case_values", "CREATE TABLE case_values(path TEXT PRIMARY KEY, type TEXT NOT NULL, value TEXT NOT NULL)",
     true},
    {"case_state", "CREATE TABLE case_state(key TEXT PRIMARY KEY, value TEXT NOT NULL)", true},
    {"visited_nodes", "CREATE TABLE visited_nodes(path TEXT PRIMARY KEY, flag INTEGER NOT NULL)", true},
    FENU_RECORD_TABLE("filing_records"),
    FENU_RECORD_TABLE("notices"),
    FENU_RECORD_TABLE("bookings"),
    FENU_RECORD_TABLE("documents"),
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

bool exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    return query.exec(sql);
}

// A text a reader of the file accepts (kMaxTextBytes in UTF-8).
bool fitsTextLimit(const QString& text)
{
    return text.size() * 3 <= kMaxTextBytes || text.toUtf8().size() <= kMaxTextBytes;
}

bool insertRows(QSqlDatabase& db, const QString& table, int columns, const QList<QStringList>& rows)
{
    QStringList marks;
    for (int i = 0; i < columns; ++i)
        marks.append(QStringLiteral("?"));
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QStringLiteral(", ")))))
        return false;
    for (const QStringList& row : rows) {
        // Empty texts are stored as '', never as NULL (the columns are NOT NULL).
        for (int i = 0; i < columns; ++i) {
            if (!fitsTextLimit(row.at(i)))
                return false;
            query.bindValue(i, row.at(i).isNull() ? QStringLiteral("") : row.at(i));
        }
        if (!query.exec())
            return false;
    }
    return true;
}

// Rows in stored order, every column as text; false when the table cannot be read.
bool selectRows(QSqlDatabase& db, const QString& table, int columns, QList<QStringList>* rows)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)))
        return false;
    while (query.next()) {
        if (rows->size() >= kMaxRows)
            return false;
        QStringList row;
        for (int i = 0; i < columns; ++i) {
            const QVariant v = query.value(i);
            if (v.isNull())
                return false;
            row.append(v.toString());
        }
        rows->append(row);
    }
    return query.lastError().type() == QSqlError::NoError;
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
    if (head.size() < kSqliteHeaderSize)
        return kSqliteSignature.startsWith(head.left(kSqliteSignature.size())) ? CaseFileDamaged : CaseFileNotACaseFile;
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

bool createSchema(QSqlDatabase& db)
{
    for (const TableDefinition& table : kSchema) {
        if (!exec(db, QString::fromLatin1(table.create)))
            return false;
    }
    return true;
}

int checkSchema(QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master")))
        return CaseFileDamaged;
    QSet<QString> tables;
    int objects = 0;
    while (query.next()) {
        const QString type = query.value(0).toString();
        const QString name = query.value(1).toString();
        if (++objects > 2 * int(std::size(kSchema)) || !isOwnObject(type, name, query.value(2).toString(), query.value(3)))
            return CaseFileNotACaseFile;
        if (type == QLatin1String("table"))
            tables.insert(name);
    }
    if (query.lastError().type() != QSqlError::NoError)
        return CaseFileDamaged;
    if (!tables.contains(QStringLiteral("header")))
        return CaseFileNotACaseFile;
    return tables.size() == int(std::size(kSchema)) ? CaseFileOk : CaseFileDamaged;
}

bool writeHeader(QSqlDatabase& db, const HortelProjectInfoProgramData& data)
{
    const QList<QStringList> rows = {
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
    return insertRows(db, QStringLiteral("header"), 2, rows);
}

int readHeader(QSqlDatabase& db, HortelProjectInfoProgramData* data)
{
    QList<QStringList> rows;
    if (!selectRows(db, QStringLiteral("header"), 2, &rows))
        return CaseFileDamaged;
    QMap<QString, QString> header;
    for (const QStringList& row : rows)
        header.insert(row.at(0), row.at(1));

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

bool writeTypedRows(QSqlDatabase& db, const QString& table, const TypedRows& rows)
{
    QList<QStringList> texts;
    for (const auto& row : rows)
        texts.append({row.first, QString(QChar(row.second.getTyp())), row.second.toStorageText()});
    return insertRows(db, table, 3, texts);
}

bool readTypedRows(QSqlDatabase& db, const QString& table, TypedRows* rows)
{
    QList<QStringList> texts;
    if (!selectRows(db, table, 3, &texts))
        return false;
    for (const QStringList& row : texts) {
        if (row.at(1).size() != 1 || !DatenTyp::isTypeLetter(row.at(1).at(0)))
            return false;
        const char typ = row.at(1).at(0).toLatin1();
        if (!DatenTyp::isStorageText(typ, row.at(2)))
            return false;
        rows->append({row.at(0), DatenTyp::fromStorageText(typ, row.at(2))});
    }
    return true;
}

bool writeTextRows(QSqlDatabase& db, const QString& table, const QList<QPair<QString, QString>>& rows)
{
    QList<QStringList> texts;
    for (const auto& row : rows)
        texts.append({row.first, row.second});
    return insertRows(db, table, 2, texts);
}

bool readTextRows(QSqlDatabase& db, const QString& table, QList<QPair<QString, QString>>* rows)
{
    QList<QStringList> texts;
    if (!selectRows(db, table, 2, &texts))
        return false;
    for (const QStringList& row : texts)
        rows->append({row.at(0), row.at(1)});
    return true;
}

} // namespace CaseFileFormat
