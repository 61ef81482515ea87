// The developer test runs: the name rules of the save and reload cycle, the
// list compares, the regression runner's case loop and chain with the
// program's window, the cycle's findings, the protocol export, the automated
// test run, the framework's start and end of a run and the watchdog.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "casefilefixture.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/case/casehandover.h"
#include "core/case/casestore.h"
#include "core/case/lockfile.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "core/text/stringlistcompare.h"
#include "devtest/comparetestbase.h"
#include "devtest/testobjects.h"
#include "elster/history/prt.h"
#include "gui/application/vntestrun.h"
#include "gui/application/vntestwatchdog.h"
#include "kvoservices/interaction/qtuserinteraction.h"
#include "mainapp/fenutest/autotestrun.h"
#include "mainapp/fenutest/casefilecycle.h"
#include "mainapp/fenutest/returntransmissioncheck.h"
#include "mainapp/fenutest/variabledump.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

#include "wagecase.h"

using KvoPlatformApi::LogCapture;

namespace {

std::atomic<int> hardEnds{0};

void countHardEnd()
{
    ++hardEnds;
}

// Loses the taxpayer's names when it loads a case other than the one given.
class DroppingWindow : public FenuTest::RecordingWindow
{
public:
    explicit DroppingWindow(const QString& original) : RecordingWindow(RunsAsTheProgram), m_original(original) {}

    int LoadProject(const CasePassage& passage, const QString& path, int mode, bool batch) override
    {
        const int loaded = RecordingWindow::LoadProject(passage, path, mode, batch);
        if (path != m_original)
            ModeFixture::activeCase()->GetDB(QStringLiteral("Aa_[M]\\Aa0001_"))->ClearAll();
        return loaded;
    }

private:
    QString m_original;
};

using WageCase::kWage;
using WageCase::kWageTax;

} // namespace

class FenuTestRunTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // A fresh run with the start parameters and a window that loads and
    // saves as the program does.
    std::unique_ptr<FenuTest::RecordingWindow> start(const QStringList& arguments)
    {
        ModeFixture::startWith(arguments);
        return std::make_unique<FenuTest::RecordingWindow>(FenuTest::RecordingWindow::RunsAsTheProgram);
    }

    int run(FenuTest::RecordingWindow& window)
    {
        QStringList cases;
        return window.runRegressionTests(cases, &window, nullptr, HortelParameter::getInstanz());
    }

