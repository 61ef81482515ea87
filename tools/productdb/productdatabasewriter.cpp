#include "productdatabasewriter.h"

#include "elster/notices/bescheidvariablen.h"
#include "interview/formcatalog.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

const QString kTexts = QStringLiteral("bescheid/bescheidpruefungstexte.tsv");
const QString kJumps = QStringLiteral("bescheid/dialogeinsprung.tsv");
const QString kVariables = QStringLiteral("bescheid/bescheidvariablen.tsv");
const QString kTaxVariables = QStringLiteral("taxvars/steuervariablen.tsv");
const QString kLetters = QStringLiteral("letters/letters.tsv");
const QString kKinds = QStringLiteral("letters/mbart.tsv");
const QString kSituations = QStringLiteral("letters/mblebenssachverhalt.tsv");
const QString kPlacement = QStringLiteral("letters/mbriefe.tsv");
const QString kDocuments = QStringLiteral("letters/mbdokumente.tsv");
const QString kVideoSituations = QStringLiteral("letters/vdlebenssachverhalt.tsv");
const QString kFocus = QStringLiteral("\\$FOCUS");

constexpr int kSingle = 150;
constexpr int kJoint = 160;
// The letter's small RTF: one person, spouses filing jointly.
constexpr int kSingleRtf = 1;
constexpr int kJointRtf = 2;

bool isReference(const QString& text)
{
    static const QRegularExpression key(QStringLiteral("^[A-Za-z0-9_]+$"));
    return key.match(text).hasMatch();
}

} // namespace

ProductDatabaseWriter::ProductDatabaseWriter(const QString& resourceDir, const FormCatalog& forms)
    : m_dir(resourceDir), m_forms(forms)
{
}

void ProductDatabaseWriter::error(const QString& relative, int line, const QString& text)
{
    m_errors.append(QStringLiteral("resources/%1:%2: %3").arg(relative).arg(line).arg(text));
}

