/*
 * Tests how tax assessment notices are read from the bar-separated record text and from JSON, how
 * they are kept in a case, and which notice of a list counts as the current one. Parsing yields
 * the data and an Error; together with source information and metadata they make up a notice,
 * which is wrapped and appended to one of the case's lists. The storage tests save the case to a
 * file in a temporary directory, load it again and compare. All of them work on the default
 * project, so each starts with a new one, and a case pointer is fetched again after every load.
 */
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "elster/notices/losst.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextCodec>

using namespace ElsterAPI;

namespace {

// Mixes what the reader has to accept: a # line, a blank line, one CRLF ending among LF endings, a
// bar inside a text value, and ES and EA lines that carry text without a number. Several tests
// compare against these exact values, so a change here has to be followed there.
const QString kRecord = QStringLiteral(
    "# Bescheid\n"
    "0100000001|T|9198012345678\r\n"
    "0100000002|D|15.06.2018\n"
    "0100000003|Z|20.06.2018 10:30:00\n"
    "0100000004|B|-1234,56\n"
    "0680000853|G|4\n"
    "0200000010|T|Grundstück in Köln|Ost\n"
    "\n"
    "ES|Die Aufwendungen für das Arbeitszimmer wurden nicht anerkannt.\n"
    "EA|Bitte beachten Sie die Erläuterungen.\n");

// A parse error does not fail here but travels inside the notice. The source time is fixed rather
// than taken from the clock, so two calls with the same arguments give equal notices; the reload
// test relies on that.
Steuerbescheid noticeOf(const QString& record, const QString& source = QStringLiteral("Datei"))
{
    Error error;
    const SteuerbescheidData data = SteuerbescheidData::fromString(record, &error);
    return Steuerbescheid(data, SteuerbescheidInfo(source, QDateTime(QDate(2018, 6, 21), QTime(9, 0))), MetaData(),
                          error);
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one of the same name ending in
// _data, once per row. Q_OBJECT in a .cpp file is why the moc output is included at the end.
class TestNotices : public QObject
{
    Q_OBJECT

private slots:
    void recordFormatIsRead()
    {
        Error error;
        const SteuerbescheidData data = SteuerbescheidData::fromString(kRecord, &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(data.getSteuerNr(), QStringLiteral("9198012345678"));
        QCOMPARE(data.getBescheiddatum(), QDate(2018, 6, 15));
        QCOMPARE(data.getUebermittlungsZeitpunkt(), QDateTime(QDate(2018, 6, 20), QTime(10, 30)));
        bool ok = false;
        // The decimal comma is read exactly into whole cents: -1234,56 becomes -123456.
        QCOMPARE(data.getFestsetzungsbetrag(&ok).cents(), qint64(-123456));
        QVERIFY(ok);
        // Typed values, as scripts and reports read them.
        QCOMPARE(data.getRecord(QStringLiteral("0680000853")).getValue().type(), QVariant::LongLong);
        // One value has two text forms: the plain one with a decimal point and no grouping, the
        // decorated one with German separators and the euro sign.
        QCOMPARE(data.getRecord(QStringLiteral("0100000004")).toString(), QStringLiteral("-1234.56"));
        QCOMPARE(data.getRecord(QStringLiteral("0100000004")).toDecoratedString(), QStringLiteral("-1.234,56 €"));
        // Only the first two bars of a line separate fields; a later one belongs to the value.
        QCOMPARE(data.getRecord(QStringLiteral("0200000010")).toString(), QStringLiteral("Grundstück in Köln|Ost"));
        // A number that the record lacks gives an empty entry.
        QVERIFY(data.getRecord(QStringLiteral("0999999999")).isEmpty());
        QCOMPARE(data.getErlaeuterungenList(),
                 QStringList({QStringLiteral("Die Aufwendungen für das Arbeitszimmer wurden nicht anerkannt."),
                              QStringLiteral("Bitte beachten Sie die Erläuterungen.")}));
        // What the tool writes reads back the same.
        QCOMPARE(SteuerbescheidData::fromString(data.toString(), &error), data);
    }

    void badRecordsAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString line = QStringLiteral("Zeile 2 des ELSTER-Bescheiddatensatzes ist fehlerhaft.");
        QTest::newRow("garbage") << QStringLiteral("0100000002|D|15.06.2018\n%PDF-1.4 binär") << int(Error::RecordLineMalformed) << line;
        // The number has nine digits here instead of ten.
        QTest::newRow("short number") << QStringLiteral("0100000002|D|15.06.2018\n010000001|G|1") << int(Error::RecordLineMalformed) << line;
        QTest::newRow("unknown type") << QStringLiteral("0100000002|D|15.06.2018\n0100000009|X|1") << int(Error::RecordLineMalformed) << line;
        // Grouping points are refused: 12.345,67 fails although -1234,56 in kRecord is read.
        QTest::newRow("value not of its type") << QStringLiteral("0100000002|D|15.06.2018\n0100000004|B|12.345,67") << int(Error::RecordLineMalformed) << line;
        QTest::newRow("impossible date") << QStringLiteral("0100000002|D|15.06.2018\n0100000003|D|31.02.2018") << int(Error::RecordLineMalformed) << line;
        // A repeated number is an error of its own, even with a well-formed value; neither date
        // wins.
        QTest::newRow("number twice") << QStringLiteral("0100000002|D|15.06.2018\n0100000002|D|16.06.2018") << int(Error::RecordDuplicateNumber)
                                      << QStringLiteral("Zeile 2 des ELSTER-Bescheiddatensatzes wiederholt eine Kennzahl.");
        // The escape takes exactly four hex digits, so the e after it is a letter of the text. The
        // line is otherwise well formed, and the message names the encoding instead of a line.
        QTest::newRow("replacement character") << QStringLiteral("0100000002|D|15.06.2018\n0200000010|T|Gro\uFFFDe Stra\uFFFDe")
                                               << int(Error::RecordUnreadableCharacters)
                                               << QStringLiteral("Der ELSTER-Bescheiddatensatz enthält Zeichen, die nicht gelesen werden konnten. Bitte prüfen Sie die Zeichenkodierung der Datei.");
        // ES and EA lines do not count as values, so this ends like the empty text below.
        QTest::newRow("explanations only") << QStringLiteral("ES|Text\nEA|Text") << int(Error::RecordWithoutValues)
                                           << QStringLiteral("Der ELSTER-Bescheiddatensatz enthält keine Werte.");
        QTest::newRow("empty") << QString() << int(Error::RecordWithoutValues) << QStringLiteral("Der ELSTER-Bescheiddatensatz enthält keine Werte.");
    }

    void badRecordsAreRefused()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(QString, message);
        Error error;
        QVERIFY(SteuerbescheidData::fromString(text, &error).isEmpty());
        QCOMPARE(error.getCode(), code);
        QCOMPARE(ErrorHelper::getInfo(error).getText(), message);
    }

    // A UTF-8 file read with an 8-bit default encoding fails, so that the
    // second reading as UTF-8 takes place.
    void utf8FileFailsInAnEightBitEncoding()
    {
        const QByteArray utf8 = kRecord.toUtf8();
        Error error;
        // The UTF-8 form of ü and ö starts with byte C3, which ISO-8859-3 leaves unassigned, so
        // decoding yields replacement characters. ISO-8859-1 would not do for this test, as it
        // assigns every byte.
        SteuerbescheidData::fromString(QTextCodec::codecForName("ISO-8859-3")->toUnicode(utf8), &error);
        QCOMPARE(error.getCode(), int(Error::RecordUnreadableCharacters));
        QVERIFY(SteuerbescheidData::fromString(QString::fromUtf8(utf8), &error).getRecord(QStringLiteral("0200000010")).toString().contains(QStringLiteral("Köln")));
        // The same Error object held the failure of the first reading, so a successful reading has
        // to clear it.
        QVERIFY(error.isEmpty());
    }

    void jsonRoundTrip()
    {
        Steuerbescheid notice = noticeOf(kRecord);
        // Adds metadata and an error, both of which noticeOf leaves empty for this record, so that
        // the round trip covers a notice with all its parts filled.
        notice = Steuerbescheid(notice.getData(), notice.getInfo(),
                                MetaData({{QStringLiteral("datei"), QStringLiteral("bescheid.001")}}),
                                Error(7, QStringLiteral("Hinweis des Finanzamts")));
        const QByteArray json = notice.toJson();
        QVERIFY(json.contains("\n    \"data\""));  // indented
        QJsonParseError error;
        QCOMPARE(Steuerbescheid::fromJson(json, &error), notice);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(Steuerbescheid::fromJson(QString::fromUtf8(json), &error), notice);
    }

    void jsonThatIsNoNoticeIsAParseError_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("error");
        QTest::newRow("array") << QByteArray("[{\"data\": {}}]") << int(QJsonParseError::MissingObject);
        QTest::newRow("other object") << QByteArray("{\"format\": \"fenu-beleg\", \"data\": {}}") << int(QJsonParseError::MissingObject);
        // Valid JSON of the right shape still fails when it holds no values, as with the record
        // text.
        QTest::newRow("no records") << QByteArray("{\"data\": {\"records\": []}}") << int(QJsonParseError::IllegalValue);
        QTest::newRow("bad record") << QByteArray("{\"data\": {\"records\": [{\"number\": \"0100000002\", \"type\": \"D\", \"value\": \"morgen\"}]}}")
                                    << int(QJsonParseError::IllegalValue);
        QTest::newRow("not JSON") << QByteArray("0100000002|D|15.06.2018") << int(QJsonParseError::IllegalValue);
        // Byte F6 is ö in Latin-1 but not valid UTF-8 before the letter l.
        QTest::newRow("latin-1 bytes") << QByteArray("{\"data\": {\"records\": [{\"number\": \"0200000010\", \"type\": \"T\", \"value\": \"K\xf6ln\"}]}}")
                                       << int(QJsonParseError::IllegalUTF8String);
        // 1048577 blanks, one byte over 1 MiB. The size has to be reported, not the syntax error
        // that blanks alone would give.
        QTest::newRow("too large") << QByteArray((1 << 20) + 1, ' ') << int(QJsonParseError::DocumentTooLarge);
    }

