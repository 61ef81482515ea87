// Assessment notices from files into the case and out as JSON: record files
// and JSON files in either encoding, what is refused, the current notice
// written over a file or not at all, and notices kept with the case file.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "umask.h"
#include "filesizelimit.h"
#include "casefilefixture.h"
#include "recordingwindow.h"

#include "base/files/wholefilewriter.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"
#include "elster/api/steuerbescheid.h"
#include "elster/notices/elsterbds.h"
#include "elster/notices/elsterbdsliste.h"
#include "elster/notices/losst.h"
#include "kvoservices/interaction/scripteduserinteraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextCodec>

#include <memory>

#include <sys/stat.h>

using KvoServices::ScriptedUserInteraction;
using KvoPlatformApi::WholeFileWriter;
using KvoPlatformApi::WriteError;

namespace {

// Fields are separated by "|", with German dates and decimal commas. The umlauts matter, since
// they make a wrong encoding show, and so does the date 15.06.2018, which makes this the older
// notice in olderNoticeImportedLaterIsKept().
const QString kRecord = QStringLiteral(
    "0100000001|T|9198012345678\n"
    "0100000002|D|15.06.2018\n"
    "0100000004|B|-1234,56\n"
    "0200000010|T|Grundstück in Köln\n"
    "ES|Die Aufwendungen für das Arbeitszimmer wurden nicht anerkannt.\n");
// The value of record 0200000010 above. The tests look it up after each way in or out, because its
// ü and ö survive only if the bytes were read in the right encoding.
const QString kPlace = QStringLiteral("Grundstück in Köln");
const QString kImported = QStringLiteral("ELSTER-Bescheiddatensatz wurde erfolgreich importiert.");
const QString kJsonImported = QStringLiteral("Steuerbescheid-JSON wurde erfolgreich importiert.");

// Built from kRecord through the class's own toJson(), so both kinds of file carry the same
// records and one check serves them both.
QByteArray noticeJson()
{
    ElsterAPI::Error error;
    return ElsterAPI::Steuerbescheid(ElsterAPI::SteuerbescheidData::fromString(kRecord, &error),
                                     ElsterAPI::SteuerbescheidInfo(), ElsterAPI::MetaData(), error)
        .toJson();
}

// The notice with a key of its own holding arrays nested so that the
// document reaches the levels given (its object is the first).
QByteArray nestedNoticeJson(int levels)
{
    // Trimming makes the closing brace the last byte, which chop(1) then takes off so that another
    // key can be added; the brace comes back at the end. For 256 levels there are 255 arrays
    // inside the object. levels has to be at least 2, or "x" would have no value.
    QByteArray json = noticeJson().trimmed();
    json.chop(1);
    return json + ", \"x\": " + QByteArray("[").repeated(levels - 1) + QByteArray("]").repeated(levels - 1) + "}";
}

// Can be null while the case has no notices, which noticeCount() allows for. The tests use the
// pointer only after they have found a count above zero.
const ElsterBDSListe_* taxpayerNotices()
{
    return GetSteuerPtr(ProjektIndex::activeIndex())->Losst()->GetElsterBDSListe(0);
}

// Whether the file dialog's first filter lists the file: filters are
// separated by ";;", a filter's patterns (in parentheses after a name, or
// alone) by blanks.
bool firstFilterLists(const QString& filter, const QString& fileName)
{
    // An example: from "A (*.x);;B (*)" this takes "A (*.x)". The last "(" is at 2 and the size is
    // 7, so mid(3, 3) leaves "*.x". Searching from the end lets the name contain parentheses of
    // its own.
    QString patterns = filter.section(QStringLiteral(";;"), 0, 0);
    const int open = patterns.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && patterns.endsWith(QLatin1Char(')')))
        patterns = patterns.mid(open + 1, patterns.size() - open - 2);
    // An empty filter leaves no patterns and matches nothing, so a dialog without a filter fails
    // the check instead of passing it.
    return QDir::match(patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts), fileName);
}

// A missing list and an empty one both count as 0, so a refused import passes whether or not it
// created the list.
int noticeCount()
{
    const ElsterBDSListe_* list = taxpayerNotices();
    return list ? list->count() : 0;
}

} // namespace

