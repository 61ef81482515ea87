// The reference compares of the regression run: verify markers in the
// sub-mode, the dumps of the open case and their files, the compare of the
// values a takeover carries, the data-deletion test.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/case/casestore.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/params/hortelparameter.h"
#include "gui/navigation/vnnavitree.h"
#include "mainapp/fenutest/casedumps.h"
#include "mainapp/fenutest/datadeletiontest.h"
#include "mainapp/fenutest/devdumps.h"
#include "mainapp/fenutest/referencevariablecompare.h"
#include "mainapp/fenutest/verifymarkers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>

#include "wagecase.h"

using KvoPlatformApi::LogCapture;

namespace {

using WageCase::kWage;
using WageCase::kWageTax;
const QString kIdNr = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The level word of the first line with the text; empty when none.
QString levelOf(const LogCapture& log, const QString& text)
{
    for (const QString& line : log.lines())
        if (line.contains(text))
            return line.section(QLatin1Char(' '), 1, 1);
    return QString();
}

QString dump(const QString& kind)
{
    QString text;
    QTextStream stream(&text);
    exportDump(stream, kind);
    stream.flush();
    return text;
}

} // namespace

class ReferenceComparesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void init() { QDir(m_dir.path()).removeRecursively(); QDir().mkpath(m_dir.path()); }
    void cleanup() { ModeFixture::cleanUp(); }

    void extractMarkers()
    {
        QCOMPARE(extractVerifyMarkers(QStringLiteral("Calculation.verify=1 > 0;.VERIFY=2 > 0;.Verify=3;.verify=a;b;")),
                 QStringList({QStringLiteral("1 > 0"), QStringLiteral("a;b")}));
        QCOMPARE(extractVerifyMarkers(QStringLiteral("Calculation.Compare.verify=1 as warning 7;")),
                 QStringList({QStringLiteral("1 as warning 7")}));
        QVERIFY(extractVerifyMarkers(QStringLiteral("Calculation.verify=1")).isEmpty());
    }

    void markers_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("line");
        QTest::newRow("warning with code") << "2 > 1 as warning 7" << "WARNING" << "TRUE <- 2 > 1 [Code 7]";
        QTest::newRow("no as") << "2 > 1" << "ERROR" << "TRUE <- 2 > 1 [Code 0]";
        QTest::newRow("blank after as") << "2 > 1 as  warning 7" << "FATAL" << "TRUE <- 2 > 1 [Code 0]";
        QTest::newRow("info, &gt;") << "2 &gt; 1 as info 3" << "INFO" << "TRUE <- 2 > 1 [Code 3]";
        QTest::newRow("error, __GT__") << "2 __GT__ 1 as error x" << "ERROR" << "TRUE <- 2 > 1 [Code 0]";
        QTest::newRow("other level") << "2 > 1 as fatal 5" << "FATAL" << "TRUE <- 2 > 1 [Code 5]";
        QTest::newRow("false") << "1 > 2 as warning 7" << "INFO" << "FALSE <- 1 > 2 [Code 7]";
        QTest::newRow("as inside a text") << "'Basis' == 'Basis'" << "ERROR" << "TRUE <- 'Basis' == 'Basis' [Code 0]";
    }

    void markers()
    {
        QFETCH(QString, marker);
        QFETCH(QString, level);
        QFETCH(QString, line);
        ModeFixture::startWith();
        LogCapture log;
        compareWithVerifyRegex(QStringLiteral("Calculation.Compare.verify=") + marker + QLatin1Char(';'));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(levelOf(log, line) == level, qPrintable(log.lines().join('\n')));
    }

    // The regression chain runs the markers only with the sub-test.
    void markersInTheChain()
    {
        const QString caseFile = file(QStringLiteral("a.tolm2017"));
        ModeFixture::writeCase(caseFile, PROGRAM_MODE::EST);
        for (const bool subTest : {true, false}) {
            QStringList arguments{QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"),
                                  QStringLiteral("-testsubmode=X.verify=1 > 0 as warning 7;"), caseFile};
            if (subTest)
                arguments.prepend(QStringLiteral("-subtest=verify"));
            ModeFixture::startWith(arguments);
            FenuTest::RecordingWindow window(FenuTest::RecordingWindow::RunsAsTheProgram);
            LogCapture log;
            QStringList cases;
            window.runRegressionTests(cases, &window, nullptr, HortelParameter::getInstanz());
            QCOMPARE(levelOf(log, QStringLiteral("TRUE <- 1 > 0 [Code 7]")), subTest ? QStringLiteral("WARNING") : QString());
        }
    }

    // Kinds by their beginning, in any case; "db" writes only for
    // "_useddlg", otherwise the assertion.
    void dumpKinds()
    {
        ModeFixture::startWith();
        FenuTest::RecordingWindow window;
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setValue(kWage, DatenTyp::amount(30000));
        steuer->Protokoll()->Add(Protokoll_::DatenGeaendert, 7, QStringLiteral("N[M]\\N0001;x\ny"), 3);
        const bool ownTree = !vn_getNaviTree();
        if (ownTree) {
            auto* tree = new vnNaviTreeBase_;
            tree->rebuildForCurrentMode();
            vn_setNaviTree(tree);
        }

        const QString protocol = dump(QStringLiteral("Protokoll"));
        QCOMPARE(protocol.count(QLatin1Char('\n')), 1);
        QVERIFY2(protocol.endsWith(QStringLiteral(";1;1;DatenGeaendert;7;3;N[M]\\N0001;x\\ny\n")), qPrintable(protocol));
        QCOMPARE(dump(QStringLiteral("PROTOKOLx")), protocol);

        const QString navi = dump(QStringLiteral("navigationsbaum"));
        QVERIFY(!navi.isEmpty());
        QCOMPARE(navi, DevDumps::naviTreeLines(*vn_getNaviTree()->getRoot()).join(QLatin1Char('\n')) + QLatin1Char('\n'));

        QVERIFY(dump(QStringLiteral("db_useddlg")).contains(QStringLiteral("#N_[M]\\N0001_\n")));
        LogCapture log;
        QVERIFY(dump(QStringLiteral("db")).isEmpty());
        QVERIFY(log.contains(QStringLiteral("Modus 0 nicht impl.")));
        QVERIFY(dump(QStringLiteral("xprotokoll")).isEmpty());
        if (ownTree)
            vn_setNaviTree(nullptr);
    }

    // Without "#" the file of the prefix and kind in the data folder, which
    // a second export replaces; a file elsewhere is written only when new,
    // a relative one from the start folder.
    void exportFiles()
    {
        const QString start = file(QStringLiteral("start"));
        QDir().mkpath(start);
        const QString before = QDir::currentPath();
        QDir::setCurrent(start);
        ModeFixture::startWith();
        QDir::setCurrent(before);
        ModeFixture::activeCase()->Protokoll()->Add(Protokoll_::DatenGeaendert, 1, QStringLiteral("eins"));

        const QString home = QDir(KvoPlatformApi::Directories::dataDir()).filePath(QStringLiteral("EXPORT.protokoll"));
        LogCapture log;
        exportToFile(QStringLiteral("EXPORT"), QStringLiteral("protokoll"));
        QVERIFY(readFile(home).endsWith(";eins\n"));
        ModeFixture::activeCase()->Protokoll()->Add(Protokoll_::DatenGeaendert, 2, QStringLiteral("zwei"));
        exportToFile(QStringLiteral("EXPORT"), QStringLiteral("protokoll"));
        QCOMPARE(readFile(home).count('\n'), 2);

        exportToFile(QStringLiteral("a.tolm2017"), QStringLiteral("protokoll#dump.txt"));
        QCOMPARE(readFile(QDir(start).filePath(QStringLiteral("dump.txt"))), readFile(home));
        QVERIFY(!vn_isAnyError());

        const QString kept = file(QStringLiteral("kept.txt"));
        writeFile(kept, "keep\n");
        exportToFile(QStringLiteral("a.tolm2017"), QStringLiteral("protokoll#") + kept);
        QCOMPARE(readFile(kept), QByteArray("keep\n"));
        QCOMPARE(levelOf(log, QStringLiteral("sie wird nicht überschrieben")), QStringLiteral("FATAL"));
    }

    // Prepare writes the reference of the values with bit 0x2000; a compare
    // of equal values is silent, a changed value is one line, a value gone
    // and one new are one each and the generated file; no values at all is
    // fatal; a "$$$" file ends the family.
    void referenceVariables()
    {
        const QString caseFile = file(QStringLiteral("a.tolm2017"));
        ModeFixture::startWith();
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setValue(kWage, DatenTyp::amount(30000));
        steuer->setValue(kWageTax, DatenTyp::amount(5000));
        steuer->setValue(kIdNr, DatenTyp("86 095 742 719"));
        QVERIFY(steuer->setValueStatus(kWage, 0x2000));
        QVERIFY(steuer->setValueStatus(kWageTax, 0x2000));
        QCOMPARE(CaseStore::save(caseFile, ProjektIndex::activeIndex()), 0);

        const auto runWith = [&](const QString& subMode, const QStringList& cases) {
            ModeFixture::startWith({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"),
                                    QStringLiteral("-testsubmode=") + subMode});
            FenuTest::RecordingWindow window(FenuTest::RecordingWindow::RunsAsTheProgram);
            compareReferenceVariableFiles(window, *window.passCaseGate(), cases, *HortelParameter::getInstanz());
        };
        const QString generated = file(QStringLiteral("Generiert/a.tolm2017.txt"));
        LogCapture log;
        runWith(QStringLiteral("DueIntelligencePrepare"), {caseFile});
        QCOMPARE(readFile(file(QStringLiteral("Referenz/a.tolm2017.txt"))),
                 QByteArray("Root\\N_[M]\\N0001_\\n1_Bruttoarbeitslohn = 30000\nRoot\\N_[M]\\N0001_\\n1_Lohnsteuer = 5000\n"));
        runWith(QStringLiteral("DueIntelligence"), {caseFile});
        QVERIFY2(!vn_isAnyError(), qPrintable(log.lines().join('\n')));
        QVERIFY(!QFileInfo::exists(generated));

        const auto changeCase = [&](const std::function<void(Steuer*)>& change) {
            ModeFixture::startWith();
            FenuTest::RecordingWindow window(FenuTest::RecordingWindow::RunsAsTheProgram);
            QCOMPARE(FenuTest::loadThroughGate(window, caseFile, 1, false), 1);
            change(ModeFixture::activeCase());
            QCOMPARE(CaseStore::save(caseFile, ProjektIndex::activeIndex()), 0);
        };
        changeCase([](Steuer* s) { s->setValue(kWage, DatenTyp::amount(31000)); });
        log.clear();
        runWith(QStringLiteral("DueIntelligence"), {caseFile});
        QCOMPARE(log.count(QStringLiteral(" ERROR ")), 1);
        QVERIFY(log.contains(QStringLiteral("Wert unterschiedlich: Root\\N_[M]\\N0001_\\n1_Bruttoarbeitslohn Referenz='30000' "
                                            "Generiert='31000'")));
        QVERIFY(readFile(generated).contains("Bruttoarbeitslohn = 31000\n"));

        changeCase([](Steuer* s) {
            s->setValueStatus(kWageTax, 0, 0x2000);
            s->setValueStatus(kIdNr, 0x2000);
        });
        log.clear();
        runWith(QStringLiteral("DueIntelligence"), {caseFile});
        QCOMPARE(log.count(QStringLiteral(" ERROR ")), 3);
        QVERIFY(log.contains(QStringLiteral("Variable weggefallen: Root\\N_[M]\\N0001_\\n1_Lohnsteuer = 5000")));
        QVERIFY(log.contains(QStringLiteral("Variable hinzugekommen: Root\\Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString = ")));

        // No values with the bit and an empty reference; a "$$$" file first
        // ends the family before the next case.
        const QString plain = file(QStringLiteral("b.tolm2017"));
        ModeFixture::writeCase(plain, PROGRAM_MODE::EST);
        writeFile(file(QStringLiteral("Referenz/b.tolm2017.txt")), "");
        log.clear();
        runWith(QStringLiteral("DueIntelligence"), {plain});
        QCOMPARE(levelOf(log, QStringLiteral("Keine Variablen in Referenz- und Generiert-Datei")), QStringLiteral("FATAL"));

        const QString dollars = file(QStringLiteral("c.$$$"));
        QVERIFY(QFile::copy(caseFile, dollars));
        log.clear();
        runWith(QStringLiteral("DueIntelligence"), {dollars, plain});
        QVERIFY2(log.contains(QStringLiteral("c.$$$\" hat ungültige Dateiendung !")), qPrintable(log.lines().join('\n')));
        QCOMPARE(log.count(QStringLiteral("try Laden(1)")), 1);
    }

    // Taking the receipt over changes the case: without a reference the
    // flag makes it; with an equal one nothing is reported; with another
    // the list after and the difference go to Generiert with an error,
    // and another case's files there stay.
    void dataDeletion()
    {
        const QString caseFile = file(QStringLiteral("anna.tolm2017"));
        const QString reference = file(QStringLiteral("Referenz/anna_daten_loeschen.txt"));
        const QString generated = file(QStringLiteral("Generiert/anna_daten_loeschen.txt"));
        const QString diff = file(QStringLiteral("Generiert/anna_daten_loeschen_diff.txt"));
        const auto runWithWage = [&](const QString& wage, bool create) {
            ModeFixture::startWith();
            ModeFixture::activeCase()->setValue(kIdNr, DatenTyp("86 095 742 719"));
            QCOMPARE(CaseStore::save(caseFile, ProjektIndex::activeIndex()), 0);
            writeFile(file(QStringLiteral("beleg.json")), WageCase::receipt(wage));
            runDataDeletionTest(caseFile, create);
        };
        QDir().mkpath(file(QStringLiteral("Generiert")));
        writeFile(file(QStringLiteral("Generiert/other_daten_loeschen.txt")), "other\n");

        LogCapture log;
        runWithWage(QStringLiteral("42000.00"), false);
        QVERIFY(log.contains(QStringLiteral("Referenz-Datei nicht vorhanden. (Datei:")));
        QCOMPARE(log.count(QStringLiteral(" ERROR ")), 1);
        QVERIFY(!QFileInfo::exists(reference));

        log.clear();
        runWithWage(QStringLiteral("42000.00"), true);
        QVERIFY(log.contains(QStringLiteral("Diese wird jetzt automatisch erzeugt")));
        QVERIFY(!vn_isAnyError());
        QVERIFY(readFile(reference).contains("Root\\N_[M]\\N0001_\\n1_Bruttoarbeitslohn = 42000"));
        QVERIFY(!QFileInfo::exists(generated) && !QFileInfo::exists(diff));

        log.clear();
        runWithWage(QStringLiteral("42000.00"), true);
        QVERIFY2(!log.contains(QStringLiteral(" WARNING ")) && !log.contains(QStringLiteral(" ERROR ")),
                 qPrintable(log.lines().join('\n')));

        runWithWage(QStringLiteral("43000.00"), true);
        QCOMPARE(levelOf(log, QStringLiteral("Generierte und referenzierte Daten sind unterschiedlich.")), QStringLiteral("ERROR"));
        QVERIFY(readFile(generated).contains("Bruttoarbeitslohn = 43000"));
        QVERIFY(readFile(diff).startsWith("+ Root\\"));
        QVERIFY(readFile(diff).contains("Bruttoarbeitslohn = 43000"));
        QVERIFY(readFile(reference).contains("Bruttoarbeitslohn = 42000"));
        QCOMPARE(readFile(file(QStringLiteral("Generiert/other_daten_loeschen.txt"))), QByteArray("other\n"));

        // A later equal run removes the case's old generated files.
        log.clear();
        runWithWage(QStringLiteral("42000.00"), true);
        QVERIFY(!QFileInfo::exists(generated) && !QFileInfo::exists(diff));
    }
};

FENU_TEST_MAIN(ReferenceComparesTest)
#include "tst_referencecompares.moc"
