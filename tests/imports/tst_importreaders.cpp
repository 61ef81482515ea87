// The booking readers: CSV, QIF, bank statements and our XML bookings file.
// A file is taken whole or not at all, and every bad line is named.
#include "fenutest.h"

#include "core/ini/fenuini.h"
#include "core/text/bufferedtextwriter.h"
#include "core/text/csvreader.h"
#include "imports/readers/csvbookings.h"
#include "imports/readers/exchangebookings.h"
#include "imports/tree/vnimporttree.h"
#include "imports/xml/importxml.h"
#include "ztools/inc/export/gdp/gdpdutablefile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>

Q_DECLARE_METATYPE(QList<int>)

namespace {

const QByteArray kHeader = "Buchungstag;Betrag;Auftraggeber;Verwendungszweck;Währung\n";

struct CsvResult
{
    HbsQifBuchungListe bookings;
    QVector<TextLineError> errors;
};

CsvResult readCsv(const QByteArray& content)
{
    const CsvTable table = CsvReader::parse(content);
    CsvResult result;
    csvToBookings(table, CsvMapping::guess(table.header), 12, QStringLiteral("Giro"), result.bookings, result.errors);
    return result;
}

QList<int> linesOf(const QVector<TextLineError>& errors)
{
    QList<int> lines;
    for (const TextLineError& e : errors)
        lines << e.line;
    return lines;
}

QByteArray mt940(const QByteArray& body)
{
    return ":20:STARTUMS\r\n:25:60050101/1234567890\r\n:28C:00001/001\r\n:60F:C170228EUR1000,00\r\n" + body
           + ":62F:C170331EUR900,00\r\n-\r\n";
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

HbsQifBuchung booking(const QDate& date, double euro, const QString& name)
{
    HbsQifBuchung b(12, HbsQifBuchung::kEuro);
    b.setData(name, date, EuroType(euro), QStringLiteral("Zweck"), QString(), QStringLiteral("Giro"), QString(), 0);
    return b;
}

} // namespace

class ImportReadersTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FenuTest::resetGlobalState(); }

    void csvGood_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("semicolon, BOM") << QByteArray("\xEF\xBB\xBF" + kHeader + "01.03.2017;-1.234,50;Müller;\"Miete; März\";EUR\n")
                                        << QStringLiteral("Müller") << qint64(-123450) << QStringLiteral("UTF-8");
        QTest::newRow("comma, quotes, ISO") << QByteArray("Datum,Betrag,Name,Zweck\n2017-03-01,\"12,5\",\"A \"\"B\"\"\",x\n")
                                            << QStringLiteral("A \"B\"") << qint64(1250) << QStringLiteral("UTF-8");
        QTest::newRow("tab, CRLF") << QByteArray("Datum\tBetrag\tName\r\n1.3.17\t7 €\tKiosk\r\n") << QStringLiteral("Kiosk")
                                   << qint64(700) << QStringLiteral("UTF-8");
        QTest::newRow("Windows-1252") << QByteArray("Datum;Betrag;Name\n01.03.2017;-5,00;M\xfcller\n")
                                      << QStringLiteral("Müller") << qint64(-500) << QStringLiteral("Windows-1252");
        const QString wide = QString::fromUtf8(kHeader + "01.03.2017;-5,00;Müller;x;EUR\n");
        QTest::newRow("UTF-16LE, BOM") << QByteArray("\xFF\xFE")
                                              + QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2)
                                       << QStringLiteral("Müller") << qint64(-500) << QStringLiteral("UTF-16LE");
        QTest::newRow("UTF-16BE, BOM") << QTextCodec::codecForName("UTF-16BE")->fromUnicode(QChar(0xFEFF) + wide)
                                       << QStringLiteral("Müller") << qint64(-500) << QStringLiteral("UTF-16BE");
        QTest::newRow("line break in quotes") << QByteArray("Datum;Betrag;Name;Zweck\n01.03.2017;1;A;\"zwei\nZeilen\"\n")
                                              << QStringLiteral("A") << qint64(100) << QStringLiteral("UTF-8");
    }

    void csvGood()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(qint64, cents);
        QFETCH(QString, encoding);
        QCOMPARE(CsvReader::parse(content).encoding, encoding);
        const CsvResult result = readCsv(content);
        QVERIFY2(result.errors.isEmpty(), qPrintable(result.errors.value(0).reason));
        QCOMPARE(result.bookings.size(), 1);
        QCOMPARE(result.bookings.first().name(), name);
        QCOMPARE(result.bookings.first().amount().cents(), cents);
        QCOMPARE(result.bookings.first().date(), QDate(2017, 3, 1));
    }

    // Each bad file gives no booking and names its lines.
    void csvBad_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<int>>("lines");
        QTest::addColumn<QString>("reason");
        const QByteArray good = "01.03.2017;1,00;A;x;EUR\n";
        QTest::newRow("empty file") << QByteArray("  \n") << QList<int>{1} << QStringLiteral("leer");
        QTest::newRow("header alone") << kHeader << QList<int>{1} << QStringLiteral("nur die Kopfzeile");
        QTest::newRow("unclosed quote") << QByteArray(kHeader + good + "02.03.2017;1,00;\"A;x;EUR\n") << QList<int>{3}
                                        << QStringLiteral("nicht geschlossen");
        QTest::newRow("quote inside a field") << QByteArray(kHeader + "02.03.2017;1,00;A\"B;x;EUR\n" + good)
                                              << QList<int>{2} << QStringLiteral("Anführungszeichen");
        QTest::newRow("wrong delimiter") << QByteArray(kHeader + "02.03.2017,1,00,A,x,EUR\n" + good) << QList<int>{2}
                                         << QStringLiteral("Felder");
        QTest::newRow("31.02.2017") << QByteArray(kHeader + good + "31.02.2017;1,00;A;y;EUR\n") << QList<int>{3}
                                    << QStringLiteral("31.02.2017");
        QTest::newRow("1.234,5x") << QByteArray(kHeader + "01.03.2017;1.234,5x;A;y;EUR\n" + good) << QList<int>{2}
                                  << QStringLiteral("1.234,5x");
        QTest::newRow("another currency") << QByteArray(kHeader + good + "01.03.2017;3,00;A;y;USD\n") << QList<int>{3}
                                          << QStringLiteral("USD");
        const QString header = QString::fromUtf8(kHeader + good);
        QTest::newRow("UTF-16 without byte-order mark")
            << QByteArray(reinterpret_cast<const char*>(header.utf16()), header.size() * 2) << QList<int>{1}
            << QStringLiteral("UTF-16");
        // Two files joined: the second's mark opens a line.
        QTest::newRow("byte-order mark on a later line") << QByteArray(kHeader + good + "\xEF\xBB\xBF" + good)
                                                         << QList<int>{3} << QStringLiteral("Byte-Order-Mark");
        QTest::newRow("two bad lines") << QByteArray(kHeader + "x;1;A;y;EUR\n" + good + "01.03.2017;?;A;z;EUR\n")
                                       << QList<int>{2, 4} << QStringLiteral("ungültig");
    }

    void csvBad()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<int>, lines);
        QFETCH(QString, reason);
        const CsvResult result = readCsv(content);
        QVERIFY(result.bookings.isEmpty());
        QCOMPARE(linesOf(result.errors), lines);
        QVERIFY2(result.errors.first().reason.contains(reason), qPrintable(result.errors.first().reason));
    }

    // Two equal purchases on one day are two bookings; the same file read
    // again, or saved as XML and read back, adds none.
    void equalRowsOfOneFileAreKeptAndFoundAgain()
    {
        const QByteArray row = "01.03.2017;-4,20;Bäcker;Brötchen;EUR\n";
        const CsvResult first = readCsv(kHeader + row + "02.03.2017;1,00;A;x;EUR\n" + row);
        QVERIFY(first.errors.isEmpty());
        QCOMPARE(first.bookings.size(), 3);
        QCOMPARE(first.bookings.at(0).occurrence(), 1);
        QCOMPARE(first.bookings.at(2).occurrence(), 2);
        vnImportTree tree(vnImportTree::treeName());
        QCOMPARE(tree.create(QStringLiteral("Bank"), first.bookings), 3);
        QCOMPARE(tree.create(QStringLiteral("Bank"), readCsv(kHeader + row + row + row).bookings), 1);
        QCOMPARE(tree.create(QStringLiteral("Bank"), readCsv(kHeader + row).bookings), 0);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.xml"));
        QCOMPARE(writeImportFileXML(1367, tree, path), 4);
        vnImportTree fresh(vnImportTree::treeName());
        int state = 0, flag = 1;
        QCOMPARE(readImportFileXML(1344, state, path, 0, flag, fresh), 4);
        QCOMPARE(readImportFileXML(1344, state, path, 0, flag, fresh), -1);
    }

    // The digest is the identity's SHA-1 in UTF-8, however long the payee
    // and wherever a character of two halves falls.
    void digestIsTheIdentitysHash_data()
    {
        QTest::addColumn<QString>("name");
        const QString face = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("short") << QStringLiteral("Bäcker");
        QTest::newRow("a pair across two slices") << QString(65535, QLatin1Char('x')) + face + QStringLiteral("y");
        QTest::newRow("long") << QString(200000, QChar(0xe4)) + face;
    }

    void digestIsTheIdentitysHash()
    {
        QFETCH(QString, name);
        HbsQifBuchung b = booking(QDate(2017, 3, 1), -4.2, name);
        for (const int occurrence : {1, 2}) {
            b.setOccurrence(occurrence);
            QCOMPARE(b.digest(), QCryptographicHash::hash(b.identity().toUtf8(), QCryptographicHash::Sha1));
        }
    }

    // The identity names the date as the remembered identities have it:
    // four digits of year, month and day, empty for no date.
    void identityWritesTheDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("written");
        QTest::newRow("tax year") << QDate(2017, 3, 1) << "2017-03-01";
        QTest::newRow("short year") << QDate(987, 12, 31) << "0987-12-31";
        QTest::newRow("no date") << QDate() << "";
    }
    void identityWritesTheDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, written);
        QCOMPARE(booking(date, -4.2, QStringLiteral("Bäcker")).identity().split(QChar(0x1f)).value(1), written);
    }

    // A reading may make only the columns it needs of a record and skip the
    // header's names; the header it keeps gives every name as written, and
    // the columns remembered for it stay under the key they had.
    void csvKeepsTheChosenColumnsAndTheHeaderAsWritten()
    {
        const QByteArray content = "\xEF\xBB\xBF" "Datum;\"Betrag; €\";Empfänger;\"A \"\"B\"\"\"\n01.03.2017;1,00;Müller;x\n";
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("spalten.csv"), content);
        CsvTable table;
        QStringList fields;
        QVERIFY(CsvReader::stream(
            path, table, [&fields](const QStringList& record, int) { return (fields = record, true); }, {},
            CsvKeep{false, {2, 7}}));
        QVERIFY(table.ok());
        QVERIFY(table.header.isEmpty());
        QCOMPARE(fields, (QStringList{QString(), QString(), QStringLiteral("Müller"), QString()}));

        const QStringList names{QStringLiteral("Datum"), QStringLiteral("Betrag; €"), QStringLiteral("Empfänger"),
                                QStringLiteral("A \"B\"")};
        const CsvHeader header = CsvReader::read(path).header;
        QCOMPARE(header.toList(), names);
        QCOMPARE(header.at(4), QString());
        CsvMapping chosen;
        chosen.date = 0;
        chosen.amount = 1;
        CsvMappingMemory::remember(header, chosen);
        const QString key = QString::fromLatin1(
            QCryptographicHash::hash(names.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha1).toHex());
        QCOMPARE(FenuIni(QStringLiteral("CsvZuordnung")).getString(key), chosen.toText());
    }

    // A file of many pieces is read record by record as it was written:
    // quoted line breaks, doubled quotes, umlauts and CR LF fall on every
    // boundary between two pieces somewhere. Nothing is kept but the
    // bookings.
    void aLargeCsvIsStreamedAsWritten()
    {
        QByteArray content = kHeader;
        QStringList names;
        int lines = 1;
        QList<int> lineOfRecord;
        for (int i = 0; content.size() < 1500 * 1024; ++i) {
            const QString name = QStringLiteral("Müller \"%1\"\n%2").arg(i).arg(QString(i % 7, QLatin1Char('x')));
            names << name;
            lineOfRecord << ++lines;
            content += QStringLiteral("0%1.03.2017;-%2,50;\"%3\";Miete;EUR%4")
                           .arg(1 + i % 9)
                           .arg(i)
                           .arg(QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")),
                                i % 2 ? QStringLiteral("\r\n") : QStringLiteral("\n"))
                           .toUtf8();
            ++lines; // the line break inside the name
        }
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("gross.csv"), content);
        CsvTable table;
        CsvBookingReader reader(CsvMapping::guess(QString::fromUtf8(kHeader.trimmed()).split(QLatin1Char(';'))), 12,
                                QStringLiteral("Giro"));
        int records = 0;
        qint64 lastDone = 0;
        QVERIFY(CsvReader::stream(path, table,
                                  [&](const QStringList& fields, int line) {
                                      if (fields.at(2) != names.value(records) || line != lineOfRecord.value(records))
                                          return false;
                                      reader.take(fields, line);
                                      ++records;
                                      return true;
                                  },
                                  [&lastDone](qint64 done, qint64 total) {
                                      lastDone = done;
                                      return done <= total;
                                  }));
        QVERIFY2(table.errors.isEmpty(), qPrintable(table.errors.value(0).reason));
        QCOMPARE(records, names.size());
        QCOMPARE(lastDone, qint64(content.size()));
        QVERIFY(table.rows.isEmpty());
        HbsQifBuchungListe bookings;
        QVector<TextLineError> errors;
        QVERIFY(reader.finish(table.errors, bookings, errors));
        QCOMPARE(bookings.size(), names.size());
        QCOMPARE(bookings.last().name(), names.last());
        QCOMPARE(bookings.last().amount().cents(), -(qint64(names.size() - 1) * 100 + 50));
        QCOMPARE(CsvReader::read(path).rows.size(), names.size());
    }

    // A reading stopped after its first piece hands on no more records and
    // says so; its bookings are never finished, so none is imported.
    void aCancelledReadingStops()
    {
        QByteArray content = kHeader;
        while (content.size() < 1024 * 1024)
            content += "01.03.2017;-4,20;Bäcker;Brötchen;EUR\n";
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("gross.csv"), content);
        CsvTable table;
        int records = 0;
        int pieces = 0;
        QVERIFY(!CsvReader::stream(
            path, table, [&records](const QStringList&, int) { return ++records > 0; },
            [&pieces](qint64, qint64) { return ++pieces < 2; }));
        QCOMPARE(pieces, 2);
        QVERIFY(records > 0);
        QVERIFY(records < content.count('\n') - 1);
        // The sink may stop it too.
        records = 0;
        QVERIFY(!CsvReader::stream(path, table, [&records](const QStringList&, int) { return ++records < 10; }));
        QCOMPARE(records, 10);
    }

    void csvFileOverTheCapIsRefusedUnread()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("gross.csv"), QByteArray());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(CsvReader::kMaxFileBytes + 1));
        file.close();
        const CsvTable table = CsvReader::read(path);
        QVERIFY(table.header.isEmpty());
        QVERIFY(table.errors.first().reason.contains(QStringLiteral("größer")));
    }

    // What the data-access export's writer writes, this reader reads back.
    void csvRoundTripThroughTheExportWriter()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rund.csv"));
        BufferedTextWriter writer(path);
        QVERIFY(writer.open());
        writer.write(QStringLiteral("Datum;Betrag;Name;Zweck\n"));
        const QStringList names{QStringLiteral("Müller; \"Sohn\""), QStringLiteral("Zwei\nZeilen"), QStringLiteral("Ä")};
        for (int i = 0; i < names.size(); ++i)
            writer.write(QStringLiteral("%1;%2;%3;%4\n")
                             .arg(gdpduQuoted(QDate(2017, 1, i + 1).toString(QStringLiteral("dd.MM.yyyy"))),
                                  gdpduCents(-100050 * (i + 1)), gdpduQuoted(names.at(i)), gdpduQuoted(QStringLiteral("z"))));
        QVERIFY(writer.close());
        const CsvTable table = CsvReader::read(path);
        HbsQifBuchungListe bookings;
        QVector<TextLineError> errors;
        QVERIFY(csvToBookings(table, CsvMapping::guess(table.header), 12, QString(), bookings, errors));
        QCOMPARE(bookings.size(), 3);
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(bookings.at(i).name(), names.at(i));
            QCOMPARE(bookings.at(i).amount().cents(), qint64(-100050) * (i + 1));
        }
    }

    // Per header line and per import: another import with the same header
    // line gets its own columns.
    void mappingIsRememberedPerHeader()
    {
        const QStringList header{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        QVERIFY(!CsvMappingMemory::recall(header).isComplete());
        CsvMapping chosen;
        chosen.date = 2;
        chosen.amount = 0;
        CsvMappingMemory::remember(header, chosen);
        QCOMPARE(CsvMappingMemory::recall(header), chosen);
        QVERIFY(!CsvMappingMemory::recall(QStringList{QStringLiteral("A"), QStringLiteral("B")}).isComplete());
        const CsvFields two{{QStringLiteral("x"), QStringLiteral("X"), true, {}}, {QStringLiteral("y"), QStringLiteral("Y"), false, {}}};
        QVERIFY(!CsvColumnMemory::recall(QStringLiteral("andere"), two, header).isComplete(two));
        CsvColumnMemory::remember(QStringLiteral("andere"), header, CsvColumns({1, -1}));
        QCOMPARE(CsvColumnMemory::recall(QStringLiteral("andere"), two, header), CsvColumns({1, -1}));
        QCOMPARE(CsvMappingMemory::recall(header), chosen);
    }

    void qif_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("lines");
        const QByteArray entry = "D03/01/2017\nT-1,234.56\nPMiete\nMMärz\nLWohnen\nN7\n^\n";
        QTest::newRow("bank") << QByteArray("!Type:Bank\n" + entry + "D02.03.2017\nU12,00\nPLohn\n^\n") << 2 << QList<int>{};
        QTest::newRow("credit card") << QByteArray("!Type:CCard\n" + entry) << 1 << QList<int>{};
        QTest::newRow("cash") << QByteArray("!Type:Cash\nD2017-03-01\nT5\n^\n") << 1 << QList<int>{};
        QTest::newRow("investments") << QByteArray("!Type:Invst\n" + entry) << 0 << QList<int>{1};
        // Without "!Type" the file is no QIF: read as a statement, it is none either.
        QTest::newRow("no type") << entry << 0 << QList<int>{0};
        QTest::newRow("bad date") << QByteArray("!Type:Bank\n" + entry + "D31.02.2017\nT1\n^\n") << 0 << QList<int>{9};
        QTest::newRow("bad amount") << QByteArray("!Type:Bank\nD01.03.2017\nT1.234,5x\n^\n" + entry) << 0 << QList<int>{2};
        QTest::newRow("truncated") << QByteArray("!Type:Bank\n" + entry + "D01.03.2017\nT1\n") << 0 << QList<int>{9};
        QTest::newRow("empty") << QByteArray("!Type:Bank\n") << 0 << QList<int>{1};
    }

    void qif()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, count);
        QFETCH(QList<int>, lines);
        const ExchangeRead read = ExchangeBookings::read(content, 7, QStringLiteral("Giro"));
        QCOMPARE(read.bookings.size(), count);
        QCOMPARE(linesOf(read.errors), lines);
        if (count > 0 && content.contains("Miete")) {
            QCOMPARE(read.bookings.first().amount().cents(), qint64(-123456));
            QCOMPARE(read.bookings.first().date(), QDate(2017, 3, 1));
            QCOMPARE(read.bookings.first().memo(), QStringLiteral("März"));
            QCOMPARE(read.bookings.first().number(), 7);
        }
    }

    void statements_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("count");
        const QByteArray entry = ":61:1703010301DR50,00NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20Spende?32UNICEF\r\n";
        QTest::newRow("MT940") << mt940(entry + entry) << 2;
        QTest::newRow("MT940 truncated") << mt940(entry).left(mt940(entry).indexOf(":86:") + 10) << 0;
        QTest::newRow("MT940 another currency") << mt940(entry).replace("EUR", "USD") << 0;
        QTest::newRow("XML of another schema") << QByteArray("<?xml version=\"1.0\"?><Rechnung><Betrag>1</Betrag></Rechnung>")
                                               << 0;
        QTest::newRow("nothing") << QByteArray("hello") << 0;
    }

    void statements()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, count);
        const ExchangeRead read = ExchangeBookings::read(content, 5, QString());
        QCOMPARE(read.bookings.size(), count);
        QCOMPARE(read.errors.isEmpty(), count > 0);
        if (count > 0)
            QCOMPARE(read.bookings.first().amount().cents(), qint64(-5000));
    }

    // What an exchange file's reader cannot read for sure it refuses, and
    // names where: the format is known behind a byte-order mark, any line
    // end ends a line, and nothing is picked from two of a kind, guessed
    // for a missing currency, expanded from a document type or taken
    // beyond the computation's bound.
    void exchangeInputs_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("count");      // bookings read; 0: refused
        QTest::addColumn<QString>("memo");   // of the first booking, or part of the refusal
        const auto utf16 = [](const QByteArray& utf8, bool littleEndian) {
            const QString text = QString::fromUtf8(utf8);
            return QByteArray(littleEndian ? "\xFF\xFE" : "\xFE\xFF")
                   + QTextCodec::codecForName(littleEndian ? "UTF-16LE" : "UTF-16BE")->fromUnicode(text);
        };
        const QByteArray qif = "!Type:Bank\nD01.03.2017\nT-50,00\nPUNICEF\nMSpende\n^\n";
        QTest::newRow("QIF behind a UTF-8 mark") << QByteArray("\xEF\xBB\xBF" + qif) << 1 << "Spende";
        QTest::newRow("QIF behind a UTF-16 LE mark") << utf16(qif, true) << 1 << "Spende";
        QTest::newRow("QIF behind a UTF-16 BE mark") << utf16(qif, false) << 1 << "Spende";
        QTest::newRow("QIF with lone CR") << QByteArray(qif).replace('\n', '\r') << 1 << "Spende";
        QTest::newRow("QIF with a mark on a later line") << QByteArray(qif + "\xEF\xBB\xBF" + qif.mid(11)) << 0
                                                         << "Zeile 7: Die Zeile beginnt mit einer Byte-Order-Mark";
        QTest::newRow("QIF amount twice") << QByteArray(qif).replace("T-50,00\n", "T-50,00\nU-5,00\n") << 0
                                          << "\"U\" steht zweimal";
        QTest::newRow("QIF amount beyond the computation") << QByteArray(qif).replace("-50,00", "10.000.000.000,01") << 0
                                                           << "größer als 10.000.000.000,00 €";
        const auto camt = [](const QByteArray& entry, const QByteArray& prologue = "<?xml version=\"1.0\"?>") {
            return prologue + "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><Stmt>"
                                "<Id>S1</Id><Acct><Id><IBAN>DE03600501011234567890</IBAN></Id><Ccy>EUR</Ccy></Acct>"
                   + entry + "</Stmt></BkToCstmrStmt></Document>";
        };
        const QByteArray ntry = "<Ntry><Amt Ccy=\"EUR\">50.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts><BookgDt><Dt>"
                                "2017-03-01</Dt></BookgDt><NtryDtls><TxDtls><RmtInf><Ustrd>Spende</Ustrd></RmtInf></TxDtls>"
                                "</NtryDtls></Ntry>";
        QTest::newRow("CAMT behind a UTF-8 mark") << QByteArray("\xEF\xBB\xBF" + camt(ntry)) << 1 << "Spende";
        QTest::newRow("CAMT in UTF-16 LE") << utf16(camt(ntry, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), true) << 1
                                           << "Spende";
        QTest::newRow("CAMT in UTF-16 BE") << utf16(camt(ntry), false) << 1 << "Spende";
        QTest::newRow("CAMT Amt twice") << camt(QByteArray(ntry).replace("</Amt>", "</Amt><Amt Ccy=\"EUR\">5.00</Amt>")) << 0
                                        << "Buchung 1 (Zeile 1) übergangen: \"Amt\" steht zweimal";
        QTest::newRow("CAMT CdtDbtInd twice")
            << camt(ntry + QByteArray(ntry).replace("</CdtDbtInd>", "</CdtDbtInd><CdtDbtInd>CRDT</CdtDbtInd>")) << 0
            << "Buchung 2 (Zeile 1) übergangen: \"CdtDbtInd\" steht zweimal";
        QTest::newRow("CAMT without Ccy") << camt(QByteArray(ntry).replace(" Ccy=\"EUR\"", "")) << 0 << "Ccy";
        QTest::newRow("CAMT internal entity")
            << camt(QByteArray(ntry).replace("50.00", "&betrag;"), "<!DOCTYPE Document [<!ENTITY betrag \"50.00\">]>") << 0
            << "Entitäten";
        QTest::newRow("CAMT external entity")
            << camt(QByteArray(ntry).replace("Spende", "&x;"), "<!DOCTYPE Document [<!ENTITY x SYSTEM \"zweck.txt\">]>") << 0
            << "Entitäten";
        QTest::newRow("CAMT amount beyond the computation") << camt(QByteArray(ntry).replace("50.00", "10000000000.01")) << 0
                                                            << "größer als 10.000.000.000,00 €";
        const QByteArray entry = ":61:1703010301DR50,00NDDTNONREF\r\n:86:105?00LASTSCHRIFT?20Spende?32UNICEF\r\n";
        QTest::newRow("MT940 with lone CR") << mt940(entry).replace("\r\n", "\r") << 1 << "Spende";
        QTest::newRow("MT940 with a mark before an entry") << mt940(entry + "\xEF\xBB\xBF" + entry) << 0
                                                           << "Zeile 7: Die Zeile beginnt mit einer Byte-Order-Mark";
        QTest::newRow("MT940 amount beyond the computation")
            << mt940(QByteArray(entry).replace("R50,00", "R123456789012345,00")) << 0 << "größer als 10.000.000.000,00 €";
    }

    void exchangeInputs()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, count);
        QFETCH(QString, memo);
        const ExchangeRead read = ExchangeBookings::read(content, 5, QStringLiteral("Giro"));
        QStringList errors;
        for (const TextLineError& error : read.errors)
            errors << QStringLiteral("Zeile %1: %2").arg(error.line).arg(error.reason);
        QCOMPARE(read.bookings.size(), count);
        if (count > 0) {
            QVERIFY2(read.errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
            QCOMPARE(read.bookings.first().memo(), memo);
            QCOMPARE(read.bookings.first().amount().cents(), qint64(-5000));
        } else {
            QVERIFY2(errors.join(QLatin1Char('\n')).contains(memo), qPrintable(errors.join(QLatin1Char('\n'))));
        }
    }

    // Written, read into a fresh tree (all new), read again (nothing new).
    void xmlRoundTrip()
    {
        QTemporaryDir dir;
        vnImportTree tree(vnImportTree::treeName());
        QCOMPARE(tree.create(QStringLiteral("Bank"), {booking(QDate(2017, 2, 1), -9.99, QStringLiteral("A & <B>")),
                                                      booking(QDate(2017, 2, 2), 100, QStringLiteral("C"))}),
                 2);
        QVERIFY(!tree.isEmpty());
        const QString path = dir.filePath(QStringLiteral("b.xml"));
        QCOMPARE(writeImportFileXML(1367, tree, path), 2);
        vnImportTree fresh(vnImportTree::treeName());
        int state = 0, flag = 1;
        QCOMPARE(readImportFileXML(1344, state, path, 0, flag, fresh), 2);
        QCOMPARE(fresh.bookings().first().name(), QStringLiteral("A & <B>"));
        QCOMPARE(fresh.bookings().first().amount().cents(), qint64(-999));
        QCOMPARE(readImportFileXML(1344, state, path, 0, flag, fresh), -1);
        QCOMPARE(fresh.count(), 2);
        QCOMPARE(writeImportFileXML(1367, vnImportTree(vnImportTree::treeName()), path), 0);
    }

    void xmlBad_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const QByteArray good = "<Buchung datum=\"2017-01-02\" betrag=\"1.00\"/>";
        QTest::newRow("another schema") << QByteArray("<?xml version=\"1.0\"?><DataSet/>") << QStringLiteral("keine Buchungsdatei");
        QTest::newRow("truncated") << QByteArray("<FenuBuchungen><Import quelle=\"x\">" + good + "<Buchung datum=")
                                   << QStringLiteral("bricht ab");
        QTest::newRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE FenuBuchungen [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<FenuBuchungen><Import quelle=\"&x;\">" + good + "</Import></FenuBuchungen>")
            << QStringLiteral("Entitäten");
        QTest::newRow("bad date") << QByteArray("<FenuBuchungen><Import quelle=\"x\">" + good
                                                + "\n<Buchung datum=\"2017-02-31\" betrag=\"1.00\"/></Import></FenuBuchungen>")
                                  << QStringLiteral("Zeile 2: Datum");
        QTest::newRow("another currency")
            << QByteArray("<FenuBuchungen><Import quelle=\"x\"><Buchung datum=\"2017-01-02\" betrag=\"1.00\" waehrung=\"USD\"/>"
                          "</Import></FenuBuchungen>")
            << QStringLiteral("USD");
        QTest::newRow("not XML") << QByteArray("Datum;Betrag") << QStringLiteral("kein XML");
    }

    void xmlBad()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        vnImportTree tree(vnImportTree::treeName());
        int state = 0, flag = 1;
        QStringList errors;
        QCOMPARE(readImportFileXML(1344, state, writeFile(dir, QStringLiteral("x.xml"), content), 0, flag, tree, &errors), 0);
        QVERIFY(tree.isEmpty());
        QVERIFY2(errors.join(QLatin1Char('|')).contains(reason), qPrintable(errors.join(QLatin1Char('|'))));
    }

    // The dialog's model works on a copy: the window's tree stays as it was.
    void treeCopiesAreDeep()
    {
        vnImportTree tree(vnImportTree::treeName());
        tree.create(QStringLiteral("Bank"), {booking(QDate(2017, 2, 1), -9.99, QStringLiteral("A"))});
        vnImportTree copy(tree);
        HbsQifBuchungListe edited = copy.bookings();
        edited.first().setForm(QStringLiteral("So_[M]\\So0001_"));
        copy.takeAssignments(edited);
        QVERIFY(tree.bookings().first().form().isEmpty());
        QCOMPARE(copy.bookings().first().form(), QStringLiteral("So_[M]\\So0001_"));
        copy.remove({edited.first().identity()});
        QVERIFY(copy.isEmpty());
        QVERIFY(!tree.isEmpty());
    }
};

FENU_TEST_MAIN(ImportReadersTest)
#include "tst_importreaders.moc"
