// The developer menu's references of the open case: the help search, the
// calculation and its compare, the pre-filled data and the deletion test's
// reference.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "filesizelimit.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/files/wholefilewriter.h"
#include "base/log/vnlog.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "mainapp/fenutest/formulartest.h"
#include "mainapp/fenutest/helpsearchindextest.h"
#include "mainapp/fenutest/vastreferenceexport.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <limits>

#include <memory>

#include <unistd.h>

#include "wagecase.h"

using namespace KvoPlatformApi;

namespace {

using WageCase::kWage;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class ReferenceExportsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const QString& name) const { return m_dir.filePath(name); }

    std::unique_ptr<FenuTest::RecordingWindow> startDeveloper(const QString& caseName = QStringLiteral("t.tolm2017"))
    {
        ModeFixture::startWith({QStringLiteral("-TEST=DEV")});
        auto window = std::make_unique<FenuTest::RecordingWindow>();
        window->setFName(caseName.isEmpty() ? QString() : file(caseName));
        return window;
    }

private slots:
    void init() { QDir(m_dir.path()).removeRecursively(); QDir().mkpath(m_dir.path()); }
    void cleanup() { ModeFixture::cleanUp(); }

    // Without a case file the help search, the calculation and its compare
    // only say so; outside a developer mode every slot only logs.
    void withoutCaseFileOrMode()
    {
        auto window = startDeveloper(QString());
        KvoServices::ScriptedUserInteraction user;
        for (const char* slot : {"exportReferenzSearchResult", "exportReferenzrechnung", "compareReferenzrechnung",
                                 "exportVaStReferenzData_Delete"})
            QVERIFY(QMetaObject::invokeMethod(window.get(), slot));
        QCOMPARE(user.transcript().size(), 4);
        for (const auto& entry : user.transcript())
            QCOMPARE(entry.text, QStringLiteral("Der angegebene Dateiname ist ungültig."));

        ModeFixture::startWith({});
        FenuTest::RecordingWindow outside;
        outside.setFName(file(QStringLiteral("t.tolm2017")));
        LogCapture log;
        user.clearTranscript();
        for (const char* slot : {"exportReferenzSearchResult", "exportReferenzrechnung", "compareReferenzrechnung",
                                 "exportVaStReferenzData", "exportVaStReferenzData_Delete"})
            QVERIFY(QMetaObject::invokeMethod(&outside, slot));
        QCOMPARE(log.count(QStringLiteral("außerhalb eines Testmodus übergangen")), 5);
        QVERIFY(user.transcript().isEmpty());
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("Referenz"))));
    }

    // The help-search reference is what the regression run's search test
    // reads back without a difference.
    void searchReferenceIsReadBackEqual()
    {
        auto window = startDeveloper();
        KvoServices::ScriptedUserInteraction user;
        window->exportReferenzSearchResult();
        QCOMPARE(user.last().title, QStringLiteral("Fertig"));
        const QString reference = HelpSearchIndexTest::referencePath(file(QStringLiteral("t.tolm2017")));
        const QByteArray bytes = readFile(reference);
        QVERIFY(bytes.startsWith("Searchword::"));
        QVERIFY(bytes.endsWith("[SEARCHWORDEND]\n"));
        LogCapture log;
        QVERIFY(HelpSearchIndexTest(QStringLiteral("HelpSearchIndexTest"), file(QStringLiteral("t.tolm2017"))).run());
        QVERIFY(!log.contains(QStringLiteral("WARNING")));

        // A folder where the file should go: the error, never "Fertig".
        QFile::remove(reference);
        QDir().mkpath(reference);
        user.clearTranscript();
        window->exportReferenzSearchResult();
        QCOMPARE(user.transcript().size(), 1);
        QCOMPARE(user.last().title, QStringLiteral("Referenz-Datei-Fehler"));
    }

    // The income-tax computation: exported, then equal; a raised wage
    // differs; in a mode without a compare nothing is compared and the box
    // says so.
    void calculationExportAndCompare()
    {
        auto window = startDeveloper();
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(30000));
        KvoServices::ScriptedUserInteraction user;
        window->exportReferenzrechnung();
        QVERIFY(user.transcript().isEmpty());
        QVERIFY(QFileInfo::exists(file(QStringLiteral("Referenz/t.tolm2017.compact.xml"))));
        window->compareReferenzrechnung();
        QCOMPARE(user.last().text, QStringLiteral("Referenzdaten und generierte Daten unterscheiden sich nicht."));
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(31000));
        window->compareReferenzrechnung();
        QCOMPARE(user.last().text, QStringLiteral("Referenzdaten und generierte Daten unterscheiden sich."));

        KVO::Project::setCurrentModi(8);
        window->compareReferenzrechnung();
        QVERIFY2(user.last().text.contains(QStringLiteral("nichts verglichen")), qPrintable(user.last().text));
    }

    // A reference that cannot be written says why and leaves no reference
    // file; the compare after it finds the reference missing, not different.
    void calculationThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<int>("error");
        QTest::newRow("a file named Referenz") << QStringLiteral("file") << int(WriteError::NoFolder);
        QTest::newRow("a read-only folder") << QStringLiteral("read-only") << int(WriteError::NotPermitted);
        QTest::newRow("a full disk") << QStringLiteral("full") << int(WriteError::TooLarge);
    }

    void calculationThatCannotBeWritten()
    {
        QFETCH(QString, obstacle);
        QFETCH(int, error);
        if (obstacle == QLatin1String("read-only") && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        auto window = startDeveloper();
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(30000));
        if (obstacle == QLatin1String("file"))
            QVERIFY(writeFile(file(QStringLiteral("Referenz")), "kein Ordner"));
        else if (obstacle == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        KvoServices::ScriptedUserInteraction user;
        {
            std::unique_ptr<FenuTest::FileSizeLimit> full;
            if (obstacle == QLatin1String("full"))
                full = std::make_unique<FenuTest::FileSizeLimit>(0);
            window->exportReferenzrechnung();
        }
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(user.transcript().size(), 1);
        QCOMPARE(user.last().title, QStringLiteral("Fehler"));
        QVERIFY2(user.last().text.contains(QStringLiteral("Die Referenzrechnung wurde nicht exportiert.")),
                 qPrintable(user.last().text));
        QVERIFY(user.last().text.contains(WholeFileWriter::describe(WriteError(error))));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("Referenz/t.tolm2017.compact.xml"))));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("Referenz/t.tolm2017.detail.xml"))));

        window->compareReferenzrechnung();
        QVERIFY2(user.last().text.startsWith(QStringLiteral("Referenz fehlt")), qPrintable(user.last().text));
    }

    // The compact and the detailed tree are one set: when the detailed one
    // cannot be written, the compact one written before it is put back, so
    // that a compare never meets half a new set.
    void calculationIsWrittenAsOneSet()
    {
        auto window = startDeveloper();
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(30000));
        KvoServices::ScriptedUserInteraction user;
        window->exportReferenzrechnung();
        const QString compact = file(QStringLiteral("Referenz/t.tolm2017.compact.xml"));
        const QString detail = file(QStringLiteral("Referenz/t.tolm2017.detail.xml"));
        const QByteArray compactBefore = readFile(compact);
        const QByteArray detailBefore = readFile(detail);
        // Room for a compact tree, not for a detailed one.
        const qint64 limit = compactBefore.size() + 64;
        QVERIFY(detailBefore.size() > limit);

        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(31000));
        {
            FenuTest::FileSizeLimit full(limit);
            window->exportReferenzrechnung();
        }
        QCOMPARE(user.last().title, QStringLiteral("Fehler"));
        QCOMPARE(readFile(compact), compactBefore);
        QCOMPARE(readFile(detail), detailBefore);
    }

    // The pre-filled data: one kind gives three files, two empty; of the
    // folder only this case's three files go; without any data the
    // warning; an old file that cannot be removed stops before writing.
    void prefilledReferences()
    {
        auto window = startDeveloper();
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setValue(kWage, DatenTyp::amount(30000));
        const QString kept[] = {QStringLiteral("Referenz/t.tolm2017.compact.xml"), QStringLiteral("Referenz/t_daten_loeschen.txt"),
                                QStringLiteral("Referenz/other_daten_beleg.txt")};
        QDir().mkpath(file(QStringLiteral("Referenz")));
        for (const QString& name : kept)
            QVERIFY(writeFile(file(name), "keep\n"));
        QVERIFY(writeFile(file(QStringLiteral("Referenz/t_daten_intern.txt")), "old\n"));

        KvoServices::ScriptedUserInteraction user;
        window->exportVaStReferenzData();
        QCOMPARE(user.last().title, QStringLiteral("Achtung"));
        QVERIFY(user.last().text.startsWith(QStringLiteral("Referenz-Dateien nicht erzeugt, da keine VaSt-Daten")));
        QCOMPARE(readFile(file(QStringLiteral("Referenz/t_daten_intern.txt"))), QByteArray());

        QVERIFY(steuer->setValueStatus(kWage, 0x400));
        window->exportVaStReferenzData();
        QCOMPARE(user.last().title, QStringLiteral("Hinweis"));
        QVERIFY2(user.last().text.startsWith(QStringLiteral("Referenz-Dateien erzeugt:")), qPrintable(user.last().text));
        QVERIFY(readFile(file(QStringLiteral("Referenz/t_daten_beleg.txt"))).startsWith("N_[M]\\N0001_\\n1_Bruttoarbeitslohn = "));
        QCOMPARE(readFile(file(QStringLiteral("Referenz/t_daten_benutzer.txt"))), QByteArray());
        QCOMPARE(readFile(file(QStringLiteral("Referenz/t_daten_intern.txt"))), QByteArray());
        for (const QString& name : kept)
            QCOMPARE(readFile(file(name)), QByteArray("keep\n"));

        QFile::remove(file(QStringLiteral("Referenz/t_daten_benutzer.txt")));
        QDir().mkpath(file(QStringLiteral("Referenz/t_daten_benutzer.txt")));
        window->exportVaStReferenzData();
        QCOMPARE(user.last().title, QStringLiteral("Fehler"));
        QVERIFY(user.last().text.startsWith(QStringLiteral("Referenz-Datei nicht entfernt (t_daten_benutzer.txt)")));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("Referenz/t_daten_beleg.txt"))));
        QVERIFY(QFileInfo::exists(file(QStringLiteral("Referenz/t_daten_intern.txt"))));
    }

    // A case without a file: with the receipt folder unset the box asks to
    // save; set, an empty marked case file of the folder's name is made
    // and replaced on the next run; a case file of the user there stays.
    void prefilledWithoutCaseFile()
    {
        auto window = startDeveloper(QString());
        KvoServices::ScriptedUserInteraction user;
        window->exportVaStReferenzData();
        QVERIFY(user.last().text.startsWith(QStringLiteral("Bitte das aktuelle Projekt zunächst")));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("Referenz"))));

        const QString receipts = file(QStringLiteral("belege"));
        QDir().mkpath(receipts);
        vnOptionsGlobal::updateOptionData(DatenTyp(receipts), QStringLiteral("ElsterVaSt_BelegeDir"), QStringLiteral("Printer"));
        const QString made = QDir(receipts).filePath(QStringLiteral("belege.tolm2017"));
        for (int run = 0; run < 2; ++run) {
            window->exportVaStReferenzData();
            QCOMPARE(user.last().title, QStringLiteral("Achtung"));
            QVERIFY(HortelProjectInfo(made).getXmlInfo().value(VaStReferenceExport::emptyCaseMark).toBool());
            QVERIFY(QFileInfo::exists(QDir(receipts).filePath(QStringLiteral("Referenz/belege_daten_beleg.txt"))));
        }
        QVERIFY(window->getFName(0).isEmpty());

        ModeFixture::writeCase(made, 1);
        window->exportVaStReferenzData();
        QCOMPARE(user.last().title, QStringLiteral("Fehler"));
        QVERIFY(user.last().text.startsWith(QStringLiteral("Projekt-Datei nicht entfernt")));
        QVERIFY(!HortelProjectInfo(made).getXmlInfo().contains(VaStReferenceExport::emptyCaseMark));
    }

    // The deletion test's reference: every variable below "Root" with its
    // status; without the folder the open error.
    void deletionReference()
    {
        auto window = startDeveloper();
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(30000));
        KvoServices::ScriptedUserInteraction user;
        window->exportVaStReferenzData_Delete();
        QCOMPARE(user.last().title, QStringLiteral("Fehler"));
        QDir().mkpath(file(QStringLiteral("Referenz")));
        window->exportVaStReferenzData_Delete();
        QCOMPARE(user.last().title, QStringLiteral("Hinweis"));
        QVERIFY(readFile(file(QStringLiteral("Referenz/t_daten_loeschen.txt"))).contains("Root\\N_[M]\\N0001_\\n1_Bruttoarbeitslohn = "));
    }

    // The numbers as ranges ("3-5 7 65535"): a range of millions is one
    // entry, which a list of its numbers, each looked up in the list before,
    // would take hours to build.
    void formNumbers_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("ranges");
        const QString compare = QStringLiteral("FormularCompare");
        QTest::newRow("keyword alone") << QStringList{compare} << "65535";
        QTest::newRow("ranges") << QStringList{compare, "3-5", "7", "4"} << "3-5 7 65535";
        QTest::newRow("backwards") << QStringList{compare, "5-3"} << "65535";
        QTest::newRow("from zero") << QStringList{compare, "0-4"} << "65535";
        QTest::newRow("touching ranges join") << QStringList{"6-9", "3-5", "9-10"} << "3-10";
        QTest::newRow("two million") << QStringList{compare, "1-2000000"} << "1-2000000";
        QTest::newRow("up to the largest number") << QStringList{"7", "1-2147483647"} << "1-2147483647";
    }

    void formNumbers()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, ranges);
        const FormularTest::FormNumbers numbers = FormularTest::formNumbers(words);
        QStringList shown;
        for (const auto& range : numbers.ranges()) {
            shown.append(range.first == range.second ? QString::number(range.first)
                                                     : QStringLiteral("%1-%2").arg(range.first).arg(range.second));
            QVERIFY(numbers.contains(range.first) && numbers.contains(range.second));
            QVERIFY(!numbers.contains(range.first - 1));
            QVERIFY(range.second == std::numeric_limits<int>::max() || !numbers.contains(range.second + 1));
        }
        QCOMPARE(shown.join(QLatin1Char(' ')), ranges);
    }

    // Prepared, then compared: every outcome of a file is its own line;
    // what compares equal (line endings aside) is deleted, a new ELSTER
    // data file is not reported.
    void formPrintCompare()
    {
        auto window = startDeveloper();
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(30000));
        // A second form beside the wage's: four files to change apart.
        ModeFixture::activeCase()->setValue(QStringLiteral("Vor_[M]\\Vor0001_\\vor1_Unfall"), DatenTyp::amount(120));
        const QString reference = file(QStringLiteral("Referenz/t.tolm2017"));
        const QString generated = file(QStringLiteral("Generiert/t.tolm2017"));
        // The first printout computes the tax, which fills further forms: a
        // second one replaces the reference with the whole case.
        FormularTest(*window, QStringLiteral("FormularPrepare")).run();
        FormularTest(*window, QStringLiteral("FormularPrepare")).run();
        QStringList printed = QDir(reference).entryList(QDir::Files, QDir::Name);
        QVERIFY2(printed.size() >= 3, qPrintable(printed.join(' ')));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("t.tolm2017.formtest.lck"))));
        const QStringList elster = QDir(reference).entryList({"*elsterdata.xml"}, QDir::Files);
        QVERIFY(!elster.isEmpty());
        QVERIFY(readFile(QDir(reference).filePath(elster.first())).endsWith("</ElsterData>\n"));
        {
            LogCapture log;
            FormularTest(*window, QStringLiteral("FormularCompare")).run();
            QCOMPARE(log.count(QStringLiteral("ist unverändert !")), printed.size());
            QVERIFY2(!QFileInfo::exists(generated), qPrintable(QDir(generated).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ')));
        }
        const QStringList forms = QDir(reference).entryList({"*.frm", "*.anl"}, QDir::Files, QDir::Name);
        QVERIFY2(forms.size() >= 4, qPrintable(forms.join(' ')));
        const QString crlf = QDir(reference).filePath(forms.at(0));
        QVERIFY(writeFile(crlf, readFile(crlf).replace("\n", "\r\n")));
        const QString sameSize = QDir(reference).filePath(forms.at(1));
        QByteArray bytes = readFile(sameSize);
        bytes[bytes.size() - 2] = bytes.at(bytes.size() - 2) == 'x' ? 'y' : 'x';
        QVERIFY(writeFile(sameSize, bytes));
        const QString longer = QDir(reference).filePath(forms.at(2));
        QVERIFY(writeFile(longer, readFile(longer) + "mehr\n"));
        QVERIFY(writeFile(QDir(reference).filePath(QStringLiteral("9999-1-000.anl")), "alt\n"));
        QVERIFY(QFile::remove(QDir(reference).filePath(elster.first())));
        QVERIFY(QFile::rename(QDir(reference).filePath(forms.last()), QDir(reference).filePath(QStringLiteral("x.txt"))));

        LogCapture log;
        FormularTest(*window, QStringLiteral("FormularCompare")).run();
        const auto line = [](const QString& name, const char* outcome) {
            const QFileInfo file(name);
            return QStringLiteral("FormularCompare: %1 \"%2\" %3")
                .arg(file.suffix() == "anl" ? "Anlage" : "Formular", file.completeBaseName(), QString::fromUtf8(outcome));
        };
        QVERIFY2(log.contains(line(forms.at(0), "ist unverändert !")), qPrintable(log.lines().join('\n')));
        QVERIFY(log.contains(line(forms.at(1), "ist inhaltlich unterschiedlich !")));
        QVERIFY(log.contains(line(forms.at(2), "ist in der Größe unterschiedlich !")));
        QVERIFY(log.contains(line(QStringLiteral("9999-1-000.anl"), "wird nicht mehr erstellt!")));
        QVERIFY(log.contains(line(forms.last(), "wird neuerdings erstellt!")));
        QVERIFY(!log.contains(QStringLiteral("elsterdata\" wird neuerdings")));
        QVERIFY(QFileInfo::exists(QDir(generated).filePath(elster.first())));
        QVERIFY(!QFileInfo::exists(QDir(generated).filePath(forms.at(0))));
    }

    // A range of two million numbers holds "all forms": it prints what the
    // keyword alone prints.
    void formPrintOfAHugeRange()
    {
        auto window = startDeveloper();
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(30000));
        const QString reference = file(QStringLiteral("Referenz/t.tolm2017"));
        FormularTest(*window, QStringLiteral("FormularPrepare")).run();
        FormularTest(*window, QStringLiteral("FormularPrepare")).run();
        const QStringList all = QDir(reference).entryList(QDir::Files, QDir::Name);
        QVERIFY(QDir(reference).removeRecursively());
        FormularTest(*window, QStringLiteral("FormularPrepare.1-2000000")).run();
        QCOMPARE(QDir(reference).entryList(QDir::Files, QDir::Name), all);
    }

    // A lock held elsewhere skips the test; a dropped compare with prepare
    // and the old files kept alone print nowhere and delete nothing.
    void formPrintWithoutTarget()
    {
        auto window = startDeveloper();
        ModeFixture::activeCase()->setValue(kWage, DatenTyp::amount(30000));
        QLockFile held(file(QStringLiteral("t.tolm2017.formtest.lck")));
        QVERIFY(held.tryLock());
        {
            LogCapture log;
            FormularTest(*window, QStringLiteral("FormularPrepare")).run();
            QVERIFY(log.contains(QStringLiteral("FormularTest: Test laeuft bereits in einem anderen Prozess!")));
            QVERIFY(!QFileInfo::exists(file(QStringLiteral("Referenz"))));
        }
        held.unlock();

        const QString old = file(QStringLiteral("Generiert/t.tolm2017/0001-1-000.frm"));
        QDir().mkpath(QFileInfo(old).path());
        QVERIFY(writeFile(old, "alt\n"));
        LogCapture log;
        FormularTest(*window, QStringLiteral("FormularPrepare.FormularCompare")).run();
        QVERIFY(log.contains(QStringLiteral("FormularCompare: Kein Vergleichsverzeichnis")));
        FormularTest(*window, QStringLiteral("FormularCompareElsterDrucknull")).run();
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("Referenz"))));
        QCOMPARE(QDir(QFileInfo(old).path()).entryList(QDir::Files), QStringList{QStringLiteral("0001-1-000.frm")});
    }
};

FENU_TEST_MAIN(ReferenceExportsTest)
#include "tst_referenceexports.moc"