private slots:
    void init()
    {
        for (const QString& name : {QStringLiteral("a.tolm2017"), QStringLiteral("b.tolm2017")})
            ModeFixture::writeCase(file(name), PROGRAM_MODE::EST);
    }

    void cleanup()
    {
        LockFile::cleanUpLockFile();
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        ModeFixture::cleanUp();
    }

    void conversionTarget_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target");
        QTest::newRow("three letters") << "/f/a.est" << "/f/a.tolm2017";
        QTest::newRow("longer ending kept") << "/f/a.tolm2016" << "/f/a.tolm2016.tolm2017";
        QTest::newRow("current ending") << "/f/a.tolm2017" << "/f/a.tolm2017";
        QTest::newRow("no ending") << "/f/a" << "/f/a.tolm2017";
        QTest::newRow("point in a folder only") << "/f.x/abc" << "/f.x/abc.tolm2017";
    }

    void conversionTarget()
    {
        QFETCH(QString, path);
        QFETCH(QString, target);
        QCOMPARE(CaseFileCycleRules::conversionTarget(path, QStringLiteral(".tolm2017")), target);
    }

    void treeNameAndFolder()
    {
        QCOMPARE(CaseFileCycleRules::treeName(QStringLiteral("/f/Anna Berg.tolm2017")), QStringLiteral("Anna Berg"));
        QCOMPARE(CaseFileCycleRules::treeName(QStringLiteral("/f/Anna .tolm2017")), QStringLiteral("Anna _"));
        QCOMPARE(CaseFileCycleRules::treeName(QStringLiteral("/f/a.b.tolm2017")), QStringLiteral("a.b"));
        QCOMPARE(CaseFileCycleRules::testFolder(QStringLiteral("/h/"), QStringLiteral("REGRESSION.x")),
                 QStringLiteral("/h/REGRESSION/"));
        QCOMPARE(CaseFileCycleRules::testFolder(QStringLiteral("/h/"), QString()), QStringLiteral("/h/Testlauf/"));
    }

    // Numbers are appended to the previous try, 49 at most.
    void freeName()
    {
        QStringList tried;
        const auto takenBelow = [&tried](int count) {
            return [&tried, count](const QString& name) {
                tried << name;
                return tried.size() <= count;
            };
        };
        QString last;
        QCOMPARE(CaseFileCycleRules::freeName(QStringLiteral("t"), takenBelow(0), &last), QStringLiteral("t"));
        tried.clear();
        QCOMPARE(CaseFileCycleRules::freeName(QStringLiteral("t"), takenBelow(3), &last), QStringLiteral("t123"));
        tried.clear();
        QCOMPARE(CaseFileCycleRules::freeName(QStringLiteral("t"), takenBelow(1000), &last), QString());
        QCOMPARE(tried.size(), 50);
        QVERIFY(last.endsWith(QStringLiteral("4849")));
    }

    void listCompare()
    {
        const QStringList a{"x", "y", "y"};
        QCOMPARE(cmpStringSlist(a, a), 0);
        QCOMPARE(cmpStringSlist(a, {"y", "x", "y"}), -1);
        QCOMPARE(cmpStringSlist(a, {"x", "y"}), 1);
        QCOMPARE(cmpStringSlist(a, {"x", "y", "z"}), 1);
        QCOMPARE(diffStringSlist(a, {"y", "z"}), QStringList({"< x", "< y", "> z"}));
    }

    void testFlagLines()
    {
        const QString indent(24, QLatin1Char(' '));
        QCOMPARE(AutoTestRun::testFlagLines(0x10003),
                 QStringList({indent + "TESTFLAG 1 ist aktiv", indent + "TESTFLAG 2 ist aktiv",
                              indent + "TESTFLAG 2^16 ist aktiv"}));
        QVERIFY(AutoTestRun::testFlagLines(0).isEmpty());
    }

    void testsConf_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("family");
        QTest::addColumn<bool>("known");
        QTest::newRow("auto") << "DATENBASETEST" << int(vnTestRun::Family::Auto) << true;
        QTest::newRow("unit, any case") << "unittest" << int(vnTestRun::Family::Unit) << true;
        QTest::newRow("regression") << "REGRESSION" << int(vnTestRun::Family::Regression) << true;
        QTest::newRow("session") << "SESSION" << int(vnTestRun::Family::Session) << true;
        QTest::newRow("missing") << "KEINTEST" << int(vnTestRun::Family::Auto) << false;
        QTest::newRow("commented out") << "ALT" << int(vnTestRun::Family::Auto) << false;
    }

    void testsConf()
    {
        QFETCH(QString, mode);
        QFETCH(int, family);
        QFETCH(bool, known);
        const QString conf = QStringLiteral("# Testarten\nDATENBASETEST = auto\nUNITTEST=unit # mit Muster\n"
                                            "REGRESSION = regression\nSESSION = session\n# ALT = session\n");
        bool found = false;
        QCOMPARE(int(vnTestRun::familyOf(conf, mode, &found)), family);
        QCOMPARE(found, known);
    }

    // A folder stands for its case files, by name, without its sub-folders
    // and links; names are taken as written.
    void folderArgument()
    {
        QDir().mkpath(file(QStringLiteral("sub")));
        ModeFixture::writeCase(file(QStringLiteral("sub/c.tolm2017")), PROGRAM_MODE::EST);
        CaseFileFixture::writeBytes(file(QStringLiteral("notiz.txt")), "x");
        CaseFileFixture::writeBytes(file(QStringLiteral("muster.eur2017")), "x");
        QFile::link(file(QStringLiteral("a.tolm2017")), file(QStringLiteral("link.tolm2017")));
        const QString literal = QStringLiteral("/f/*.tolm2017");
        FenuTest::startWith({m_dir.path(), literal});
        QCOMPARE(vnTestRun::caseList(*HortelParameter::getInstanz()),
                 QStringList({file(QStringLiteral("a.tolm2017")), file(QStringLiteral("b.tolm2017")),
                              file(QStringLiteral("muster.eur2017")), literal}));
    }

    void exitStatus()
    {
        KvoPlatformApi::Log::resetCounts();
        vn_logWarning(QStringLiteral("nur eine Warnung"));
        QCOMPARE(vnTestRun::exitStatus(true), 0);
        QCOMPARE(vnTestRun::exitStatus(false), 1);
        kvo_logAssert("test", 1, QStringLiteral("gebrochen"));
        QCOMPARE(vnTestRun::exitStatus(true), 1);
        KvoPlatformApi::Log::resetCounts();
        LogCapture log;
        vnTestRun::logEnd(0);
        QVERIFY(log.contains(QStringLiteral("Testlauf beendet mit Status 0: 0 Fehler, 0 Warnungen")));
    }

    // Without a screen a test run asks nobody: it answers as closing would.
    void closingAnswers()
    {
        using namespace KvoServices;
        UserRequest request;
        request.kind = AskKind::Question;
        request.choices = {{1, "Ja", QString(), QIcon(), false}, {2, "Nein", QString(), QIcon(), false}, {3, "Abbrechen", QString(), QIcon(), true}};
        QCOMPARE(QtUserInteraction::closingAnswer(request).value, 3);
        request.choices = {{1, "OK", QString(), QIcon(), false}};
        QCOMPARE(QtUserInteraction::closingAnswer(request).value, 1);
        request.choices = {{1, "Ja", QString(), QIcon(), false}, {2, "Nein", QString(), QIcon(), false}};
        QVERIFY(!QtUserInteraction::closingAnswer(request).given);
        request.kind = AskKind::Password;
        QVERIFY(!QtUserInteraction::closingAnswer(request).given);
        FenuTest::startWith({QStringLiteral("-iotest")});
        QVERIFY(QtUserInteraction::isHeadlessTestRun());
        LogCapture log;
        QtUserInteraction seam;
        QVERIFY(!seam.ask(request).given);
        QVERIFY(log.contains(QStringLiteral("WARNING")));
        FenuTest::startWith();
        QVERIFY(!QtUserInteraction::isHeadlessTestRun());
    }

    // Without the I/O test only the first case that loads is taken.
    void withoutIoTestFirstLoadingCase()
    {
        auto window = start({QStringLiteral("-TEST=REGRESSION"), file(QStringLiteral("a.tolm2017")),
                             file(QStringLiteral("b.tolm2017"))});
        LogCapture log;
        QCOMPARE(run(*window), 1);
        QCOMPARE(window->loads.size(), 1);
        QCOMPARE(window->getFName(), file(QStringLiteral("a.tolm2017")));
        QCOMPARE(CaseHandOver::lastCase(), file(QStringLiteral("a.tolm2017")));
        QVERIFY(!log.contains(QStringLiteral("try Speichern")));
    }

    void failedFirstCaseTakesTheNext()
    {
        const QString missing = file(QStringLiteral("fehlt.tolm2017"));
        auto window = start({QStringLiteral("-TEST=REGRESSION"), missing, file(QStringLiteral("b.tolm2017"))});
        LogCapture log;
        QCOMPARE(run(*window), 1);
        QCOMPARE(window->getFName(), file(QStringLiteral("b.tolm2017")));
        QVERIFY(log.contains(QStringLiteral("Der Fall \"%1\" wurde nicht geladen.").arg(missing)));
    }

    // With the I/O test every case is loaded, saved, reloaded and compared;
    // an error-free cycle leaves no file in the test folder.
    void ioTestCyclesEveryCase()
    {
        auto window = start({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"), m_dir.path()});
        LogCapture log;
        QCOMPARE(run(*window), 1);
        QCOMPARE(log.count(QStringLiteral("try Laden(1)")), 2);
        QCOMPARE(log.count(QStringLiteral("try Speichern")), 2);
        QCOMPARE(log.count(QStringLiteral("try Laden(2)")), 2);
        QVERIFY2(!vn_isAnyError(), qPrintable(log.lines().join('\n')));
        QVERIFY(!log.contains(QStringLiteral("unterschiedlicher Datenbaum")));
        const QDir folder(GetGlobal()->GetWriteableHomeDir() + QStringLiteral("REGRESSION"));
        QVERIFY(folder.exists());
        QVERIFY(folder.entryList(QDir::Files).isEmpty());
        QVERIFY(CaseHandOver::lastCase().isEmpty());
    }

    // A damaged case is an error line that names it; the loop goes on.
    void damagedCaseGoesOn()
    {
        QFile::resize(file(QStringLiteral("a.tolm2017")), 1000);
        auto window = start({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"), m_dir.path()});
        LogCapture log;
        QCOMPARE(run(*window), 1);
        QVERIFY(log.contains(QStringLiteral("Der Fall \"%1\" wurde nicht geladen.").arg(file(QStringLiteral("a.tolm2017")))));
        QCOMPARE(log.count(QStringLiteral("try Speichern")), 1);
    }

    void conversionOnlyFirstLoadingCase()
    {
        for (const QString& name : {QStringLiteral("a.est"), QStringLiteral("b.est")})
            ModeFixture::writeCase(file(name), PROGRAM_MODE::EST);
        auto window = start({QStringLiteral("-convertall"), file(QStringLiteral("a.est")), file(QStringLiteral("b.est"))});
        QCOMPARE(run(*window), 1);
        QVERIFY(QFileInfo::exists(file(QStringLiteral("a.tolm2017"))));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("b.est.tolm2017"))));
        QCOMPARE(CaseFileFixture::lastNameIn(file(QStringLiteral("a.tolm2017"))), QStringLiteral("Muster"));
    }

    // A conversion never writes over another file of the target's name.
    void conversionKeepsOtherFile()
    {
        ModeFixture::writeCase(file(QStringLiteral("c.est")), PROGRAM_MODE::EST);
        CaseFileFixture::writeBytes(file(QStringLiteral("c.tolm2017")), "fremd");
        auto window = start({QStringLiteral("-convertall"), QStringLiteral("-iotest"), file(QStringLiteral("c.est"))});
        LogCapture log;
        QCOMPARE(run(*window), 1);
        QCOMPARE(CaseFileFixture::contentsOf(file(QStringLiteral("c.tolm2017"))), QByteArray("fremd"));
        QVERIFY(log.contains(QStringLiteral("! save")));
    }

    void checkBetaStopsAfterOneCase()
    {
        auto window = start({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"), QStringLiteral("-subtest=CheckBeta"),
                             m_dir.path()});
        LogCapture log;
        QCOMPARE(run(*window), 1);
        QCOMPARE(log.count(QStringLiteral("try Laden(1)")), 1);
        QVERIFY(log.contains(QStringLiteral("FATAL")));
        QVERIFY(log.contains(QStringLiteral("Test-Mode-String hat nicht den Aufbau")));
    }

    // "Calculation.Prepare" writes the DOM trees as the reference and ends
    // the case; "Compare" finds them equal and leaves the generated trees
    // in "Generiert"; a changed reference value is one error line.
    void calculationPrepareAndCompare()
    {
        const QString caseFile = file(QStringLiteral("a.tolm2017"));
        const QString reference = file(QStringLiteral("Referenz/a.tolm2017.compact.xml"));
        const auto runWith = [&](const QString& subMode) {
            auto window = start({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"),
                                 QStringLiteral("-testsubmode=") + subMode, caseFile});
            return run(*window);
        };
        {
            LogCapture log;
            QCOMPARE(runWith(QStringLiteral("Calculation.Prepare")), 1);
            QVERIFY(log.contains(QStringLiteral("try writeDOMTree")));
            QVERIFY(!log.contains(QStringLiteral("try Speichern")));
            QVERIFY(QFileInfo::exists(reference));
            QVERIFY(QFileInfo::exists(file(QStringLiteral("Referenz/a.tolm2017.detail.xml"))));
        }
        {
            LogCapture log;
            QCOMPARE(runWith(QStringLiteral("Calculation.Compare.Details")), 1);
            QVERIFY2(!vn_isAnyError(), qPrintable(log.lines().join('\n')));
            QVERIFY(QFileInfo::exists(file(QStringLiteral("Generiert/a.tolm2017.detail.xml"))));
        }
        QByteArray tree = CaseFileFixture::contentsOf(reference);
        QVERIFY(tree.contains("<Wert name=\"Veranlagungsart\">1</Wert>"));
        CaseFileFixture::writeBytes(reference, tree.replace("\"Veranlagungsart\">1<", "\"Veranlagungsart\">7<"));
        LogCapture log;
        runWith(QStringLiteral("Calculation.Compare"));
        QCOMPARE(log.count(QStringLiteral("ERROR")), 1);
        QVERIFY(log.contains(QStringLiteral("Wert unterschiedlich: Veranlagungsart Referenz='7' Generiert='1'")));
    }

    // The words of "Calculation": an earlier year outside the income-tax
    // modes writes nothing; one the case does not keep is an error line;
    // the return-transmission check finds nothing in a fresh case; the
    // ELSTER test send without the test certificate says so.
    void calculationWords_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QString>("subMode");
        QTest::addColumn<QString>("subTest");
        QTest::addColumn<QString>("line");
        QTest::newRow("Vorjahr in VAT mode") << quint32(PROGRAM_MODE::UST) << "Calculation.Prepare.Vorjahr" << ""
                                            << "";
        QTest::newRow("VorVorjahr missing")
            << quint32(PROGRAM_MODE::EST) << "Calculation.Compare.VorVorjahr" << ""
            << "hat keine (Vor-)Vorjahresdatenliste!";
        QTest::newRow("Rueck, nothing found") << quint32(PROGRAM_MODE::EST) << "Calculation.Rueck" << "" << "";
        QTest::newRow("ElsterCheckVersand") << quint32(PROGRAM_MODE::EST) << "Calculation.Compare"
                                            << "-subtest=ElsterCheckVersand" << "Zertifikat nicht gefunden: ";
    }

    void calculationWords()
    {
        QFETCH(quint32, mode);
        QFETCH(QString, subMode);
        QFETCH(QString, subTest);
        QFETCH(QString, line);
        const QString caseFile = file(QStringLiteral("v.tolm2017"));
        ModeFixture::writeCase(caseFile, mode);
        QStringList arguments{QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"),
                              QStringLiteral("-testsubmode=") + subMode, caseFile};
        if (!subTest.isEmpty())
            arguments.prepend(subTest);
        auto window = start(arguments);
        LogCapture log;
        run(*window);
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("Referenz"))));
        if (line.isEmpty())
            QVERIFY2(!vn_isAnyError(), qPrintable(log.lines().join('\n')));
        else
            QVERIFY2(log.contains(line), qPrintable(log.lines().join('\n')));
    }

    // The pre-filled data compare: the receipt beside the case is taken
    // over; the reference's state and the sub-tests decide what is logged
    // and written. Another case's files in Generiert stay.
    void vaStCompare_data()
    {
        QTest::addColumn<QByteArray>("reference");  // "-": none
        QTest::addColumn<QString>("subTest");
        QTest::addColumn<QString>("wage");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QByteArray>("referenceAfter");  // "-": none
        QTest::addColumn<bool>("generated");
        const QByteArray lines = "Root\\N_[M]\\N0001_\\n1_Bruttoarbeitslohn = 42000\n"
                                 "Root\\N_[M]\\N0001_\\n1_Lohnsteuer = 6000\n";
        QTest::newRow("none") << QByteArray("-") << "" << "42000.00" << "bitte ggf. Generiert-Datei" << false
                              << QByteArray("-") << true;
        QTest::newRow("none, create") << QByteArray("-") << "-subtest=CreateReferenceIfNotExists" << "42000.00"
                                      << "Referenz-Datei automatisch erstellt" << false << lines << true;
        QTest::newRow("other order, CRLF, BOM")
            << QByteArray("\xEF\xBB\xBFRoot\\N_[M]\\N0001_\\n1_Lohnsteuer = 6000\r\n\r\n"
                          "Root\\N_[M]\\N0001_\\n1_Bruttoarbeitslohn = 42000\r\n")
            << "" << "42000.00" << "Referenz-Datei neu sortiert." << false << lines << false;
        QTest::newRow("differs, create") << lines << "-subtest=CreateReferenceIfNotExists" << "43000.00"
                                         << "Generierte und referenzierte Daten sind unterschiedlich." << true << lines
                                         << true;
        QTest::newRow("differs, recreate") << lines << "-subtest=ReCreateReference" << "43000.00"
                                           << "Referenz-Datei automatisch erstellt" << false
                                           << QByteArray(lines).replace("42000", "43000") << true;
    }

    void vaStCompare()
    {
        QFETCH(QByteArray, reference);
        QFETCH(QString, subTest);
        QFETCH(QString, wage);
        QFETCH(QString, line);
        QFETCH(bool, error);
        QFETCH(QByteArray, referenceAfter);
        QFETCH(bool, generated);
        const QString caseFile = file(QStringLiteral("anna.tolm2017"));
        ModeFixture::startWith();
        ModeFixture::activeCase()->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_IdentifikationsnummerString"),
                                            DatenTyp("86 095 742 719"));
        QCOMPARE(vn_sichernDB(caseFile, ProjektIndex::activeIndex()), 0);
        CaseFileFixture::writeBytes(file(QStringLiteral("beleg.json")), WageCase::receipt(wage));
        QDir().mkpath(file(QStringLiteral("Generiert")));
        CaseFileFixture::writeBytes(file(QStringLiteral("Generiert/b_daten_beleg.txt")), "b\n");
        const QString referencePath = file(QStringLiteral("Referenz/anna_daten_beleg.txt"));
        if (reference != "-") {
            QDir().mkpath(file(QStringLiteral("Referenz")));
            CaseFileFixture::writeBytes(referencePath, reference);
        }
        QStringList arguments{QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"),
                              QStringLiteral("-testsubmode=calcVaSt"), caseFile};
        if (!subTest.isEmpty())
            arguments.prepend(subTest);
        auto window = start(arguments);
        LogCapture log;
        run(*window);
        const QString shown = log.lines().join('\n');
        QVERIFY2(log.contains(line), qPrintable(shown));
        QCOMPARE(log.count(QStringLiteral("ERROR")), error ? 1 : 0);
        QVERIFY(!log.contains(QStringLiteral("try Speichern")));
        if (referenceAfter == "-")
            QVERIFY(!QFileInfo::exists(referencePath));
        else
            QCOMPARE(CaseFileFixture::contentsOf(referencePath), referenceAfter);
        QCOMPARE(QFileInfo::exists(file(QStringLiteral("Generiert/anna_daten_beleg.txt"))), generated);
        QVERIFY(QFileInfo::exists(file(QStringLiteral("Generiert/b_daten_beleg.txt"))));
        // The user's kept value and the internal kind hold nothing here.
        QVERIFY(QFileInfo::exists(file(QStringLiteral("Generiert/anna_daten_benutzer.txt"))));
    }

    // The ELSTER check and test send: the runs by mode (a fresh case fails
    // the input check); the schema check, the ini value and the test flags
    // are restored afterwards.
    void elsterChecks_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QString>("subTest");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("runs");
        QTest::newRow("gross-net") << quint32(PROGRAM_MODE::BRUTTO_NETTO) << "-subtest=ElsterCheckVersand"
                                   << "CALC_elster_versand wird für dieses Modul nicht unterstützt." << 0;
        QTest::newRow("income tax") << quint32(PROGRAM_MODE::EST) << "-subtest=ElsterCheckOhne"
                                    << "Die Identifikationsnummer des Steuerpflichtigen fehlt." << 0;
    }

    void elsterChecks()
    {
        QFETCH(quint32, mode);
        QFETCH(QString, subTest);
        QFETCH(QString, line);
        QFETCH(int, runs);
        const QString caseFile = file(QStringLiteral("v.tolm2017"));
        ModeFixture::writeCase(caseFile, mode);
        auto window = start({subTest, QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"),
                             QStringLiteral("-testsubmode=Calculation.Compare"), caseFile});
        vnOptionsGlobal::updateOptionData(DatenTyp(false), QStringLiteral("ERiCSchemaValidierung"), QStringLiteral("Printer"));
        LogCapture log;
        run(*window);
        QVERIFY2(log.contains(line), qPrintable(log.lines().join('\n')));
        QCOMPARE(log.count(QStringLiteral("Testschritt nicht ausführbar")), runs);
        QVERIFY(!vnOptionsGlobal::getBoolOption(QStringLiteral("ERiCSchemaValidierung"), QStringLiteral("Printer")));
        QCOMPARE(FenuIni().getInt(QStringLiteral("TestFlags"), -1), 0);
        QCOMPARE(vn_getTestFlags(), quint32(0));
    }

    // Advance VAT returns: one run per declaration of the list, each with its
    // own ELSTER record, filed up to the send (the test certificate is not
    // in the working folder).
    void elsterChecksPerDeclaration()
    {
        const QString caseFile = file(QStringLiteral("va.tolm2017"));
        ModeFixture::startWith();
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setProgramMode(PROGRAM_MODE::UST_VA);
        for (int entry = 1; entry <= 3; ++entry)
            steuer->setValue(QStringLiteral("Va_[M]\\Va0010_\\Va0011_{%1}\\va11_Monat").arg(entry), DatenTyp(entry));
        QCOMPARE(vn_sichernDB(caseFile, ProjektIndex::activeIndex()), 0);
        auto window = start({QStringLiteral("-subtest=ElsterCheckVersand"), QStringLiteral("-TEST=REGRESSION"),
                             QStringLiteral("-iotest"), QStringLiteral("-testsubmode=Calculation.Compare"), caseFile});
        LogCapture log;
        run(*window);
        QVERIFY2(KVO::Project::isModiActive(PROGRAM_MODE::UST_VA), qPrintable(log.lines().join('\n')));
        QVERIFY2(!log.contains(QStringLiteral("Datenart Umsatzsteuer-Voranmeldung für ")), qPrintable(log.lines().join('\n')));
        QCOMPARE(log.count(QStringLiteral("Zertifikat nicht gefunden: ")), 3);
        DatenBase* list = ModeFixture::activeCase()->GetDB(QStringLiteral("Va_[M]\\Va0010_"));
        QVERIFY(list);
        for (DatenBase* declaration : list->children())
            QVERIFY(declaration->GetDB(QStringLiteral("Va0000_")));
    }

    // "Rueck": a notice return requested with the last ELSTER filing needs
    // a signed match in the submission list.
    void returnTransmission_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");  // empty: no finding
        const QString unsigned_ = QStringLiteral("ELSTER-Rückübermittlung (Mann) wurde ohne Signatur angefordert. "
                                                 "[ELSTER-Versanddatum:01.03.2018 | Datei:");
        QTest::newRow("signed") << "ELSTER-Übermittlung" << "ab12" << "" << 4 << "";
        QTest::newRow("kind 2") << "ELSTER-Übermittlung" << "ab12" << "" << 2 << unsigned_;
        QTest::newRow("a test") << "Test-Übermittlung" << "ab12" << "" << 4 << unsigned_;
        QTest::newRow("ticket in report") << "ELSTER-Übermittlung" << ""
                                          << "{\\rtf1 \\b Telenummer\\b0 \\line xab12y \\line}" << 4 << "";
        QTest::newRow("report without ticket") << "ELSTER-Übermittlung" << "" << "{\\rtf1 Telenummer}" << 4
                                               << "Telenummer konnte nicht aus dem Sendebericht ermittelt werden.";
    }

    void returnTransmission()
    {
        QFETCH(QString, description);
        QFETCH(QString, ticket);
        QFETCH(QString, report);
        QFETCH(int, kind);
        QFETCH(QString, line);
        const QString caseFile = file(QStringLiteral("rueck.tolm2017"));
        ModeFixture::startWith();
        Steuer* steuer = ModeFixture::activeCase();
        kvoAbgabeDaten filing;
        filing.setVorgangstyp(1);
        filing.setBesitzer(1);
        filing.setZeitpunkt(QDateTime(QDate(2018, 3, 1), QTime(10, 0)));
        filing.setElsterTelenummer(QStringLiteral("ab12"));
        filing.setElsterBescheidRueck(true);
        steuer->Prt()->saveAbgabe(filing);
        QVector<QString> fields(15);
        fields[0] = description;
        fields[1] = QStringLiteral("01.03.2018");
        fields[3] = ticket;
        fields[4] = report;
        fields[14] = QString::number(kind);
        steuer->setProperty(QStringLiteral("AbgabeAbgabeliste"),
                            DatenTyp(QStringLiteral("kurz,01.03.2018#") + fields.toList().join(QLatin1Char(','))));
        QCOMPARE(vn_sichernDB(caseFile, ProjektIndex::activeIndex()), 0);
        auto window = start({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"),
                             QStringLiteral("-testsubmode=Calculation.Rueck"), caseFile});
        LogCapture log;
        run(*window);
        const QString shown = log.lines().join('\n');
        if (line.isEmpty())
            QVERIFY2(!vn_isAnyError() && !log.contains(QStringLiteral("ASSERT")), qPrintable(shown));
        else
            QVERIFY2(log.contains(line), qPrintable(shown));
    }

    // The ticket of an RTF send report: after the bold label, up to the
    // next line break.
    void ticketOfSendReport_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("ticket");
        QTest::newRow("label") << "{\\rtf1 \\b Telenummer\\b0 \\line  ab12-cd \\line Datum\\line}" << true << "ab12-cd";
        QTest::newRow("not bold") << "{\\rtf1 Telenummer \\line ab12 \\line}" << false << "";
        QTest::newRow("no line end") << "{\\rtf1 \\b Telenummer\\b0 \\line ab12}" << false << "";
    }

    void ticketOfSendReport()
    {
        QFETCH(QString, report);
        QFETCH(bool, found);
        QFETCH(QString, ticket);
        bool matched = !found;
        QCOMPARE(ReturnTransmissionCheck::ticketOfReport(report, &matched), ticket);
        QCOMPARE(matched, found);
    }

    // The variable dump writes over its own file only; a foreign file of
    // that name stays and the dump goes to Generiert.
    void variableDump()
    {
        const QString caseFile = file(QStringLiteral("a.tolm2017"));
        const auto dump = [&] {
            auto window = start({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"),
                                 QStringLiteral("-testsubmode=tolmWeb"), caseFile});
            LogCapture log;
            run(*window);
            return log.lines().join('\n');
        };
        dump();
        QByteArray own = CaseFileFixture::contentsOf(file(QStringLiteral("a.txt")));
        QVERIFY(own.startsWith(VariableDump::kFirstLine.toUtf8() + "\nRoot\\"));
        dump();
        QCOMPARE(CaseFileFixture::contentsOf(file(QStringLiteral("a.txt"))), own);
        CaseFileFixture::writeBytes(file(QStringLiteral("a.txt")), "Notizen\n");
        QVERIFY(dump().contains(QStringLiteral("Datei nicht von der Variablenliste geschrieben")));
        QCOMPARE(CaseFileFixture::contentsOf(file(QStringLiteral("a.txt"))), QByteArray("Notizen\n"));
        QCOMPARE(CaseFileFixture::contentsOf(file(QStringLiteral("Generiert/a.txt"))), own);
    }

    // The test objects: file names by case, test and sub-test; a type 2
    // reference, then an equal compare; a changed value one error line per
    // line; a missing record group a warning and false.
    void testObjects()
    {
        const QString caseFile = file(QStringLiteral("g.tolm2017"));
        ModeFixture::startWith();
        Steuer* steuer = ModeFixture::activeCase();
        const QString name = QStringLiteral("Gef_[M]\\Gef0001_\\gef1_Name1");
        steuer->setValue(name, DatenTyp("Erbengemeinschaft"));
        GefTest gef;
        const CompareTestBase::Options sub{{QStringLiteral("Sub_Test_Name"), QStringLiteral("X")}};
        QCOMPARE(gef.fileName(m_dir.path(), caseFile, sub), file(QStringLiteral("g.tolm2017.GefTest.X.txt")));
        QCOMPARE(gef.fileName(m_dir.path(), caseFile, {{QStringLiteral("Sub_Test_Name"), QStringLiteral("../x")}}),
                 file(QStringLiteral("g.tolm2017.GefTest.___x.txt")));
        LogCapture log;
        QVERIFY(!gef.run(caseFile, CompareTestBase::Compare, sub));
        QVERIFY(log.contains(QStringLiteral("Referenz-Datei nicht vorhanden.")));
        QVERIFY(gef.run(caseFile, CompareTestBase::ReferenceExport, sub));
        QCOMPARE(CaseFileFixture::contentsOf(file(QStringLiteral("Referenz/g.tolm2017.GefTest.X.txt"))),
                 QByteArray("Gef_[M]\\Gef0001_\\gef1_Name1 = Erbengemeinschaft\n"));
        QVERIFY(gef.run(caseFile, CompareTestBase::Compare, sub));
        steuer->setValue(name, DatenTyp("Gemeinschaft"));
        log.clear();
        QVERIFY(!gef.run(caseFile, CompareTestBase::Compare, sub));
        QCOMPARE(log.count(QStringLiteral("ERROR")), 2);
        QVERIFY(log.contains(QStringLiteral("Unterschied: + Gef_[M]\\Gef0001_\\gef1_Name1 = Gemeinschaft")));
        QVERIFY(QFileInfo::exists(file(QStringLiteral("Generiert/g.tolm2017.GefTest.X.txt"))));
        log.clear();
        QVERIFY(!GehaltTest().run(caseFile, CompareTestBase::Compare, {}));
        QVERIFY(log.contains(QStringLiteral("Datensatzgruppe nicht vorhanden: Pl_[M]")));
        QCOMPARE(log.count(QStringLiteral("ERROR")), 0);
    }

    // The families over the test objects: which compare runs for which
    // sub-mode and mode.
    void compareFamilies_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QString>("subMode");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<bool>("caseEnds");
        QTest::newRow("CalcGeht.Details") << quint32(PROGRAM_MODE::EST) << "CalcGeht.Details"
                                          << QStringList{"try compareDOMTreeGehalt", "Datensatzgruppe nicht vorhanden: Pl_[M]"}
                                          << QStringList{} << true;
        QTest::newRow("CalcPlausi") << quint32(PROGRAM_MODE::EST) << "CalcPlausi"
                                    << QStringList{"try compareDOMTreePlausi", "PlausiTest.4192257.txt"} << QStringList{}
                                    << true;
        QTest::newRow("EUR_Uebernahme_USTVA.EUR")
            << quint32(PROGRAM_MODE::EUE) << "EUR_Uebernahme_USTVA.EUR"
            << QStringList{"try EUR_Uebernahme_USTVA", "try EUR_Uebernahme_UST"} << QStringList{"try EUR_Uebernahme_EUR"}
            << false;
        QTest::newRow("EUR_Uebernahme_UST without .EUR")
            << quint32(PROGRAM_MODE::EUE) << "EUR_Uebernahme_UST" << QStringList{"try Speichern"}
            << QStringList{"try EUR_Uebernahme_UST"} << false;
        QTest::newRow("CalcEue outside its mode")
            << quint32(PROGRAM_MODE::EST) << "CalcEue"
            << QStringList{"KVO::Project::isModiActive( PROGRAM_MODE::EUE )", "KontTest: der Fall hat keine Buchhaltung.",
                           "try verifyBuchungen"}
            << QStringList{} << false;
        QTest::newRow("CalcGef outside mode 8") << quint32(PROGRAM_MODE::EST) << "CalcGef" << QStringList{"try Speichern"}
                                                << QStringList{"try compare_Gef_XML_Data"} << false;
    }

    void compareFamilies()
    {
        QFETCH(quint32, mode);
        QFETCH(QString, subMode);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, absent);
        QFETCH(bool, caseEnds);
        const QString caseFile = file(QStringLiteral("v.tolm2017"));
        ModeFixture::writeCase(caseFile, mode);
        auto window = start({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"),
                             QStringLiteral("-testsubmode=") + subMode, caseFile});
        LogCapture log;
        run(*window);
        const QString shown = log.lines().join('\n');
        for (const QString& line : lines)
            QVERIFY2(log.contains(line), qPrintable(line + QStringLiteral("\n") + shown));
        for (const QString& line : absent)
            QVERIFY2(!log.contains(line), qPrintable(line + QStringLiteral("\n") + shown));
        QCOMPARE(log.contains(QStringLiteral("try Speichern")), !caseEnds);
        QVERIFY2(!log.contains(QStringLiteral("Testschritt nicht ausführbar")), qPrintable(shown));
    }

    // "ELSTERKennziffern": the reference of the copy in the work folder is
    // new, both fillings compare equal, the copy is gone and "UseEDC" is
    // false; under "-convertall" the conversion runs instead.
    void elsterKennziffern()
    {
        const QString work = file(QStringLiteral("ELSTERKennziffern"));
        auto window = start({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"),
                             QStringLiteral("-testsubmode=ELSTERKennziffern"), file(QStringLiteral("a.tolm2017"))});
        LogCapture log;
        QCOMPARE(run(*window), 1);
        QVERIFY2(!vn_isAnyError(), qPrintable(log.lines().join('\n')));
        QVERIFY(log.contains(QStringLiteral("try Steuerberechnung ELSTERKennziffern-Befuellung")));
        QVERIFY(QFileInfo::exists(work + QStringLiteral("/Referenz/a.tolm2017.compact.xml")));
        QVERIFY(QFileInfo::exists(work + QStringLiteral("/Generiert/a.tolm2017.compact.xml")));
        QVERIFY(!QFileInfo::exists(work + QStringLiteral("/a.tolm2017")));
        QVERIFY(!vnOptionsGlobal::getBoolOption(QStringLiteral("UseEDC"), QStringLiteral("Private")));
        QVERIFY(!log.contains(QStringLiteral("try Speichern")));

        QDir(work).removeRecursively();
        auto converting = start({QStringLiteral("-convertall"), QStringLiteral("-iotest"),
                                 QStringLiteral("-testsubmode=ELSTERKennziffern"), file(QStringLiteral("b.tolm2017"))});
        run(*converting);
        QVERIFY(!QFileInfo::exists(work));
    }

    // A reload that drops a record: both tree files named, the second lacks
    // its lines.
    void droppedNodeInTreeFiles()
    {
        const QString path = file(QStringLiteral("a.tolm2017"));
        ModeFixture::startWith({QStringLiteral("-TEST=REGRESSION.eins"), QStringLiteral("-iotest")});
        DroppingWindow window(path);
        QCOMPARE(FenuTest::loadThroughGate(window, path, 1, false), 1);
        const QStringList before = sortedCaseDump();
        const QString lastName = before.filter(CaseFileFixture::kLastName).value(0);
        QVERIFY(!lastName.isEmpty());
        LogCapture log;
        CaseFileCycle(window, *window.passCaseGate(), *HortelParameter::getInstanz()).saveAndReload(path, before);
        const QString folder = GetGlobal()->GetWriteableHomeDir() + QStringLiteral("REGRESSION/");
        const QString treeA = folder + QStringLiteral("_TREE_A/a");
        const QString treeB = folder + QStringLiteral("_TREE_B/a");
        QVERIFY2(log.contains(QStringLiteral("unterschiedlicher Datenbaum siehe (%1,%2))").arg(treeA, treeB)),
                 qPrintable(log.lines().join('\n')));
        QVERIFY(log.contains(QStringLiteral("< ") + lastName));
        QVERIFY(CaseFileFixture::contentsOf(treeA).contains(lastName.toUtf8()));
        QVERIFY(!CaseFileFixture::contentsOf(treeB).contains(lastName.toUtf8()));
        // No error before the compare: the saved test file is gone.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("a")));
    }

    void sizesOf64And32BitFiles()
    {
        auto window = start({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"), QStringLiteral("-subtest=32Bit")});
        const QString path = file(QStringLiteral("a.tolm2017"));
        CaseFileFixture::writeBytes(path + QStringLiteral("-64"), QByteArray(100000, 'x'));
        QCOMPARE(FenuTest::loadThroughGate(*window, path, 1, false), 1);
        LogCapture log;
        CaseFileCycle(*window, *window->passCaseGate(), *HortelParameter::getInstanz()).saveAndReload(path, sortedCaseDump());
        const qint64 size32 = QFileInfo(path + QStringLiteral("-32")).size();
        QVERIFY(size32 > 0);
        QVERIFY2(log.contains(QStringLiteral("unterscheidet sich um %1 Byte(s) !").arg(100000 - size32)),
                 qPrintable(log.lines().join('\n')));
        QVERIFY(QFileInfo::exists(path + QStringLiteral("-64")));
    }

    void protocolExport()
    {
        auto window = start({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"),
                             QStringLiteral("-testsubmode=convertProtokoll"), file(QStringLiteral("a.tolm2017"))});
        QCOMPARE(run(*window), 1);
        const QString xml = QString::fromUtf8(CaseFileFixture::contentsOf(file(QStringLiteral("a.tolm2017.proto"))));
        QVERIFY2(xml.startsWith(QStringLiteral("<!DOCTYPE Protokoll><Protokoll>")), qPrintable(xml));
        QVERIFY(xml.contains(QStringLiteral("<Fall>a.tolm2017</Fall>")));
        QVERIFY(xml.contains(QStringLiteral("<Protokolleintraege")));
        QVERIFY(!xml.contains(QStringLiteral("<Timestamp>")));
        // An entry of this session, with a text that needs escaping.
        ModeFixture::activeCase()->Protokoll()->Add(100, 7, QStringLiteral("<b>&"), 3);
        CaseFileCycle(*window, *window->passCaseGate(), *HortelParameter::getInstanz()).exportProtocol(file(QStringLiteral("a.tolm2017")));
        const QString second = QString::fromUtf8(CaseFileFixture::contentsOf(file(QStringLiteral("a.tolm2017.proto"))));
        QVERIFY(second.contains(QStringLiteral("<Action>DatenGeaendert</Action>")));
        QVERIFY(second.contains(QStringLiteral("<Session>1</Session>")));
        QVERIFY(second.contains(QStringLiteral("<IdWo>3</IdWo>")));
        QVERIFY(second.contains(QStringLiteral("<Data2>&lt;b&gt;&amp;</Data2>")));
    }

    void autoTestModes()
    {
        auto window = start({QStringLiteral("-TEST=DATENBASETEST"), QStringLiteral("-testflags=3")});
        LogCapture log;
        QCOMPARE(window->runAutoTest(HortelParameter::getInstanz()), 1);
        QVERIFY(log.contains(QStringLiteral("info       Testflags: 3 (hexadezimal 0x3)")));
        QVERIFY(log.contains(QStringLiteral("try DatenBaseTest")));
        QVERIFY(log.contains(QStringLiteral("Test Runtest ende")));
        QVERIFY(!log.contains(QStringLiteral("ERROR")));
        // The dump of the sub-test "export_<kind>" goes on after the assertion.
        window = start({QStringLiteral("-TEST=KEINTEST"), QStringLiteral("-subtest=export_Protokoll")});
        ModeFixture::activeCase()->Protokoll()->Add(100, 7, QStringLiteral("N[M]\\N0001"));
        log.clear();
        QCOMPARE(window->runAutoTest(HortelParameter::getInstanz()), 1);
        QVERIFY(log.contains(QStringLiteral("Test: KEINTEST ist nicht implementiert! tests.conf prüfen!")));
        QVERIFY(log.contains(QStringLiteral("=== PROTOKOLL ===")));
        QVERIFY(log.contains(QStringLiteral(";DatenGeaendert;7;0;N[M]\\N0001")));
        QVERIFY(log.contains(QStringLiteral("Test Runtest ende")));
    }

    // Last but one: ending a run ends the test's event loops for good.
    void exportWithCasesEndsBeforeTheChain()
    {
        auto window = start({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"), QStringLiteral("-EXPORT=x"),
                             m_dir.path()});
        LogCapture log;
        QCOMPARE(run(*window), 1);
        QVERIFY(vnTestRun::hasEnded());
        QCOMPARE(log.count(QStringLiteral("try Laden(1)")), 1);
        QVERIFY(!log.contains(QStringLiteral("try Speichern")));
        // Named by the loaded case's file, in the data folder.
        QVERIFY(QFileInfo::exists(QDir(GetGlobal()->GetWriteableHomeDir()).filePath(QStringLiteral("a.tolm2017.x"))));
        vnTestRun::resetEnded();
        // Outside a test run the export is logged and ignored.
        window = start({QStringLiteral("-EXPORT=x"), file(QStringLiteral("a.tolm2017"))});
        log.clear();
        QCOMPARE(run(*window), 1);
        QVERIFY(!vnTestRun::hasEnded());
        QVERIFY(log.contains(QStringLiteral("übergangen: EXPORT")));
    }

    // The first look records the log time; a look that finds it unchanged
    // ends the run, and the hard end follows.
    void watchdog()
    {
        FenuTest::startWith();
        setPrivateOption(QStringLiteral("TEST_MAX_LAUFZEIT"), DatenTyp(2));
        vnTestWatchdog::setMinuteMs(50);
        vnTestWatchdog::setHardEndForTests(&countHardEnd);
        LogCapture log;
        vnTestWatchdog::start();
        QVERIFY(vnTestWatchdog::isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(hardEnds.load() == 1, 10000);
        vnTestWatchdog::stop();
        QVERIFY(log.contains(QStringLiteral("Start watchTest mit 2 Minuten maximaler Laufzeit")));
        QVERIFY(log.contains(QStringLiteral("Seit mehr als 120 s kein logging!")));
        QVERIFY(log.contains(QStringLiteral("Seit mehr als 120 s kein erfolgreiches qApp->exit(0)! --> exit!")));
        // A log that goes on keeps the run alive until the normal end.
        hardEnds = 0;
        vnTestWatchdog::start();
        for (int i = 0; i < 20; ++i) {
            vn_logInfo(QStringLiteral("try %1").arg(i));
            QTest::qSleep(20);
        }
        vnTestWatchdog::stop();
        QVERIFY(!vnTestWatchdog::isRunning());
        QCOMPARE(hardEnds.load(), 0);
        vnTestWatchdog::setHardEndForTests(nullptr);
        vnTestWatchdog::setMinuteMs(60000);
    }
};

FENU_TEST_MAIN(FenuTestRunTest)
#include "tst_fenutest.moc"