QString ProductDatabaseWriter::readFile(const QString& relative)
{
    QFile file(QDir(m_dir).filePath(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        error(relative, 1, QStringLiteral("kann nicht gelesen werden"));
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QList<ProductDatabaseWriter::Row> ProductDatabaseWriter::readTable(const QString& relative, int fields)
{
    QList<Row> rows;
    int number = 0;
    for (const QString& line : readFile(relative).split(QLatin1Char('\n'))) {
        ++number;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList parts = line.split(QLatin1Char('\t'));
        while (parts.size() < fields)
            parts.append(QString());
        if (parts.size() != fields) {
            error(relative, number, QStringLiteral("%1 Felder erwartet").arg(fields));
            continue;
        }
        rows.append({parts, number});
    }
    return rows;
}

void ProductDatabaseWriter::readNames()
{
    for (const BescheidVariablenDef& def : BescheidVariablenDef::fromText(readFile(kVariables)))
        m_noticeVariables.insert(def.name);
    if (m_noticeVariables.isEmpty())
        error(kVariables, 1, QStringLiteral("keine Bescheidvariablen"));
    for (const Row& row : readTable(kTaxVariables, 5)) {
        const QString name = row.fields.at(0);
        m_taxVariables.insert(QString(name).replace(QLatin1String("{p}"), QLatin1String("0")));
        m_taxVariables.insert(QString(name).replace(QLatin1String("{p}"), QLatin1String("1")));
    }
}

void ProductDatabaseWriter::readLetters()
{
    QSet<int> ids;
    for (const Row& row : readTable(kLetters, 5)) {
        Letter letter{row.fields.at(0).toInt(), row.fields.at(1).toInt(), row.fields.at(3).trimmed(),
                      readFile(QStringLiteral("letters/") + row.fields.at(2).trimmed()), QString(), 0, 0, QString()};
        const QString joint = row.fields.at(4).trimmed();
        letter.joint = joint.isEmpty() ? letter.single : readFile(QStringLiteral("letters/") + joint);
        if (letter.id < 1 || letter.id > 99999 || ids.contains(letter.id))
            error(kLetters, row.line, QStringLiteral("Id %1 fehlt, ist ungültig oder doppelt").arg(row.fields.at(0)));
        ids.insert(letter.id);
        m_letters.append(letter);
    }
}

QString ProductDatabaseWriter::letterRtf(const QString& html)
{
    QString rtf = html;
    rtf.remove(QLatin1Char('\n'));
    rtf.replace(QLatin1Char('{'), QLatin1String("\\{")).replace(QLatin1Char('}'), QLatin1String("\\}"));
    static const QList<QPair<QString, QString>> tags{
        {QStringLiteral("<h3>"), QStringLiteral("\\b ")},   {QStringLiteral("</h3>"), QStringLiteral("\\b0\\par ")},
        {QStringLiteral("<p>"), QString()},                  {QStringLiteral("</p>"), QStringLiteral("\\par ")},
        {QStringLiteral("<br>"), QStringLiteral("\\line ")}, {QStringLiteral("<br/>"), QStringLiteral("\\line ")},
    };
    for (const auto& tag : tags)
        rtf.replace(tag.first, tag.second, Qt::CaseInsensitive);
    rtf.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
    return rtf.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

void ProductDatabaseWriter::readCatalogue()
{
    m_kinds = readTable(kKinds, 2);
    m_situations = readTable(kSituations, 2);
    m_videoSituations = readTable(kVideoSituations, 2);
    QSet<int> situations;
    for (const Row& row : m_situations)
        situations.insert(row.fields.at(0).toInt());
    for (const Row& row : readTable(kPlacement, 4)) {
        const int id = row.fields.at(0).toInt();
        auto letter = std::find_if(m_letters.begin(), m_letters.end(), [id](const Letter& l) { return l.id == id; });
        if (letter == m_letters.end()) {
            error(kPlacement, row.line, QStringLiteral("Musterbrief %1 gibt es nicht").arg(row.fields.at(0)));
            continue;
        }
        letter->situation = row.fields.at(1).toInt();
        letter->rank = row.fields.at(2).toInt();
        letter->teaser = row.fields.at(3);
        if (!situations.contains(letter->situation))
            error(kPlacement, row.line, QStringLiteral("Lebenssachverhalt %1 gibt es nicht").arg(row.fields.at(1)));
    }
    m_documents = readTable(kDocuments, 6);
    static const QRegularExpression bareName(QStringLiteral("^[A-Za-z0-9_-]+\\.pdf$"));
    for (const Row& row : m_documents) {
        if (!bareName.match(row.fields.at(0)).hasMatch())
            error(kDocuments, row.line, QStringLiteral("%1 ist kein PDF-Dateiname").arg(row.fields.at(0)));
        else if (!QFile::exists(QDir(m_dir).filePath(QStringLiteral("letters/dokumente/") + row.fields.at(0))))
            error(kDocuments, row.line, QStringLiteral("letters/dokumente/%1 fehlt").arg(row.fields.at(0)));
        if (!situations.contains(row.fields.at(1).toInt()))
            error(kDocuments, row.line, QStringLiteral("Lebenssachverhalt %1 gibt es nicht").arg(row.fields.at(1)));
    }
}

void ProductDatabaseWriter::checkTexts()
{
    m_texts = readTable(kTexts, 5);
    QSet<QString> keys;
    for (const Row& row : m_texts)
        keys.insert(row.fields.at(0));
    for (const Row& row : m_texts) {
        const QString var = row.fields.at(0);
        const QString text = row.fields.at(2);
        const bool isDefault = var.startsWith(QLatin1String("Default_"));
        if (!isDefault && !m_noticeVariables.contains(var))
            error(kTexts, row.line, QStringLiteral("%1 ist keine Bescheidvariable").arg(var));
        if (isReference(text) && (!keys.contains(text) || text == var))
            error(kTexts, row.line, QStringLiteral("Verweis auf unbekannte Zeile %1").arg(text));
        if (row.fields.at(3).isEmpty() && !isDefault && !isReference(text))
            error(kTexts, row.line, QStringLiteral("Kein Schlagwort für %1").arg(var));
        for (const QString& id : row.fields.at(4).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const bool known = std::any_of(m_letters.begin(), m_letters.end(),
                                           [&id](const Letter& letter) { return QString::number(letter.id) == id.trimmed(); });
            if (!known)
                error(kTexts, row.line, QStringLiteral("Musterbrief %1 gibt es nicht").arg(id));
        }
    }
}

void ProductDatabaseWriter::checkJumps()
{
    m_jumps = readTable(kJumps, 4);
    for (const Row& row : m_jumps) {
        if (!m_taxVariables.contains(row.fields.at(0)))
            error(kJumps, row.line, QStringLiteral("%1 ist keine Variable der Steuerberechnung").arg(row.fields.at(0)));
        QString path = row.fields.at(1);
        if (path.endsWith(kFocus))
            path.chop(kFocus.size());
        const QString parent = path.section(QLatin1Char('\\'), 0, -2);
        if (path.contains(QLatin1Char('$')) || (!m_forms.form(path) && !m_forms.form(parent)))
            error(kJumps, row.line, QStringLiteral("Pfad %1 nennt keine Eingabemaske").arg(row.fields.at(1)));
        if (row.fields.at(2).trimmed().isEmpty())
            error(kJumps, row.line, QStringLiteral("Titel fehlt"));
    }
}

bool ProductDatabaseWriter::read()
{
    readNames();
    readLetters();
    readCatalogue();
    checkTexts();
    checkJumps();
    return m_errors.isEmpty();
}

bool ProductDatabaseWriter::write(const QString& path)
{
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    QDir().mkpath(QFileInfo(path).absolutePath());
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("productdb"));
        db.setDatabaseName(partial);
        QSqlQuery query(db);
        const auto run = [&query](const QString& statement) { return query.exec(statement); };
        ok = db.open() && db.transaction()
             && run(QStringLiteral("CREATE TABLE Bescheidpruefungstexte(var TEXT, condition TEXT, text TEXT, "
                                   "schlagwort TEXT, mbid TEXT)"))
             && run(QStringLiteral("CREATE TABLE DialogEinsprung_Steuerbescheid(steuervariable TEXT, pfad TEXT, "
                                   "titel TEXT, condition TEXT)"))
             && run(QStringLiteral("CREATE TABLE MBriefe(Id INTEGER PRIMARY KEY, Beschreibung TEXT NOT NULL, "
                                   "Art INTEGER NOT NULL, Lebenssachverhalt INTEGER NOT NULL, "
                                   "RangLebenssachverhalt INTEGER NOT NULL, Teaser TEXT NOT NULL)"))
             && run(QStringLiteral("CREATE TABLE Musterbriefe(Id INTEGER NOT NULL, Nr INTEGER NOT NULL, "
                                   "Brief TEXT NOT NULL, Condition TEXT NOT NULL, PRIMARY KEY (Id, Nr))"))
             && run(QStringLiteral("CREATE TABLE MBArt(ID INTEGER PRIMARY KEY, Art TEXT)"))
             && run(QStringLiteral("CREATE TABLE MBLebenssachverhalt(ID INTEGER PRIMARY KEY, Thema TEXT)"))
             && run(QStringLiteral("CREATE TABLE MBDokumente(Dateiname TEXT PRIMARY KEY, Lebenssachverhalt INTEGER, "
                                   "Art INTEGER, RangLebenssachverhalt INTEGER, Titel TEXT, Teaser TEXT)"))
             && run(QStringLiteral("CREATE TABLE Videos(Lebenssachverhalt INTEGER, Art INTEGER, "
                                   "RangLebenssachverhalt INTEGER, Titel TEXT, VideoID TEXT, Beschreibung TEXT, "
                                   "Dateiname TEXT, HQ_STD INTEGER)"))
             && run(QStringLiteral("CREATE TABLE VDLebenssachverhalt(ID INTEGER PRIMARY KEY, Thema TEXT)"));
        const auto insert = [&query, &ok](const QString& statement, const QVariantList& values) {
            if (!ok)
                return;
            query.prepare(statement);
            for (const QVariant& value : values)
                query.addBindValue(value);
            ok = query.exec();
        };
        for (const Row& row : m_texts) {
            insert(QStringLiteral("INSERT INTO Bescheidpruefungstexte VALUES (?, ?, ?, ?, ?)"),
                   {row.fields.at(0), row.fields.at(1), row.fields.at(2), row.fields.at(3), row.fields.at(4)});
        }
        for (const Row& row : m_jumps) {
            insert(QStringLiteral("INSERT INTO DialogEinsprung_Steuerbescheid VALUES (?, ?, ?, ?)"),
                   {row.fields.at(0), row.fields.at(1), row.fields.at(2), row.fields.at(3)});
        }
        for (const Letter& letter : m_letters) {
            insert(QStringLiteral("INSERT INTO MBriefe VALUES (?, ?, ?, ?, ?, ?)"),
                   {letter.id, letter.title, letter.kind, letter.situation, letter.rank, letter.teaser});
            const QString rows = QStringLiteral("INSERT INTO Musterbriefe VALUES (?, ?, ?, ?)");
            insert(rows, {letter.id, kSingle, letter.single, QStringLiteral("#html")});
            insert(rows, {letter.id, kJoint, letter.joint, QStringLiteral("#html abgabeGemeinsam")});
            insert(rows, {letter.id, kSingleRtf, letterRtf(letter.single), QStringLiteral("")});
            insert(rows, {letter.id, kJointRtf, letterRtf(letter.joint), QStringLiteral("abgabeGemeinsam")});
        }
        for (const Row& row : m_kinds)
            insert(QStringLiteral("INSERT INTO MBArt VALUES (?, ?)"), {row.fields.at(0).toInt(), row.fields.at(1)});
        for (const Row& row : m_situations)
            insert(QStringLiteral("INSERT INTO MBLebenssachverhalt VALUES (?, ?)"),
                   {row.fields.at(0).toInt(), row.fields.at(1)});
        for (const Row& row : m_videoSituations)
            insert(QStringLiteral("INSERT INTO VDLebenssachverhalt VALUES (?, ?)"),
                   {row.fields.at(0).toInt(), row.fields.at(1)});
        for (const Row& row : m_documents)
            insert(QStringLiteral("INSERT INTO MBDokumente VALUES (?, ?, ?, ?, ?, ?)"),
                   {row.fields.at(0), row.fields.at(1).toInt(), row.fields.at(2).toInt(), row.fields.at(3).toInt(),
                    row.fields.at(4), row.fields.at(5)});
        ok = ok && db.commit();
        if (!ok)
            m_errors.append(QStringLiteral("%1: %2").arg(path, query.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("productdb"));
    if (ok) {
        QFile::remove(path);
        ok = QFile::rename(partial, path);
    }
    QFile::remove(partial);
    return ok;
}
