#include "fenutest.h"

#include "casefixture.h"
#include "umask.h"

#include "accounts/konten/auswertungstabellen.h"
#include "accounts/konten/formuebernahme.h"
#include "accounts/konten/jahresabschluss.h"
#include "accounts/konten/journal.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/project/programmode.h"
#include "logbook/fabudb.h"
#include "logbook/fabuglobal.h"
#include "core/options/vnoptionsglobal.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "core/text/csvreader.h"
#include "interview/formcatalog.h"
#include "taxcalc/money/cents.h"
#include "widgets/dialog/dialogbutton.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "ztools/inc/export/bookings/bookingscsv.h"
#include "ztools/inc/export/gdp/gdpdubuchhaltung.h"
#include "ztools/inc/export/gdp/gdpduexportrun.h"
#include "ztools/inc/export/gdp/gdpduexportselection.h"
#include "ztools/inc/export/gdp/gdpdufahrtenbuch.h"
#include "ztools/inc/export/gdp/gdpdutablefile.h"
#include "ztools/inc/export/gdp/gdpduwizzard.h"
#include "ztools/inc/export/gdp/vndomdocumentexporttree.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

KontoGlobal* accounts()
{
    return GetKontoGlobal(ProjektIndex::activeIndex(), false);
}

// The rows of every table file (".txt") of the folder as Python's csv module
// reads them (";" between fields, '"' around texts; blank lines left out), by
// file name. One interpreter reads them all: its start costs far more.
QMap<QString, QList<QStringList>> readCsvFolder(const QString& folder)
{
    const QDir dir(folder);
    QStringList arguments{QStringLiteral("-c"),
                          QStringLiteral("import csv,json,os,sys\n"
                                         "tables = {}\n"
                                         "for path in sys.argv[1:]:\n"
                                         "    with open(path, encoding='utf-8', newline='') as f:\n"
                                         "        tables[os.path.basename(path)] = "
                                         "[r for r in csv.reader(f, delimiter=';', quotechar='\"') if r]\n"
                                         "print(json.dumps(tables))")};
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files))
        arguments.append(dir.filePath(name));
    QProcess python;
    python.start(QStringLiteral("python3"), arguments);
    python.waitForFinished(30000);
    QMap<QString, QList<QStringList>> tables;
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (auto table = read.constBegin(); table != read.constEnd(); ++table) {
        QList<QStringList> rows;
        for (const QJsonValue& row : table.value().toArray()) {
            QStringList fields;
            for (const QJsonValue& field : row.toArray())
                fields.append(field.toString());
            rows.append(fields);
        }
        tables.insert(table.key(), rows);
    }
    return tables;
}

// xmllint's verdict on the index against the DTD beside it; empty when valid.
QString validate(const QString& index)
{
    QProcess xmllint;
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--valid"), index});
    xmllint.waitForFinished(30000);
    const QString output = QString::fromUtf8(xmllint.readAll());
    return xmllint.exitCode() == 0 && output.isEmpty() ? QString() : output + QStringLiteral(" (exit %1)").arg(xmllint.exitCode());
}

// Every file below the folder with its content's hash.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(path, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

// What stands in a run's way.
enum Obstacle { LinkedFolder, DanglingLink, FullDisk, FullDiskAtIndex };

// Files of the process may grow to the size while it lives: a write beyond
// fails with EFBIG (SIGXFSZ ignored), as a write on a full disk fails.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes) : m_signal(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        const struct rlimit limit = {bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    struct rlimit m_old;
    void (*m_signal)(int);
};