// Each test and each data row gets a fresh case and a window of its own from init(), while the
// folder is shared by the whole run and emptied in cleanup(). The dialogs are answered by a
// ScriptedUserInteraction that the test creates itself.
class NoticeFilesTest : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, hence across all rows. exports() counts the files in it
    // and relies on cleanup() having removed those of the row before.
    QTemporaryDir m_dir;
    std::unique_ptr<FenuTest::RecordingWindow> m_window;
    // The codec that was set before the test. It belongs to Qt and is only remembered here, to be
    // put back.
    QTextCodec* m_systemCodec = nullptr;

    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void init()
    {
        CaseFileFixture::startAfresh();
        FenuTest::startWith();
        // Made after the case and the program have been started anew, so the window begins with
        // the empty case.
        m_window = std::make_unique<FenuTest::RecordingWindow>(FenuTest::RecordingWindow::RunsAsTheProgram);
        // Has to be remembered before a test changes it, since the codec for the locale applies to
        // the whole process.
        m_systemCodec = QTextCodec::codecForLocale();
    }

    void cleanup()
    {
        // Runs after a failed check too, so a row with the Hebrew or Latin-1 codec cannot affect
        // the rows after it.
        QTextCodec::setCodecForLocale(m_systemCodec);
        m_window.reset();
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(filePath(name));
    }

    void imports_data()
    {
        QTest::addColumn<bool>("json");
        QTest::addColumn<QByteArray>("systemCodec");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        // Only a part of the text that has to be shown. An empty one fits any text, so those rows
        // check the title and the count alone.
        QTest::addColumn<QString>("message");
        // The number of notices afterwards: 1 for an import and 0 for a refusal, which must leave
        // nothing half stored.
        QTest::addColumn<int>("stored");
        QTest::newRow("record, UTF-8") << false << QByteArray("UTF-8") << kRecord.toUtf8() << "Hinweis" << kImported << 1;
        // UTF-8 bytes that the system's 8-bit encoding cannot read.
        QTest::newRow("record, UTF-8 on a Hebrew system: second attempt")
            << false << QByteArray("ISO-8859-8") << kRecord.toUtf8() << "Hinweis" << kImported << 1;
        QTest::newRow("record, Latin-1 system") << false << QByteArray("ISO-8859-1") << kRecord.toLatin1() << "Hinweis"
                                                << kImported << 1;
        QTest::newRow("record, garbage") << false << QByteArray("UTF-8") << QByteArray("kein Bescheid\n") << "Fehler"
                                         << "Zeile 1" << 0;
        QTest::newRow("record, empty") << false << QByteArray("UTF-8") << QByteArray() << "Fehler" << "" << 0;
        QTest::newRow("JSON, UTF-8") << true << QByteArray("UTF-8") << noticeJson() << "Hinweis" << kJsonImported << 1;
        // In Latin-1 each umlaut is a single byte, which is not valid UTF-8 in these words, so the
        // file can be read only in the system's encoding.
        QTest::newRow("JSON, Latin-1: second attempt") << true << QByteArray("ISO-8859-1")
                                                       << QString::fromUtf8(noticeJson()).toLatin1() << "Hinweis"
                                                       << kJsonImported << 1;
        // Valid JSON, but an array where a notice needs an object.
        QTest::newRow("JSON array") << true << QByteArray("UTF-8") << QByteArray("[1, 2]") << "Fehler" << "" << 0;
        QTest::newRow("JSON without records")
            << true << QByteArray("UTF-8") << QByteArray(R"({"data": {"records": []}})") << "Fehler" << "" << 0;
        // The deepest document accepted. The next row adds one level, so the two together fix the
        // limit at exactly 256.
        QTest::newRow("JSON at the nesting limit") << true << QByteArray("UTF-8") << nestedNoticeJson(256) << "Hinweis"
                                                   << kJsonImported << 1;
        QTest::newRow("JSON a level over it") << true << QByteArray("UTF-8") << nestedNoticeJson(257) << "Fehler"
                                              << "too deeply nested document" << 0;
        // Far beyond the limit, to show that such depth ends in the same message and not in
        // exhausted stack space.
        QTest::newRow("JSON 50,000 levels deep") << true << QByteArray("UTF-8") << nestedNoticeJson(50000) << "Fehler"
                                                 << "too deeply nested document" << 0;
        const int limit = ElsterAPI::Steuerbescheid::kMaxJsonBytes;
        QByteArray atLimit = noticeJson();
        // Blanks after a JSON document are allowed, so the padding brings the file to exactly the
        // limit without changing the notice. The next row adds one more byte and must be refused.
        atLimit += QByteArray(limit - atLimit.size(), ' ');
        QTest::newRow("JSON at the size limit") << true << QByteArray("UTF-8") << atLimit << "Hinweis" << kJsonImported
                                                << 1;
        QTest::newRow("JSON a byte over it") << true << QByteArray("UTF-8") << atLimit + ' ' << "Fehler"
                                             << "Der Inhalt ist größer als 1.048.576 Bytes." << 0;
        // Record files share the limit for JSON. Line feeds fill the text up to one byte more than
        // allowed.
        QTest::newRow("record a byte over it") << false << QByteArray("UTF-8") << kRecord.toUtf8().leftJustified(limit + 1, '\n')
                                               << "Fehler" << "Der Inhalt ist größer als 1.048.576 Bytes." << 0;
    }

    void imports()
    {
        QFETCH(bool, json);
        QFETCH(QByteArray, systemCodec);
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(int, stored);
        // Has to be set before the import, which falls back on the system's encoding or starts
        // with it.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName(systemCodec));
        const QString path = filePath(json ? QStringLiteral("bescheid.json") : QStringLiteral("bescheid.001"));
        CaseFileFixture::writeBytes(path, content);

        ScriptedUserInteraction script;
        // Scripted in advance, because the import asks for the file and shows its result within
        // the one call below.
        script.answerFiles({path});
        if (json)
            m_window->importSteuerbescheidJSONFromFile();
        else
            m_window->importSteuerbescheidFromFile();
        // Two entries: the file dialog and one message. A second attempt at the encoding must not
        // bring up a message of its own.
        QCOMPARE(script.transcript().size(), 2);
        // The dialog has to offer the file without the user changing the filter first.
        QVERIFY2(firstFilterLists(script.transcript().first().filter, QFileInfo(path).fileName()),
                 qPrintable(script.transcript().first().filter));
        QCOMPARE(script.last().title, title);
        QVERIFY2(script.last().text.contains(message), qPrintable(script.last().text));
        // A refused file is named.
        if (!stored && !message.isEmpty())
            QVERIFY2(script.last().text.contains(QFileInfo(path).fileName()), qPrintable(script.last().text));
        QCOMPARE(noticeCount(), stored);
        if (stored) {
            const ElsterAPI::SteuerbescheidData& data = taxpayerNotices()->GetAktuellerBescheid()->getSteuerbescheid().getData();
            // The success message alone would not show a wrong encoding; the text with its umlauts
            // does.
            QCOMPARE(data.getRecord(QStringLiteral("0200000010")).getValue().toString(), kPlace);
        }
    }

    void missingAndUnreadableFiles()
    {
        ScriptedUserInteraction script;
        // A name in the folder that is never created, so the import meets a path the dialog
        // returned but the disk does not have.
        const QString missing = filePath(QStringLiteral("fehlt.001"));
        script.answerFiles({missing});
        m_window->importSteuerbescheidFromFile();
        QCOMPARE(script.last().text, QStringLiteral("Datei ist nicht vorhanden. [Datei:%1]").arg(missing));
        QCOMPARE(noticeCount(), 0);
    }

    void twoImportsGiveTwoNotices()
    {
        const QString path = filePath(QStringLiteral("bescheid.001"));
        CaseFileFixture::writeBytes(path, kRecord.toUtf8());
        ScriptedUserInteraction script;
        // Answers are used up in order: the first import takes a file and then a message, so
        // answerNothing() stands for that message and the second path reaches the second file
        // dialog.
        script.answerFiles({path}).answerNothing().answerFiles({path});
        m_window->importSteuerbescheidFromFile();
        m_window->importSteuerbescheidFromFile();
        // The same file twice gives two notices; equal ones are not merged.
        QCOMPARE(noticeCount(), 2);
        QVERIFY(GetSteuerPtr(ProjektIndex::activeIndex())->SichernNoetig() != 0);

        // Kept with the case file.
        const QString caseFile = filePath(QStringLiteral("fall.tolm2017"));
        QCOMPARE(vn_sichernDB(caseFile, ProjektIndex::activeIndex()), 0);
        // Empties the case, and the count of 0 confirms it, so the two notices found after loading
        // can only come from the file.
        vn_neuesProjekt(ProjektIndex::activeIndex());
        QCOMPARE(noticeCount(), 0);
        QCOMPARE(vn_ladenDB(caseFile, ProjektIndex::activeIndex(), 0, nullptr, 0), 0);
        QCOMPARE(noticeCount(), 2);
        // Looks at the second of the two, to show that its content was kept as well and not just
        // its place in the list.
        QCOMPARE(taxpayerNotices()->getBescheid(1)->getSteuerbescheid().getData().getRecord(QStringLiteral("0200000010")).getValue().toString(),
                 kPlace);
    }

    // An older notice imported after a newer one is kept, and the import
    // says that the newer one stays the notice.
    void olderNoticeImportedLaterIsKept()
    {
        const QString newer = filePath(QStringLiteral("neu.001"));
        const QString older = filePath(QStringLiteral("alt.001"));
        // Dated 01.12.2026 against 15.06.2018 in kRecord. The newer one is imported first, so the
        // order of import and the order of dates disagree.
        CaseFileFixture::writeBytes(newer, QStringLiteral("0100000002|D|01.12.2026\n0100000004|B|-300,00\n").toUtf8());
        CaseFileFixture::writeBytes(older, kRecord.toUtf8());
        ScriptedUserInteraction script;
        script.answerFiles({newer}).answerNothing().answerFiles({older});
        m_window->importSteuerbescheidFromFile();
        m_window->importSteuerbescheidFromFile();
        QCOMPARE(noticeCount(), 2);
        // The current notice is the one with the latest date, not the one imported last.
        QCOMPARE(taxpayerNotices()->GetAktuellerBescheid()->getBescheiddatum(), QDate(2026, 12, 1));
        // The import still reports success; the remark about the newer notice is added to the same
        // message.
        QCOMPARE(script.last().text, kImported + QStringLiteral(" Er ist älter als der Bescheid vom 01.12.2026, der für "
                                                                "die Bescheidprüfung maßgeblich bleibt."));
    }

    void exports_data()
    {
        QTest::addColumn<bool>("withNotice");
        QTest::addColumn<QString>("target"); // "new", "existing", "missing folder"
        QTest::addColumn<QString>("message");
        QTest::newRow("no notice") << false << "new" << "Kein Steuerbescheid verfügbar.";
        QTest::newRow("new file") << true << "new" << "Steuerbescheid-JSON wurde erfolgreich exportiert.";
        QTest::newRow("over a file") << true << "existing" << "Steuerbescheid-JSON wurde erfolgreich exportiert.";
        // The only message with a %1, which exports() fills with the path.
        QTest::newRow("folder missing") << true << "missing folder"
                                        << "Datei konnte leider nicht zum Schreiben geöffnet werden. [Datei:%1]<br>"
                                           "Der Ordner existiert nicht oder ist kein Ordner.";
    }

    void exports()
    {
        QFETCH(bool, withNotice);
        QFETCH(QString, target);
        QFETCH(QString, message);
        // The notice is put into the list directly, so a fault in the import cannot make this test
        // fail.
        if (withNotice) {
            GetSteuerPtr(ProjektIndex::activeIndex())
                ->Losst()
                ->createElsterBDSListe(0)
                ->append(new ElsterBDS(ElsterAPI::Steuerbescheid::fromJson(noticeJson(), nullptr)));
        }
        const QString path = target == QLatin1String("missing folder") ? filePath(QStringLiteral("fehlt/bescheid.json"))
                                                                       : filePath(QStringLiteral("bescheid.json"));
        if (target == QLatin1String("existing"))
            CaseFileFixture::writeBytes(path, "alter Inhalt, länger als gedacht");
        ScriptedUserInteraction script;
        script.answerFiles({path});
        m_window->exportSteuerbescheidJSONFromFile();
        // For the messages without a placeholder arg() returns the text unchanged, so one
        // comparison serves all rows.
        QCOMPARE(script.last().text, message.arg(path));
        const bool written = withNotice && target != QLatin1String("missing folder");
        QCOMPARE(QFile::exists(path), written);
        if (written) {
            QJsonParseError error;
            // Anything left of the old content behind the new JSON would be a parse error, so
            // reading the file back also shows that it was replaced as a whole.
            const ElsterAPI::Steuerbescheid read = ElsterAPI::Steuerbescheid::fromJson(CaseFileFixture::contentsOf(path), &error);
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(read.getData().getRecord(QStringLiteral("0200000010")).getValue().toString(), kPlace);
        }
        // Exactly the target or nothing: a helper file left beside it would raise the count.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), written ? 1 : 0);
    }

    // A full disk: the export says it did not write, the file there keeps
    // its bytes and nothing else is left; on room again, under an open
    // umask, the file is the user's alone.
    void exportsOnAFullDisk_data()
    {
        QTest::addColumn<bool>("notice");
        QTest::newRow("notice") << true;
        QTest::newRow("return") << false;
    }

    void exportsOnAFullDisk()
    {
        QFETCH(bool, notice);
        // The notice and the wage are set in both rows, so either export has something to write.
        // Without the wage the return would be empty, and its export would stop before asking for
        // a file.
        GetSteuerPtr(ProjektIndex::activeIndex())
            ->Losst()
            ->createElsterBDSListe(0)
            ->append(new ElsterBDS(ElsterAPI::Steuerbescheid::fromJson(noticeJson(), nullptr)));
        GetSteuerPtr(ProjektIndex::activeIndex())
            ->setValue(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(39550));
        const QString path = filePath(QStringLiteral("export.json"));
        CaseFileFixture::writeBytes(path, "alter Inhalt");
        // Scripts the path anew with each call, since an answer serves one dialog only and the
        // export runs twice.
        const auto exportTo = [&](ScriptedUserInteraction& script) {
            script.answerFiles({path});
            if (notice)
                m_window->exportSteuerbescheidJSONFromFile();
            else
                m_window->exportElsterDataToJSON();
        };
        ScriptedUserInteraction script;
        {
            // A size limit of 0 stands in for the full disk: no file can take a single byte. It
            // ends with this block, which gives the second export room again.
            FenuTest::FileSizeLimit full(0);
            // Had the limit not taken hold, the export would succeed and the checks below would
            // say nothing about a full disk.
            QVERIFY(full.isSet());
            exportTo(script);
        }
        // The box says why: the medium's reason.
        QCOMPARE(script.last().text, QStringLiteral("Datei wurde leider nicht erzeugt. [Datei:%1]<br>%2")
                                         .arg(path, WholeFileWriter::describe(WriteError::TooLarge)));
        QCOMPARE(CaseFileFixture::contentsOf(path), QByteArray("alter Inhalt"));
        // Hidden files are listed too, so a temporary file with a leading dot would be found.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.json")});

        {
            // A mask of 0 takes no permission away, so if the file ends up private, the writing
            // itself has made it so and not the environment.
            const FenuTest::Umask open(0);
            exportTo(script);
        }
        QCOMPARE(script.last().title, QStringLiteral("Hinweis"));
        QVERIFY(FenuTest::isPrivateFile(path));
    }

    // "ELSTER-Daten als JSON exportieren": the return as the local tax
    // office gets it, without a filing's ticket; an empty return writes
    // nothing and asks for no file.
    void returnAsJson()
    {
        ScriptedUserInteraction script;
        m_window->exportElsterDataToJSON();
        // One entry only, the message: the file dialog must not come up when there is nothing to
        // write.
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(script.last().text.contains(QStringLiteral("nichts zu exportieren")));

        GetSteuerPtr(ProjektIndex::activeIndex())
            ->setValue(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(39550));
        const QString path = filePath(QStringLiteral("erklaerung.json"));
        script.answerFiles({path});
        m_window->exportElsterDataToJSON();
        QCOMPARE(script.last().text, QStringLiteral("Die ELSTER-Daten der Erklärung wurden gespeichert."));
        // Bytes that do not parse give an empty object, on which the first comparison below
        // already fails.
        const QJsonObject json = QJsonDocument::fromJson(CaseFileFixture::contentsOf(path)).object();
        QCOMPARE(json.value(QStringLiteral("format")).toString(), QStringLiteral("fenu-abgabe"));
        const QJsonObject submission = json.value(QStringLiteral("submission")).toObject();
        QCOMPARE(submission.value(QStringLiteral("year")).toInt(), 2017);
        // The amount is a string in the JSON, not a number, and QJsonValue compares the type as
        // well.
        QCOMPARE(submission.value(QStringLiteral("values")).toObject().value(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn")),
                 QJsonValue(QStringLiteral("39550")));
        // contains() looks at the outermost object only, beside "format" and "submission".
        QVERIFY(!json.contains(QStringLiteral("transferTicket")) && !json.contains(QStringLiteral("digest")));
        const QJsonArray forms = submission.value(QStringLiteral("forms")).toArray();
        // The wage value alone has to bring its form into the list; where it stands among the
        // others does not matter.
        QVERIFY(std::any_of(forms.begin(), forms.end(), [](const QJsonValue& form) {
            return form.toObject().value(QStringLiteral("title")).toString() == QStringLiteral("Lohnsteuerbescheinigung");
        }));
    }
};

FENU_TEST_MAIN(NoticeFilesTest)
#include "tst_noticefiles.moc"