    void jsonThatIsNoNoticeIsAParseError()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, error);
        QJsonParseError parsed;
        QVERIFY(Steuerbescheid::fromJson(json, &parsed).isEmpty());
        QCOMPARE(int(parsed.error), error);
    }

    void noticesSurviveSaveAndReload()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fall.tolm2017"));
        Steuer* steuer = vn_neuesProjekt(ProjektIndex::defaultIndex());
        QVERIFY(!steuer->existBescheid(1));
        ElsterBDSListe_* taxpayer = steuer->Losst()->GetDB(QStringLiteral("Losst_[M]\\ElsterBDSListe_[0]"), true);
        QVERIFY(taxpayer);
        QCOMPARE(steuer->Losst()->GetDB(QStringLiteral("Losst_[M]\\Bds003_[0]"), true), nullptr);
        // Clears the flag after the list has been fetched, so that the check below sees only the
        // effect of append.
        steuer->ClearSichernNoetig();
        QVERIFY(taxpayer->append(new ElsterBDS(noticeOf(kRecord))));
        QVERIFY(steuer->SichernNoetig());
        QVERIFY(taxpayer->append(new ElsterBDS(noticeOf(QStringLiteral("0100000002|D|01.09.2018\n")))));
        QVERIFY(steuer->Losst()->createElsterBDSListe(1)->append(new ElsterBDS(noticeOf(kRecord, QStringLiteral("Finanzamt")))));
        QCOMPARE(taxpayer->GetAktuellerBescheid()->getBescheiddatum(), QDate(2018, 9, 1));
        QCOMPARE(vn_sichernDB(path, ProjektIndex::defaultIndex()), 0);

        QCOMPARE(vn_ladenDB(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        steuer = GetSteuerPtr(ProjektIndex::defaultIndex());
        QVERIFY(steuer->existBescheid(1) && steuer->existBescheid(2) && steuer->existBescheid(3));
        const ElsterBDSListe_* read = steuer->Losst()->GetElsterBDSListe(0);
        QCOMPARE(read->count(), 2);
        // Positions count from zero: the notice of 1 September was appended second and is later
        // than 15 June.
        QCOMPARE(read->GetAktuellerBescheidNr(), 1);
        QCOMPARE(read->getBescheid(0)->getSteuerbescheid(), noticeOf(kRecord));
        QCOMPARE(read->GetAktuellerBescheid()->getBescheiddatum(), QDate(2018, 9, 1));
        QCOMPARE(steuer->Losst()->GetElsterBDSListe(1)->GetAktuellerBescheid()->getSteuerbescheid().getInfo().getSource(),
                 QStringLiteral("Finanzamt"));
        // Neither loading nor the reads above may mark the case as changed.
        QVERIFY(!steuer->SichernNoetig());

        // A change of a kept notice is saved too.
        steuer->Losst()->GetElsterBDSListe(0)->getBescheid(0)->setBescheiddatum(QDate(2018, 6, 12));
        QVERIFY(steuer->SichernNoetig());
        QCOMPARE(vn_sichernDB(path, ProjektIndex::defaultIndex()), 0);
        QCOMPARE(vn_ladenDB(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        QCOMPARE(GetSteuerPtr(ProjektIndex::defaultIndex())->Losst()->GetElsterBDSListe(0)->getBescheid(0)->getBescheiddatum(),
                 QDate(2018, 6, 12));
    }

    // The current notice is the one of the latest notice date: an older
    // notice that comes later is kept beside it.
    void latestNoticeDateIsCurrent()
    {
        Steuer* steuer = vn_neuesProjekt(ProjektIndex::defaultIndex());
        ElsterBDSListe_* list = steuer->Losst()->createElsterBDSListe(0);
        QCOMPARE(list->GetAktuellerBescheidNr(), -1);
        // Positions 0 and 2 share the latest date, with an older one between them.
        for (const char* date : {"01.09.2018", "15.06.2018", "01.09.2018"})
            QVERIFY(list->append(new ElsterBDS(noticeOf(QStringLiteral("0100000002|D|%1\n").arg(QLatin1String(date))))));
        QCOMPARE(list->count(), 3);
        // Of equal dates, the one that came last.
        QCOMPARE(list->GetAktuellerBescheidNr(), 2);
        // Moving position 2 back to May leaves position 0 with the latest date, so the choice
        // follows the present dates and is not fixed on append.
        list->getBescheid(2)->setBescheiddatum(QDate(2018, 5, 1));
        QCOMPARE(list->GetAktuellerBescheidNr(), 0);
    }

    // A row that does not read as a notice is neither lost nor shown.
    void unreadableRowStaysInTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fall.tolm2017"));
        vn_neuesProjekt(ProjektIndex::defaultIndex())->Losst()->createElsterBDSListe(0)->append(new ElsterBDS(noticeOf(kRecord)));
        QCOMPARE(vn_sichernDB(path, ProjektIndex::defaultIndex()), 0);
        {
            // The named connection leaves the default one alone. The inner block destroys the
            // handle before removeDatabase, which Qt requires to be called with no handle still
            // open on the connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            // The content is valid JSON but an array, which fromJson refuses.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral(
                "INSERT INTO notices VALUES (99, 1, 1, '2018-01-01T00:00:00', CAST('[1, 2]' AS BLOB))")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));

        QCOMPARE(vn_ladenDB(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        Steuer* steuer = GetSteuerPtr(ProjektIndex::defaultIndex());
        // Loading succeeds despite the bad row, and the list holds just the readable notice.
        QCOMPARE(steuer->Losst()->GetElsterBDSListe(0)->count(), 1);
        // Changes the case before saving, so the bad row has to outlast a save that also writes a
        // new notice.
        steuer->Losst()->GetElsterBDSListe(0)->append(new ElsterBDS(noticeOf(kRecord)));
        QCOMPARE(vn_sichernDB(path, ProjektIndex::defaultIndex()), 0);
        QCOMPARE(vn_ladenDB(path, ProjektIndex::defaultIndex(), 0, nullptr, 0), 0);
        steuer = GetSteuerPtr(ProjektIndex::defaultIndex());
        CaseRecordTables tables;
        QVERIFY(steuer->collectRecordTables(&tables));
        // Two readable notices plus the kept row make three, while the list below counts two.
        QCOMPARE(tables.rows(CaseRecordTables::kNotices).size(), 3);
        QCOMPARE(steuer->Losst()->GetElsterBDSListe(0)->count(), 2);
    }
};

FENU_TEST_MAIN(TestNotices)
#include "tst_notices.moc"
