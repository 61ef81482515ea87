// Whole test runs of the program, as scripts/regression starts them:
// offscreen, with a home of their own; the exit status and the log.
#include "fenutest.h"
#include "modefixture.h"

#include "core/project/programmode.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A status of -1 means that the run gave no exit code: it could not be started, took too long or
// crashed. In the first two cases the log stays empty as well, so a test that compares the status
// with 0 or 1 fails for each of them.
struct Run
{
    int status = -1;
    QString log;
};

} // namespace

// The tests share one temporary folder that lives as long as the test object. Each of them
// therefore puts its cases under a name of its own ("r", "t", "geschuetzt.tolm2017"), while "home"
// is common to the runs and emptied before each of them.
class TestRunTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Starts the program in a fresh home and waits for its end. Removing the old home first is
    // what makes the counts of log lines meaningful: lines of an earlier run would be counted too.
    Run runProgram(const QStringList& arguments)
    {
        const QString home = path(QStringLiteral("home"));
        QDir(home).removeRecursively();
        QDir().mkpath(home);
        // The two variables are added to a copy of the system's environment, so that the program
        // still finds what it needs there, such as library paths.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FENU_HOME"), home);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(FENU_PROGRAM), arguments);
        Run run;
        // The limit is two minutes, given in milliseconds. False also comes back when the program
        // could not be started. After the kill the second wait lets the process end before the
        // QProcess is destroyed.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        QFile log(QDir(home).filePath(QStringLiteral("data/fenu.log")));
        log.open(QIODevice::ReadOnly);
        run.log = QString::fromUtf8(log.readAll());
        // Qt defines the exit code only for a normal exit; after a crash the value is not to be
        // used, hence the -1.
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return run;
    }

    // QFile::copy does not overwrite an existing file, so a sample can be copied only once into
    // the same folder.
    void copySample(const QString& name, const QString& folder)
    {
        QDir().mkpath(folder);
        QFile::copy(QStringLiteral(FENU_SAMPLE_INSTALL_DIR "/resources/") + name, QDir(folder).filePath(name));
    }

private slots:
    void twoSampleCasesPass()
    {
        const QString folder = path(QStringLiteral("r"));
        copySample(QStringLiteral("konfigurator_ledig.conf2017"), folder);
        copySample(QStringLiteral("konfigurator_verheiratet.conf2017"), folder);
        const Run run = runProgram({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"), folder});
        QVERIFY2(run.status == 0, qPrintable(run.log));
        // One line for each case and each of the two loads: two cases give 2 and 2.
        QCOMPARE(run.log.count(QStringLiteral("try Laden(1)")), 2);
        QCOMPARE(run.log.count(QStringLiteral("try Laden(2)")), 2);
        QVERIFY(run.log.contains(QStringLiteral("Testlauf beendet mit Status 0: 0 Fehler")));
    }

    // A damaged case fails the run and is named; the other still runs.
    void truncatedCaseFails()
    {
        const QString folder = path(QStringLiteral("t"));
        copySample(QStringLiteral("konfigurator_ledig.conf2017"), folder);
        const QString damaged = QDir(folder).filePath(QStringLiteral("kaputt.tolm2017"));
        ModeFixture::writeCase(damaged, PROGRAM_MODE::EST);
        // Keeps the first 1000 bytes, so that the file exists and has a proper beginning but
        // breaks off.
        QFile::resize(damaged, 1000);
        const Run run = runProgram({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"), folder});
        QCOMPARE(run.status, 1);
        QVERIFY(run.log.contains(QStringLiteral("Der Fall \"%1\" wurde nicht geladen.").arg(damaged)));
        // Of the two cases in the folder only the intact sample gets as far as the second load,
        // hence 1 and not 2.
        QCOMPARE(run.log.count(QStringLiteral("try Laden(2)")), 1);
    }

    // The password question is logged and cancelled: no hang, status 1.
    void protectedCaseFails()
    {
        const QString locked = path(QStringLiteral("geschuetzt.tolm2017"));
        ModeFixture::writeCase(locked, PROGRAM_MODE::EST, QStringLiteral("Geheim!1"));
        // Here the last argument is the case file itself, not a folder of cases as in the tests
        // above.
        const Run run = runProgram({QStringLiteral("-TEST=REGRESSION"), QStringLiteral("-iotest"), locked});
        QCOMPARE(run.status, 1);
        QVERIFY(run.log.contains(QStringLiteral("Testlauf ohne Anzeige, Kennwort geschlossen")));
        QVERIFY(run.log.contains(QStringLiteral("Der Fall \"%1\" wurde nicht geladen.").arg(locked)));
    }

    void automatedTestRuns()
    {
        // The same variable takes three runs in turn. Each starts with an emptied home, so every
        // check of the log sees the lines of its own run only.
        Run run = runProgram({QStringLiteral("-TEST=DATENBASETEST")});
        QVERIFY2(run.status == 0, qPrintable(run.log));
        QVERIFY(run.log.contains(QStringLiteral("info       Programm: ")));
        QVERIFY(run.log.contains(QStringLiteral("Test Runtest ende")));
        run = runProgram({QStringLiteral("-TEST=KEINTEST")});
        QCOMPARE(run.status, 1);
        QVERIFY(run.log.contains(QStringLiteral("Test: KEINTEST ist nicht implementiert! tests.conf prüfen!")));
        // An I/O test without cases cannot run.
        run = runProgram({QStringLiteral("-iotest")});
        QCOMPARE(run.status, 1);
        QVERIFY(run.log.contains(QStringLiteral("Keine Fälle für den Testlauf")));
    }
};

FENU_TEST_MAIN(TestRunTest)
#include "tst_testrun.moc"