// The permission bits of the path itself (a link is not followed).
mode_t modeOf(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// What the base directory holds: a run leaves no staging folder behind.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// Books one line of 12,50 with the text and the document number.
void book(const QString& text, const QString& document)
{
    QVERIFY(Journal(*accounts()).buchen(BuchungsEingabe::einfach(QDate(2017, 5, 2), document, text, 4210, 1200,
                                                                 EuroType(12.5), 0),
                                        nullptr) > 0);
}

// A bookkeeping of 2017: a booking with ; " ' and a line break in its text,
// one reversed, one with tax key 999999, an inactive account.
class Bookkeeping
{
public:
    Bookkeeping()
    {
        m_case.steuer()->setTaxYear(2017);
        accounts()->bookkeeping();
        Journal journal(*accounts());
        BuchungsEingabe odd = BuchungsEingabe::einfach(QDate(2017, 12, 31), QStringLiteral("B;1"),
                                                       QStringLiteral("Miete; \"Atelier\" 'Süd'\nJanuar €"), 4210, 1200,
                                                       EuroType(1234.5), 0);
        first = journal.buchen(odd, nullptr);
        reversed = journal.buchen(BuchungsEingabe::einfach(QDate(2017, 1, 1), QString(), QStringLiteral("Porto"), 4910,
                                                           1000, EuroType(2.0), 0),
                                  nullptr);
        journal.stornieren(reversed, nullptr);
        KontoDB& db = *accounts()->GetDBConnectKonto_Ptr();
        QSqlQuery query = db.query();
        db.exec(query, QStringLiteral("UPDATE eurVerbuchtBuchungszeilen SET Steuerschluessel = 999999 WHERE Buchungsnummer = ?"),
                {first});
        db.exec(query, QStringLiteral("UPDATE eurKontenplan SET Aktiv = 0 WHERE Nummer = 4910"));
    }

    qint64 first = 0;
    qint64 reversed = 0;

private:
    CaseFixture m_case;
};

GdpduExportSelection allTables(const QString& folder)
{
    GdpduExportSelection selection;
    selection.kind = GdpduExportSelection::Buchhaltung;
    selection.targetDir = folder;
    selection.initLists(0, 2017);
    for (GdpduTableEntry& table : selection.tables)
        table.selected = 1;
    selection.years[1].selected = 1;
    return selection;
}

// Every table of the bookkeeping into the folder, every question left
// unanswered; the number of files.
int exportAll(const QString& folder)
{
    GdpduExportSelection selection = allTables(folder);
    KvoServices::ScriptedUserInteraction script;
    GdpduProgress progress;
    const int written = runGdpduExport(selection, progress);
    return progress.stopped() ? -1 : written;
}

// The table files of the folder whose bytes do not end with their last
// record's line feed: a further line feed would be read as an empty record,
// and a table without records (one row as read) is its header line alone.
QStringList badEndings(const QString& folder, const QMap<QString, QList<QStringList>>& tables)
{
    QStringList bad;
    for (auto table = tables.constBegin(); table != tables.constEnd(); ++table) {
        QFile file(QDir(folder).filePath(table.key()));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const bool headerOnly = bytes.indexOf('\n') == bytes.size() - 1;
        if (!bytes.endsWith('\n') || bytes.endsWith("\n\n") || headerOnly != (table.value().size() == 1))
            bad.append(table.key());
    }
    return bad;
}

// Cancels at the given tick.
class CancelAt : public GdpduProgress
{
public:
    explicit CancelAt(int tick) : m_tick(tick) {}

protected:
    bool cancelRequested() override { return --m_tick <= 0; }

private:
    int m_tick;
};

// A logbook case of 2017: a protected and an unprotected vehicle (kinds out
// of range), a driver, trips on 31.12.2016, 1.1.2017, 31.12.2017 and
// 1.1.2018, a cost of 2017.
class Logbook
{
public:
    Logbook()
    {
        m_case.steuer()->setTaxYear(2017);
        m_case.steuer()->setProgramMode(quint32(PROGRAM_MODE::FAHRTENBUCH));
        FabuDB& db = *GetFabuGlobalExternal(1)->database();
        QSqlQuery q = db.query();
        db.exec(q, QStringLiteral("INSERT INTO fabuFahrzeuge VALUES (1, 'B-XY 1', 7, 'Kombi; \"Alt\"', 3000000, 1, 0, "
                                  "'2015-03-01', 0, 0, 0, 1, 1, 1, 12000, 1, 5, 'Diesel', 'l', '', '')"));
        db.exec(q, QStringLiteral("INSERT INTO fabuFahrzeuge VALUES (2, 'B-Q 2', 0, 'Rad', 0, 0, 0, '', 0, 0, 0, 1, 1, 0, 0, "
                                  "0, 0, '', '', '', '')"));
        db.exec(q, QStringLiteral("INSERT INTO fabuFahrer VALUES (1, 'Muster', 'Anna', 'Weg 1', '10115', 'Berlin')"));
        const auto trip = [&](int id, int vehicle, int kind, const QString& day) {
            db.exec(q, QStringLiteral("INSERT INTO fabuFahrten VALUES (?, ?, 1, ?, 'Berlin', 'Köln; Mitte', '', 'Kunde \"A\"', "
                                      "'Termin\nzwei', ?, '08:00', 100, ?, '12:00', 200, ?, 0, ?)"),
                    {id, vehicle, kind, day, day, day, day});
        };
        trip(1, 1, 0, QStringLiteral("2016-12-31"));
        trip(2, 1, 9, QStringLiteral("2017-01-01"));
        trip(3, 1, -1, QStringLiteral("2017-12-31"));
        trip(4, 1, 3, QStringLiteral("2018-01-01"));
        trip(5, 2, 0, QStringLiteral("2017-06-01"));
        db.exec(q, QStringLiteral("INSERT INTO fabuKostenarten VALUES (1, 'Öl', 19, 12)"));
        db.exec(q, QStringLiteral("INSERT INTO fabuKosten VALUES (1, 1, '2017-05-02', 1, 'R-7', 'Öl', 4599, 19, 15000, '')"));
    }

    Steuer* steuer() const { return m_case.steuer(); }

private:
    CaseFixture m_case;
};

GdpduExportSelection logbookTables(const QString& folder, int year)
{
    GdpduExportSelection selection;
    selection.kind = GdpduExportSelection::Fahrtenbuch;
    selection.targetDir = folder;
    selection.initLists(0, year);
    for (GdpduTableEntry& table : selection.tables)
        table.selected = 1;
    selection.years[1] = {year, 1, 1};
    return selection;
}

} // namespace

// Gross amounts with their tax keys.
using Bookings = QList<QPair<double, int>>;
Q_DECLARE_METATYPE(Bookings)

class GdpduTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }

    void typeTokens_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("expected");
        QTest::newRow("table of forms") << "a;b;c;d" << "AlphaNumeric;Numeric;Numeric>Accuracy:2;Date"
                                        << "a:AlphaNumeric|b:Numeric|c:Numeric(Accuracy=2)|d:Date(Format=DD.MM.YYYY)";
        QTest::newRow("max length") << "a;b" << "AlphaNumeric+MaxLength;AlphaNumeric+MaxLength:40"
                                    << "a:AlphaNumeric,MaxLength=255|b:AlphaNumeric,MaxLength=40";
        QTest::newRow("count mismatch") << "a;b" << "Numeric" << "a:AlphaNumeric|b:AlphaNumeric";
        QTest::newRow("unknown word") << "a" << "Text" << "a:AlphaNumeric";
        QTest::newRow("blank-padded") << "a" << " Numeric" << "a:AlphaNumeric";
        QTest::newRow("empty parts") << "a;;b" << "Numeric;;Date" << "a:Numeric|b:Date(Format=DD.MM.YYYY)";
    }

    // The type tokens become the column's type elements; the first column
    // is the primary key, Description repeats Name.
    void typeTokens()
    {
        QFETCH(QString, names);
        QFETCH(QString, types);
        QFETCH(QString, expected);
        vnDomDocumentExportTree tree;
        const QDomElement variable = tree.createVariableLength(names, types);
        QStringList found;
        for (QDomElement column = variable.firstChildElement(); !column.isNull(); column = column.nextSiblingElement()) {
            if (!column.tagName().startsWith(QLatin1String("Variable")))
                continue;
            QCOMPARE(column.firstChildElement(QStringLiteral("Description")).text(),
                     column.firstChildElement(QStringLiteral("Name")).text());
            QStringList parts;
            for (QDomElement type = column.firstChildElement(QStringLiteral("Description")).nextSiblingElement();
                 !type.isNull(); type = type.nextSiblingElement()) {
                QString part = type.tagName();
                if (!type.firstChildElement().isNull())
                    part += QStringLiteral("(%1=%2)").arg(type.firstChildElement().tagName(), type.firstChildElement().text());
                else if (!type.text().isEmpty())
                    part += QLatin1Char('=') + type.text();
                parts.append(part);
            }
            found.append(column.firstChildElement(QStringLiteral("Name")).text() + QLatin1Char(':') + parts.join(QLatin1Char(',')));
        }
        QCOMPARE(found.join(QLatin1Char('|')), expected);
        QCOMPARE(variable.elementsByTagName(QStringLiteral("VariablePrimaryKey")).size(), names.isEmpty() ? 0 : 1);
    }

    // The bookkeeping's six tables: index and DTD validate, each file reads
    // back as written, reversals are marked, a payee text and an account
    // name that start like formulas stay text, the lock date moves.
    void bookkeepingExport()
    {
        const Bookkeeping bookkeeping;
        const QString payee = QStringLiteral("=HYPERLINK(\"http://example.org\";\"Beleg\")");
        book(payee, QStringLiteral("F-1"));
        KontoDB& db = *accounts()->GetDBConnectKonto_Ptr();
        QSqlQuery query = db.query();
        QVERIFY(db.exec(query, QStringLiteral("UPDATE eurKontenplan SET Bezeichnung = '-Miete' WHERE Nummer = 4210")));
        QTemporaryDir folder;
        QCOMPARE(exportAll(folder.path()), 6);
        const QString out = folder.path() + QStringLiteral("/GDP_Export/");
        const QString verdict = validate(out + QStringLiteral("index.xml"));
        QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
        const QMap<QString, QList<QStringList>> tables = readCsvFolder(out);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("GDP_Export")});
        // The delimiters are bare character references (no blank or line
        // break around them would be part of the delimiter).
        QFile indexFile(out + QStringLiteral("index.xml"));
        QVERIFY(indexFile.open(QIODevice::ReadOnly));
        const QByteArray index = indexFile.readAll();
        QCOMPARE(index.count("<ColumnDelimiter>&#59;</ColumnDelimiter>"), 6);
        QCOMPARE(index.count("<RecordDelimiter>&#10;</RecordDelimiter>"), 6);

        const QList<QStringList> list = tables.value(QStringLiteral("Buchungsliste17.txt"));
        QCOMPARE(list.first(), QStringLiteral("Belegdatum;Buchungsdatum;Buchungsnummer;Belegnummer;Buchungstext;Konto;Gegenkonto;"
                                              "Betrag;SollHaben").split(QLatin1Char(';')));
        QStringList odd;
        QStringList storno;
        for (const QStringList& row : list) {
            if (row.value(3) == QLatin1String("B;1") && row.value(7) == QLatin1String("1234,50"))
                odd = row;
            if (row.value(4).startsWith(QLatin1String("Storno: ")))
                storno = row;
        }
        QCOMPARE(odd.value(0), QStringLiteral("31.12.2017"));
        QCOMPARE(odd.value(4), QStringLiteral("Miete; \"Atelier\" 'Süd'\nJanuar €"));
        QCOMPARE(storno.value(4), QStringLiteral("Storno: Porto"));
        bool reversed = false;
        for (const QStringList& row : list)
            reversed = reversed || row.value(4) == QLatin1String("Storniert: Porto");
        QVERIFY(reversed);

        const QList<QStringList> chart = tables.value(QStringLiteral("Kontenplan17.txt"));
        bool inactive = false;
        for (const QStringList& row : chart)
            inactive = inactive || row.value(0) == QLatin1String("4910");
        QVERIFY(!inactive);

        // The line with tax key 999999 stays in its ledger account.
        bool keyed = false;
        for (const QStringList& row : tables.value(QStringLiteral("Sachkonten17.txt")))
            keyed = keyed || (row.value(0) == QLatin1String("4210") && row.value(7) == QLatin1String("1234,50"));
        QVERIFY(keyed);
        QCOMPARE(tables.value(QStringLiteral("Firmenstammblatt17.txt")).value(1).value(8),
                 QStringLiteral("EinnahmenÜberschussrechnung"));

        const auto has = [&tables](const char* file, int column, const QString& cell) {
            for (const QStringList& row : tables.value(QLatin1String(file)))
                if (row.value(column) == cell)
                    return true;
            return false;
        };
        QVERIFY(has("Buchungsliste17.txt", 4, payee));
        QVERIFY(has("Sachkonten17.txt", 5, payee));
        QVERIFY(has("Sachkonten17.txt", 1, QStringLiteral("-Miete")));
        QVERIFY(has("Kontenplan17.txt", 1, QStringLiteral("-Miete")));
        QVERIFY(has("SuSaliste17.txt", 1, QStringLiteral("-Miete")));
        QVERIFY(has("Buchungsliste17.txt", 7, QStringLiteral("12,50")));
        QVERIFY(accounts()->getFestgeschriebenBis(nullptr).isValid());
        QCOMPARE(badEndings(out, tables), QStringList());
    }

    // A bookkeeping without bookings: its lists are their header lines, and
    // the VAT statement holds the one figure the evaluation gives, the tax
    // that remains.
    void emptyBookkeepingExport()
    {
        CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
        accounts()->bookkeeping();
        QTemporaryDir folder;
        QCOMPARE(exportAll(folder.path()), 6);
        const QString out = folder.path() + QStringLiteral("/GDP_Export/");
        const QMap<QString, QList<QStringList>> tables = readCsvFolder(out);
        QCOMPARE(tables.size(), 6);
        for (const char* name : {"Buchungsliste17.txt", "Sachkonten17.txt", "SuSaliste17.txt"})
            QCOMPARE(tables.value(QLatin1String(name)).size(), 1);
        QCOMPARE(tables.value(QStringLiteral("Umsatzsteuerjahresaufstellung17.txt")),
                 (QList<QStringList>{{QStringLiteral("BemGrdlg_83")}, {QStringLiteral("0,00")}}));
        QCOMPARE(badEndings(out, tables), QStringList());
    }

    // The VAT statement carries every figure as the VAT return has it after
    // the takeover: the bases in whole euros (cut towards zero), the input
    // tax and the tax that remains to the cent (worked by hand: 19 % and 7 %
    // of the whole-euro bases, less the input tax booked).
    void vatStatementEqualsTheReturn_data()
    {
        QTest::addColumn<Bookings>("bookings");  // gross amount, tax key (sale: 2, 3; purchase: 9)
        QTest::addColumn<QStringList>("expected");                 // Kz 81, 86, 66, 83
        QTest::addColumn<QString>("booked81");                     // the booked base, to the cent
        QTest::newRow("cents everywhere")
            << Bookings{{1190.60, 3}, {107.00, 2}, {126.00, 9}}
            << QStringList{QStringLiteral("1000,00"), QStringLiteral("100,00"), QStringLiteral("20,12"),
                           QStringLiteral("176,88")}
            << QStringLiteral("1000,50");
        QTest::newRow("refund") << Bookings{{119.00, 3}, {2380.00, 9}}
                                << QStringList{QStringLiteral("100,00"), QString(), QStringLiteral("380,00"),
                                               QStringLiteral("-361,00")}
                                << QStringLiteral("100,00");
        QTest::newRow("credit note") << Bookings{{-1190.60, 3}}
                                     << QStringList{QStringLiteral("-1000,00"), QString(), QString(),
                                                    QStringLiteral("-190,00")}
                                     << QStringLiteral("-1000,50");
        // 1.351,96 gross at 19 %: booked 1.136,10 and 215,86 tax; 126,00 gross
        // gives 20,12 input tax. The return: base 1.136 -> 19 % = 215,84;
        // less 20,12 = 195,72 (booked: 215,86 - 20,12 = 195,74).
        QTest::newRow("tax on the whole-euro base")
            << Bookings{{1351.96, 3}, {126.00, 9}}
            << QStringList{QStringLiteral("1136,00"), QString(), QStringLiteral("20,12"), QStringLiteral("195,72")}
            << QStringLiteral("1136,10");
    }

    void vatStatementEqualsTheReturn()
    {
        QFETCH(Bookings, bookings);
        QFETCH(QStringList, expected);
        QFETCH(QString, booked81);
        // The return's record takes its class (and so its computation) from the catalogue.
        QVERIFY(!FormCatalog::instance().isEmpty());
        CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
        accounts()->bookkeeping();
        Journal journal(*accounts());
        for (const auto& booking : bookings) {
            const bool sale = booking.second != 9;
            const bool refund = booking.first < 0;
            const unsigned account = sale ? 8400 : 4930;
            const bool intoBank = sale != refund;
            QVERIFY(journal.buchen(BuchungsEingabe::einfach(QDate(2017, 3, 1), QString(), QStringLiteral("Umsatz"),
                                                            intoBank ? 1200 : account, intoBank ? account : 1200,
                                                            EuroType(qAbs(booking.first)), booking.second),
                                   nullptr)
                    > 0);
        }
        QTemporaryDir folder;
        QVERIFY(exportAll(folder.path()) > 0);
        const QList<QStringList> statement = readCsvFolder(folder.path() + QStringLiteral("/GDP_Export/"))
                                                 .value(QStringLiteral("Umsatzsteuerjahresaufstellung17.txt"));
        QCOMPARE(statement.size(), 2);
        QMap<QString, QString> exported;
        for (int i = 0; i < statement.first().size(); ++i)
            exported.insert(statement.first().at(i), statement.at(1).value(i));

        Steuer* steuer = fixture.steuer();
        QVERIFY(FormUebernahme(steuer).uebernehmen(CommandId::TakeOverIntoVatReturn, false) >= 0);
        const auto filed = [steuer](const char* field) {
            const DatenTyp value = steuer->getValue(QStringLiteral("Ust_[M]\\") + QLatin1String(field));
            return EuroType(value.toDouble()).getText(2);
        };
        const QStringList figures{QStringLiteral("BemGrdlg_81"), QStringLiteral("BemGrdlg_86"),
                                  QStringLiteral("BemGrdlg_66"), QStringLiteral("BemGrdlg_83")};
        const char* const returnFields[] = {"ust_Umsatz19", "ust_Umsatz7", "ust_Vorsteuer", "ust_Verbleibend"};
        for (int i = 0; i < figures.size(); ++i) {
            QCOMPARE(exported.value(figures.at(i)), expected.at(i));
            if (!expected.at(i).isEmpty())
                QCOMPARE(exported.value(figures.at(i)), filed(returnFields[i]));
        }
        if (exported.contains(QStringLiteral("BemGrdlg_86")))
            QCOMPARE(exported.value(QStringLiteral("Steuer_86")), filed("ust_Steuer7"));

        // "Auswertungen › Umsatzsteuer" of the year shows the return's figures:
        // the base in whole euros, the tax computed on it.
        UmsatzsteuerTabelle evaluation(*accounts());
        evaluation.setFilter(QStringLiteral("0"));
        QMap<qint64, QStringList> shown;
        for (const DatenTabelle::Zeile& row : evaluation.zeilen())
            shown.insert(row.id, row.werte);
        const auto cents = [](const QString& text) { return TaxCalc::parseAmount(text); };
        QCOMPARE(cents(shown.value(81).value(3)), cents(filed("ust_Umsatz19")));
        QCOMPARE(cents(shown.value(81).value(4)), cents(filed("ust_Steuer19")));
        QCOMPARE(cents(shown.value(86).value(3)), cents(filed("ust_Umsatz7")));
        QCOMPARE(cents(shown.value(86).value(4)), cents(filed("ust_Steuer7")));
        QCOMPARE(cents(shown.value(66).value(4)), cents(filed("ust_Vorsteuer")));
        QCOMPARE(cents(shown.value(83).value(4)), cents(filed("ust_Verbleibend")));
        QCOMPARE(cents(shown.value(83).value(4)), cents(expected.at(3)));
        QCOMPARE(cents(shown.value(81).value(2)), cents(booked81));

        // So does the year-end closing's VAT balance.
        accounts()->setUstPflicht(true);
        const QString balance
            = Jahresabschluss(*accounts()).vorschau(Jahresabschluss::Umsatzsteuer).value(0).zeilen.value(0);
        QVERIFY2(balance.startsWith(QStringLiteral("Umsatzsteuer abzüglich Vorsteuer %1,")
                                        .arg(KontoText::betrag(EuroType::fromCents(cents(expected.at(3)))))),
                 qPrintable(balance));
    }

    // The writer's question: remembered with yes and with no, a box closed
    // without an answer keeps the last answer; one of three declined gives 2.
    void fileWriterFlags()
    {
        const Bookkeeping bookkeeping;
        QTemporaryDir folder;
        GdpduExportSelection selection = allTables(folder.path());
        for (int i = 0; i < selection.tables.size(); ++i)
            selection.tables[i].selected = i >= 1 && i <= 3 ? 1 : 0;
        vnDomDocumentExportTree tree;
        tree.createDataSet();
        GdpduProgress progress;
        QCOMPARE(writeGdpduBuchhaltung(selection, 1, progress, tree), 3);
        {
            KvoServices::ScriptedUserInteraction script;
            script.answer(KvoServices::UserAnswer::choice(KVO::DialogButton::Yes))
                .answer(KvoServices::UserAnswer::choice(KVO::DialogButton::No))
                .answer(KvoServices::UserAnswer::choice(KVO::DialogButton::Yes));
            QCOMPARE(writeGdpduBuchhaltung(selection, 1, progress, tree), 2);
            QCOMPARE(script.transcript().size(), 3);
        }
        {
            KvoServices::ScriptedUserInteraction script;
            script.answer(KvoServices::UserAnswer::choiceWithCheckBox(KVO::DialogButton::No, true));
            QCOMPARE(writeGdpduBuchhaltung(selection, 1, progress, tree), 0);
            QCOMPARE(script.transcript().size(), 1);
            script.answer(KvoServices::UserAnswer::choiceWithCheckBox(KVO::DialogButton::Yes, true));
            QCOMPARE(writeGdpduBuchhaltung(selection, 1, progress, tree), 3);
            QCOMPARE(script.transcript().size(), 2);
            // Closed without an answer: the last answer (yes) holds.
            script.answerNothing();
            QCOMPARE(writeGdpduBuchhaltung(selection, 1, progress, tree), 3);
        }
        // The logbook's writer keeps its own flags.
        QVERIFY(GdpduTableFileWriter::bookkeeping().overwrite());
        QVERIFY(!GdpduTableFileWriter::logbook().overwrite());
    }

    // Cancelled half-way, or a folder that cannot be written: "GDP_Export"
    // stays byte-identical, nothing is locked, the failure names the file.
    void failedRunsLeaveTheExport()
    {
        const Bookkeeping bookkeeping;
        QTemporaryDir folder;
        QCOMPARE(exportAll(folder.path()), 6);
        QFile extra(folder.path() + QStringLiteral("/GDP_Export/Buchungsliste17.txt"));
        QVERIFY(extra.open(QIODevice::Append));
        extra.write("changed by hand\n");
        extra.close();
        const QMap<QString, QByteArray> before = snapshot(folder.path());
        const QDate locked = accounts()->getFestgeschriebenBis(nullptr);
        {
            GdpduExportSelection selection = allTables(folder.path());
            selection.deleteOnCommit = QStringList{QStringLiteral("Buchungsliste17.txt")};
            KvoServices::ScriptedUserInteraction script;
            script.answer(KvoServices::UserAnswer::choiceWithCheckBox(KVO::DialogButton::Yes, true));
            CancelAt progress(3);
            QCOMPARE(runGdpduExport(selection, progress), 0);
            QVERIFY(progress.cancelled());
        }
        QCOMPARE(snapshot(folder.path()), before);
        // A folder the user may not write (root may write anywhere).
        if (::geteuid() != 0) {
            GdpduExportSelection selection = allTables(folder.path());
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
            KvoServices::ScriptedUserInteraction script;
            GdpduProgress progress;
            QCOMPARE(runGdpduExport(selection, progress), 0);
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QVERIFY(progress.failed());
            QVERIFY2(progress.error().contains(QDir::toNativeSeparators(folder.path())), qPrintable(progress.error()));
        }
        QCOMPARE(snapshot(folder.path()), before);
        QCOMPARE(accounts()->getFestgeschriebenBis(nullptr), locked);
    }

    // "GDP_Export" that cannot become a folder (a file of that name): the
    // run fails naming it and leaves everything as it was.
    void exportFolderNotMade()
    {
        const Bookkeeping bookkeeping;
        QTemporaryDir folder;
        QFile blocker(folder.path() + QStringLiteral("/GDP_Export"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
        blocker.close();
        const QMap<QString, QByteArray> before = snapshot(folder.path());
        GdpduExportSelection selection = allTables(folder.path());
        KvoServices::ScriptedUserInteraction script;
        GdpduProgress progress;
        QCOMPARE(runGdpduExport(selection, progress), 0);
        QVERIFY2(progress.error().contains(QStringLiteral("GDP_Export")), qPrintable(progress.error()));
        QCOMPARE(snapshot(folder.path()), before);
        QVERIFY(!accounts()->getFestgeschriebenBis(nullptr).isValid());
    }

    void obstaclesLeaveEverything_data()
    {
        QTest::addColumn<int>("obstacle");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("reason");
        QTest::newRow("GDP_Export links to another folder") << int(LinkedFolder) << "GDP_Export" << "Verknüpfung";
        QTest::newRow("GDP_Export is a dangling link") << int(DanglingLink) << "GDP_Export" << "Verknüpfung";
        QTest::newRow("disk full at a table") << int(FullDisk) << "GDP_Export/" << "nicht geschrieben";
        QTest::newRow("disk full at the index") << int(FullDiskAtIndex) << "GDP_Export/index.xml" << "nicht geschrieben";
    }

    // A linked "GDP_Export" is refused before anything is written, and a
    // disk that fills up half-way fails the run: the base directory, the
    // folder a link points to and the export stay byte for byte, no staging
    // folder stays behind, nothing is locked; the failure names the place.
    void obstaclesLeaveEverything()
    {
        QFETCH(int, obstacle);
        QFETCH(QString, named);
        QFETCH(QString, reason);
        const Bookkeeping bookkeeping;
        QTemporaryDir folder;
        const QString exportFolder = folder.path() + QStringLiteral("/GDP_Export");
        const bool fullDisk = obstacle == FullDisk || obstacle == FullDiskAtIndex;
        if (fullDisk) {
            QCOMPARE(exportAll(folder.path()), 6);
            writeFile(exportFolder + QStringLiteral("/Notiz.txt"), "mine");
        } else {
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("elsewhere")));
            writeFile(folder.path() + QStringLiteral("/elsewhere/index.xml"), "theirs");
            writeFile(folder.path() + QStringLiteral("/elsewhere/Kontenplan17.txt"), "theirs");
            QVERIFY(QFile::link(obstacle == LinkedFolder ? QStringLiteral("elsewhere") : QStringLiteral("nowhere"),
                                exportFolder));
        }
        const QMap<QString, QByteArray> before = snapshot(folder.path());
        const QStringList entries = entriesOf(folder.path());
        const QDate locked = accounts()->getFestgeschriebenBis(nullptr);
        GdpduExportSelection selection = allTables(folder.path());
        // The company sheet alone fits below the limit, its index does not.
        for (int i = 1; obstacle == FullDiskAtIndex && i < selection.tables.size(); ++i)
            selection.tables[i].selected = 0;
        KvoServices::ScriptedUserInteraction script;
        script.answer(KvoServices::UserAnswer::choiceWithCheckBox(KVO::DialogButton::Yes, true));
        GdpduProgress progress;
        {
            const FileSizeLimit limit(obstacle == FullDisk ? 256 : obstacle == FullDiskAtIndex ? 1024 : RLIM_INFINITY);
            QCOMPARE(runGdpduExport(selection, progress), 0);
        }
        QVERIFY(progress.failed());
        QVERIFY(!progress.filesChanged());
        QVERIFY2(progress.error().startsWith(folder.path() + QLatin1Char('/') + named) && progress.error().contains(reason),
                 qPrintable(progress.error()));
        QCOMPARE(snapshot(folder.path()), before);
        QCOMPARE(entriesOf(folder.path()), entries);
        QCOMPARE(QFileInfo(exportFolder).isSymLink(), !fullDisk);
        QCOMPARE(accounts()->getFestgeschriebenBis(nullptr), locked);
    }

    // The wizard's second page names a linked "GDP_Export" and stays.
    void wizardRefusesLinkedFolder()
    {
        const Bookkeeping bookkeeping;
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("elsewhere")));
        QVERIFY(QFile::link(QStringLiteral("elsewhere"), folder.path() + QStringLiteral("/GDP_Export")));
        KvoServices::ScriptedUserInteraction script;
        script.answerDialog([](QDialog& dialog) {
            auto& wizard = static_cast<GDPDUWizzardDialog&>(dialog);
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizard.result();
        });
        GdpduExportSelection selection;
        QString directory = folder.path();
        int kind = GdpduExportSelection::Buchhaltung;
        QCOMPARE(GDPDUWizzardDialog::start(nullptr, &selection, &kind, directory), 0);
        QCOMPARE(script.transcript().size(), 2);
        const QString shown = script.transcript().first().text;
        QVERIFY2(shown.contains(folder.path() + QStringLiteral("/GDP_Export")) && shown.contains(QStringLiteral("Verknüpfung")),
                 qPrintable(shown));
        QVERIFY(QDir(folder.path() + QStringLiteral("/elsewhere")).isEmpty());
    }

    // Under umask 000 the export folder is 0700 and its files 0600. A second
    // export replaces the folder: it keeps what it does not replace (the
    // user's file, a folder, a link), drops the earlier file it was allowed
    // to delete, and leaves nothing beside it.
    void reexportIsPrivateAndKeepsTheRest()
    {
        const FenuTest::Umask open(0);
        const Bookkeeping bookkeeping;
        QTemporaryDir folder;
        const QString out = folder.path() + QStringLiteral("/GDP_Export");
        QCOMPARE(exportAll(folder.path()), 6);
        const QStringList exported = QDir(out).entryList(QDir::Files);
        QCOMPARE(exported.size(), 8);
        const auto modes = [&out, &exported] {
            QStringList found{QString::number(modeOf(out), 8)};
            for (const QString& name : exported)
                found.append(QString::number(modeOf(out + QLatin1Char('/') + name), 8));
            return found;
        };
        QStringList privateModes{QStringLiteral("700")};
        for (int i = 0; i < exported.size(); ++i)
            privateModes.append(QStringLiteral("600"));
        QCOMPARE(modes(), privateModes);
        writeFile(out + QStringLiteral("/Notiz.txt"), "mine");
        writeFile(out + QStringLiteral("/Kontenplan9.txt"), "earlier");
        QVERIFY(QDir(out).mkdir(QStringLiteral("Belege")));
        writeFile(out + QStringLiteral("/Belege/beleg.txt"), "receipt");
        QVERIFY(QFile::link(QStringLiteral("Notiz.txt"), out + QStringLiteral("/verweis")));

        GdpduExportSelection selection = allTables(folder.path());
        selection.deleteOnCommit = QStringList{QStringLiteral("Kontenplan9.txt")};
        KvoServices::ScriptedUserInteraction script;
        script.answer(KvoServices::UserAnswer::choiceWithCheckBox(KVO::DialogButton::Yes, true));
        GdpduProgress progress;
        QCOMPARE(runGdpduExport(selection, progress), 6);
        QCOMPARE(modes(), privateModes);
        QCOMPARE(entriesOf(folder.path()), QStringList{QStringLiteral("GDP_Export")});
        QVERIFY(!QFile::exists(out + QStringLiteral("/Kontenplan9.txt")));
        QFile mine(out + QStringLiteral("/Notiz.txt"));
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("mine"));
        QVERIFY(QFile::exists(out + QStringLiteral("/Belege/beleg.txt")));
        QCOMPARE(QFileInfo(out + QStringLiteral("/verweis")).symLinkTarget(), out + QStringLiteral("/Notiz.txt"));
    }

    void formulaCells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        const QString link = QStringLiteral("=HYPERLINK(\"http://example.org\";\"Beleg\")");
        QTest::newRow("=") << link << QLatin1Char('\'') + link;
        QTest::newRow("+") << "+49 30 1234" << "'+49 30 1234";
        QTest::newRow("-") << "-2+3" << "'-2+3";
        QTest::newRow("@") << "@SUMME(A1)" << "'@SUMME(A1)";
        QTest::newRow("tab") << "\t=1+1" << "'\t=1+1";
        QTest::newRow("carriage return") << "\r=1+1" << "'\r=1+1";
        QTest::newRow("plain text") << "Miete Januar" << "Miete Januar";
        QTest::newRow("= inside") << "Rabatt = 5 %" << "Rabatt = 5 %";
        QTest::newRow("digit first") << "2 Kartons" << "2 Kartons";
    }

    // "Buchungen als CSV": a text that a spreadsheet would read as a formula
    // gets a leading apostrophe, numbers stay as they are; the file is 0600
    // under umask 000.
    void formulaCells()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        const Bookkeeping bookkeeping;
        book(text, QStringLiteral("F-1"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Buchungen.csv"));
        QString error;
        {
            const FenuTest::Umask open(0);
            QVERIFY2(BookingsCsv::write(*accounts()->GetDBConnectKonto_Ptr(), path, &error) > 0, qPrintable(error));
        }
        QCOMPARE(modeOf(path), mode_t(0600));
        const CsvTable table = CsvReader::read(path);
        QVERIFY(table.ok());
        QStringList accounts;
        for (const QStringList& row : table.rows) {
            if (row.value(3) != QLatin1String("F-1"))
                continue;
            QCOMPARE(row.value(4), cell);
            QCOMPARE(row.value(8), QStringLiteral("12,50"));
            accounts.append(row.value(5));
        }
        QCOMPARE(accounts, (QStringList{QStringLiteral("4210"), QStringLiteral("1200")}));
    }

    // A bookings CSV that fails leaves no file it made, and a file it was
    // to replace as it was.
    void failedCsvLeavesNoFile()
    {
        const Bookkeeping bookkeeping;
        KontoDB& db = *accounts()->GetDBConnectKonto_Ptr();
        QSqlQuery query = db.query();
        QVERIFY(db.exec(query, QStringLiteral("DROP TABLE eurVerbuchtBuchungszeilen")));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Buchungen.csv"));
        QString error;
        QCOMPARE(BookingsCsv::write(db, path, &error), -1);
        QVERIFY(!error.isEmpty());
        QCOMPARE(entriesOf(folder.path()), QStringList());
        writeFile(path, "earlier");
        QCOMPARE(BookingsCsv::write(db, path, &error), -1);
        QCOMPARE(snapshot(folder.path()).value(path), QCryptographicHash::hash("earlier", QCryptographicHash::Sha1));
    }

    // The logbook's ten tables of 2017: trips of the protected vehicle in
    // the year only, kinds out of range as entry 0, files ending in 17;
    // the index validates. The year list counts every vehicle's trips.
    void logbookExport()
    {
        const Logbook logbook;
        QStringList years;
        QCOMPARE(listGdpduFahrtenbuchYears(years), 3);
        QCOMPARE(years, (QStringList{QStringLiteral("2018"), QStringLiteral("2017"), QStringLiteral("2016")}));
        QTemporaryDir folder;
        GdpduExportSelection selection = logbookTables(folder.path(), 2017);
        KvoServices::ScriptedUserInteraction script;
        GdpduProgress progress;
        QCOMPARE(runGdpduExport(selection, progress), 10);
        const QString out = folder.path() + QStringLiteral("/GDP_Export/");
        const QString verdict = validate(out + QStringLiteral("index.xml"));
        QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
        const QMap<QString, QList<QStringList>> tables = readCsvFolder(out);
        const QList<QStringList> trips = tables.value(QStringLiteral("Fahrten17.txt"));
        QCOMPARE(trips.size(), 3);
        QCOMPARE(trips.at(1).mid(0, 10),
                 (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Dienstreise"),
                              QStringLiteral("Berlin"), QStringLiteral("Köln; Mitte"), QString(),
                              QStringLiteral("Kunde \"A\""), QStringLiteral("Termin\nzwei"), QStringLiteral("01.01.2017")}));
        QCOMPARE(trips.at(2).value(0), QStringLiteral("3"));
        QCOMPARE(trips.at(2).value(3), QStringLiteral("Dienstreise"));
        const QList<QStringList> vehicles = tables.value(QStringLiteral("Fahrzeuge17.txt"));
        QCOMPARE(vehicles.first().value(3), QStringLiteral(" Marke"));
        QCOMPARE(vehicles.at(1).mid(2, 3), (QStringList{QStringLiteral("Pkw"), QStringLiteral("Kombi; \"Alt\""),
                                                        QStringLiteral("30000,00")}));
        QCOMPARE(vehicles.at(1).value(16), QStringLiteral("gekauft"));
        QCOMPARE(tables.value(QStringLiteral("Kostentenarten17.txt")).at(1).value(3), QStringLiteral("nicht gesetzt"));
        QCOMPARE(tables.value(QStringLiteral("Kosten17.txt")).at(1).value(6), QStringLiteral("45,99"));
        // A table without rows has its header and no record.
        QCOMPARE(tables.value(QStringLiteral("Zwecke17.txt")).size(), 1);
        QCOMPARE(badEndings(out, tables), QStringList());

        QTemporaryDir early;
        GdpduExportSelection nine = logbookTables(early.path(), 2009);
        QCOMPARE(runGdpduExport(nine, progress), 10);
        QVERIFY(QFile::exists(early.path() + QStringLiteral("/GDP_Export/Fahrten9.txt")));
    }

    // The logbook travels with the case file.
    void logbookSaveAndReload()
    {
        const Logbook logbook;
        QTemporaryDir folder;
        const QString file = folder.path() + QStringLiteral("/fahrten.fenu");
        QCOMPARE(vn_sichernDB(file, ProjektIndex::activeIndex()), int(CaseFileOk));
        vn_neuesProjekt(ProjektIndex::activeIndex());
        QCOMPARE(vn_ladenDB(file, ProjektIndex::activeIndex(), 0, nullptr, 0), int(CaseFileOk));
        FabuGlobal* loaded = GetFabuGlobalExternal(1);
        QVERIFY(loaded);
        QString answer;
        int type = 0;
        loaded->fabuParser(QStringLiteral("ANZAHL"), false, answer, type);
        QCOMPARE(answer, QStringLiteral("5"));
        QCOMPARE(type, 1);
    }

    void lockDate_data()
    {
        QTest::addColumn<QDate>("locked");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("none, after the year") << QDate() << QDate(2018, 3, 1) << QDate(2017, 12, 31);
        QTest::newRow("june, after the year") << QDate(2017, 6, 30) << QDate(2018, 3, 1) << QDate(2017, 12, 31);
        QTest::newRow("during the year") << QDate() << QDate(2017, 8, 15) << QDate(2017, 8, 15);
        QTest::newRow("lock after today stays") << QDate(2017, 9, 1) << QDate(2017, 8, 15) << QDate();
        QTest::newRow("next january stays") << QDate(2018, 1, 15) << QDate(2018, 1, 10) << QDate();
    }

    void lockDate()
    {
        QFETCH(QDate, locked);
        QFETCH(QDate, today);
        QFETCH(QDate, expected);
        QCOMPARE(gdpduLockDate(locked, today, 2017), expected);
    }

    // A lock of 15.01. of the next year never moves back after an export.
    void lockNeverMovesBack()
    {
        const Bookkeeping bookkeeping;
        accounts()->setFestgeschriebenBis(QDate(2018, 1, 15));
        QTemporaryDir folder;
        QCOMPARE(exportAll(folder.path()), 6);
        QCOMPARE(accounts()->getFestgeschriebenBis(nullptr), QDate(2018, 1, 15));
    }

    // A sample case is exported as it is: its bookings are not locked and
    // it stays unchanged.
    void sampleCaseIsNotLocked()
    {
        const Bookkeeping bookkeeping;
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::Musterfall, OptionSection::FileProperties);
        GetSteuerPtr(ProjektIndex::activeIndex())->ClearSichernNoetig();
        QTemporaryDir folder;
        QCOMPARE(exportAll(folder.path()), 6);
        QVERIFY(!accounts()->getFestgeschriebenBis(nullptr).isValid());
        QCOMPARE(GetSteuerPtr(ProjektIndex::activeIndex())->SichernNoetig(), 0);
    }

    // The wizard through the seam: a second start while one runs is refused;
    // "select:0" leaves page 1 refusing, "SELECT:1" ticks all; page 2 asks
    // before an earlier export (Kontenplan17.txt, also Kontenplan9.txt) and
    // keeps the files until the run commits.
    void wizard()
    {
        const Bookkeeping bookkeeping;
        QTemporaryDir folder;
        QDir().mkpath(folder.path() + QStringLiteral("/GDP_Export"));
        QFile earlier(folder.path() + QStringLiteral("/GDP_Export/Kontenplan9.txt"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.close();
        QFile logbook(folder.path() + QStringLiteral("/GDP_Export/Fahrten17.txt"));
        QVERIFY(logbook.open(QIODevice::WriteOnly));
        logbook.close();

        vnOption* option = vnOptionsGlobal::getOption(QStringLiteral("MultiProperty"), QStringLiteral("Private"));
        QVERIFY(option);
        option->setProperty(QStringLiteral("isWizzardActive"), QStringLiteral("true"));
        {
            KvoServices::ScriptedUserInteraction script;
            GdpduExportSelection selection;
            QString directory = folder.path();
            int kind = 1;
            QCOMPARE(GDPDUWizzardDialog::start(nullptr, &selection, &kind, directory), 0);
            QVERIFY(script.transcript().isEmpty());
        }
        option->setProperty(QStringLiteral("isWizzardActive"), QString());

        KvoServices::ScriptedUserInteraction script;
        QString activeDuringRun;
        script.answerDialog([&](QDialog& dialog) {
            activeDuringRun = option->property(QStringLiteral("isWizzardActive")).toString();
            auto& wizard = static_cast<GDPDUWizzardDialog&>(dialog);
            auto* page1 = static_cast<GDPDUWizzardPage01*>(wizard.currentPage());
            page1->slot_doLink(QStringLiteral("select:0"));
            if (page1->eingabeOk())
                return int(QDialog::Rejected);
            page1->slot_doLink(QStringLiteral("select:x"));
            page1->slot_doLink(QStringLiteral("SELECT:1"));
            if (wizard.data()->tableSelectCount != 6)
                return int(QDialog::Rejected);
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            wizard.handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
            return wizard.result();
        });
        // The hint that no table is chosen, then the re-export question.
        script.answerNothing().answer(KvoServices::UserAnswer::choice(KVO::DialogButton::Yes));
        GdpduExportSelection selection;
        QString directory = folder.path();
        int kind = 1;
        QCOMPARE(GDPDUWizzardDialog::start(nullptr, &selection, &kind, directory), 16);
        QCOMPARE(activeDuringRun, QStringLiteral("true"));
        QVERIFY(option->property(QStringLiteral("isWizzardActive")).toString().isEmpty());
        QCOMPARE(selection.deleteOnCommit, QStringList{QStringLiteral("Kontenplan9.txt")});
        QVERIFY(earlier.exists());
        QCOMPARE(selection.years.at(1).year, 2017);
        GdpduProgress progress;
        QCOMPARE(runGdpduExport(selection, progress), 6);
        QVERIFY(!earlier.exists());
        QVERIFY(logbook.exists());
    }
};

FENU_TEST_MAIN(GdpduTest)
#include "tst_gdpdu.moc"
