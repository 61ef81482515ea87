/*
 * Checks the log against real files below the test home: the form of a line, dropped repeats,
 * assertion text, a second file, an unusable path and the line of a performance checker. Most
 * tests open a LogCapture, log, and compare the captured lines; some read the file back as well.
 * The log path, the message context and the counts belong to the process and outlive a test
 * function, so a test sets or restores those it depends on.
 */
#include "fenutest.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "base/perf/scopeperformancechecker.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace KvoPlatformApi;

class LogTest : public QObject
{
    Q_OBJECT

private slots:
    void foldersLiveBelowFenuHome()
    {
        const QString home = FenuTest::homeDir();
        for (const QString& dir : {Directories::settingsDir(), Directories::dataDir(),
                                   Directories::saveDir(), Directories::tempDir()}) {
            QVERIFY2(dir.startsWith(home), qPrintable(dir));
            QVERIFY(QFileInfo(dir).isDir());
        }
        QCOMPARE(vn_getLogFile(), Directories::dataDir() + QStringLiteral("/fenu.log"));
    }

    void linesCarryTimeLevelSourceAndLine()
    {
        LogCapture capture;
        vn_logInfo(QStringLiteral("first\nsecond"));
        // Gives the line of the vn_logInfo call just above, which the log line must name; anything
        // put between the two breaks the match.
        const int line = __LINE__ - 1;
        vn_logError("broken");
        QCOMPARE(capture.lines().size(), 2);
        // The pattern wants a backslash and an n between the two words, not a line break: a
        // message with a newline stays one line of the log, which is why two calls make two lines
        // above.
        const QRegularExpression shape(QStringLiteral(
            R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} INFO base/tst_log\.cpp:%1 first\\nsecond$)").arg(line));
        QVERIFY2(shape.match(capture.lines().at(0)).hasMatch(), qPrintable(capture.lines().at(0)));
        QVERIFY(capture.lines().at(1).contains(QLatin1String(" ERROR ")));

        QFile file(vn_getLogFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString content = QString::fromUtf8(file.readAll());
        QVERIFY(content.contains(capture.lines().at(0) + QLatin1Char('\n')));
    }

    // A line that repeats in a loop is written a few times and then one line
    // says how many were dropped; other lines go on meanwhile.
    void repeatedLinesAreDroppedAndCounted()
    {
        LogCapture capture;
        // The texts differ in their number and still count as one repeated line: 20 are written
        // and 980 dropped.
        for (int i = 0; i < 1000; ++i)
            vn_logWarning(QStringLiteral("Wiederholung %1").arg(i));
        vn_logInfo(QStringLiteral("andere Stelle"));
        for (const QString& other : {QStringLiteral("anderer Text a"), QStringLiteral("anderer Text b")})
            vn_logWarning(other);
        // The count of dropped lines must be written before lines() is read, since it is expected
        // as the last line.
        Log::flushDroppedCounts();
        const QStringList lines = capture.lines();
        QCOMPARE(capture.count(QStringLiteral("Wiederholung")), 20);
        QVERIFY(capture.contains(QStringLiteral("andere Stelle")));
        QVERIFY(capture.contains(QStringLiteral("anderer Text b")));
        QVERIFY2(lines.last().endsWith(QLatin1String("980 weitere gleiche Zeilen nicht geschrieben")),
                 qPrintable(lines.last()));
        // 20 repeats, 1 line from the other place, 2 other texts and 1 line with the count make
        // 24.
        QCOMPARE(lines.size(), 24);
        QVERIFY(FenuTest::isPrivateFile(vn_getLogFile()));
        // Forgotten repeats: the line is written again at once.
        Log::forgetRepeats();
        vn_logWarning(QStringLiteral("Wiederholung 1000"));
        QCOMPARE(capture.count(QStringLiteral("Wiederholung")), 21);
    }

    void assertionsFormatTheirText()
    {
        LogCapture capture;
        // The log line names the place passed as arguments, not the place of this call.
        const bool wantBreak = vn_logAssert("mainapp/fenucmd2", 315, "%s", "control && \"x\"");
        kvo_logAssert("ztools/zapp/zapph/vnevent", 97, QStringLiteral("Kein Stringwert gesetzt."));
        QVERIFY(!wantBreak);
        QVERIFY(capture.lines().at(0).endsWith(QLatin1String("ASSERT mainapp/fenucmd2:315 control && \"x\"")));
        QVERIFY(capture.lines().at(1).endsWith(QLatin1String("ztools/zapp/zapph/vnevent:97 Kein Stringwert gesetzt.")));
    }

    // The facilities of test runs: the context before later lines, a second
    // file while it is open, the time of the last line, the counts.
    void testRunFacilities()
    {
        const QString second = QDir(FenuTest::homeDir()).filePath(QStringLiteral("zweit.log"));
        QVERIFY(!vn_isLogFile());
        QVERIFY(vn_openLogFile(second, false));
        QVERIFY(vn_isLogFile());
        // Warnings logged by earlier tests would otherwise add to the count of 1 expected at the
        // end.
        KvoPlatformApi::Log::resetCounts();
        LogCapture capture;
        vn_logSetKontext(QStringLiteral("fall.tolm2017"), QString(), QString());
        const QString before = vn_getLastLogTime();
        vn_logError(QStringLiteral("Befund"));
        QVERIFY(vn_getLastLogTime() != before);
        vn_logSetKontext(QString(), QString(), QString());
        // A section writes its title and then one line for each line of its text, so after the
        // error at 0 the title is at 1, a at 2 and b at 3.
        vn_logSection(QStringLiteral("Navi"), QStringLiteral("a\nb"));
        // Ends the second file but leaves it on the disk, where it is read back below; the warning
        // that follows must be missing from it.
        vn_deleteLogFile();
        QVERIFY(!vn_isLogFile());
        vn_logWarning(QStringLiteral("danach"));
        QVERIFY(capture.lines().at(0).contains(QLatin1String(" ERROR ")));
        QVERIFY(capture.lines().at(0).endsWith(QLatin1String(" fall.tolm2017: Befund")));
        QVERIFY(capture.lines().at(1).endsWith(QLatin1String("=== Navi ===")));
        QVERIFY(capture.lines().at(3).endsWith(QLatin1String(" b")));
        QVERIFY(vn_isAnyError());
        QCOMPARE(KvoPlatformApi::Log::count(KvoPlatformApi::LogLevel::Warning), 1);
        QFile file(second);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QLatin1String("fall.tolm2017: Befund")));
        QVERIFY(!text.contains(QLatin1String("danach")));
    }

    // A pipe or a link where the log file belongs is never written (nor
    // waited on): logging goes on in memory and the reason is given once.
    void anUnusableLogFileIsToldOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << QStringLiteral("pipe");
        QTest::newRow("link") << QStringLiteral("link");
    }

    void anUnusableLogFileIsToldOnce()
    {
        QFETCH(QString, kind);
        const QString saved = Log::file();
        const QDir home(FenuTest::homeDir());
        const QString path = home.filePath(QStringLiteral("fenu-") + kind + QStringLiteral(".log"));
        // Left uncreated, so that its absence at the end shows that nothing was written through
        // the link.
        const QString target = home.filePath(QStringLiteral("ziel.txt"));
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(target, path));
        Log::setFile(path);
        LogCapture capture;
        vn_logInfo(QStringLiteral("eins"));
        vn_logInfo(QStringLiteral("zwei"));
        const QString first = Log::takeUnusableReason();
        const QString second = Log::takeUnusableReason();
        // Set back before the checks, because a failed check returns from the function and would
        // leave later tests with the unusable path.
        Log::setFile(saved);

        QCOMPARE(capture.lines().size(), 2);
        QCOMPARE(first, UserFile::describe(UserFile::State::NotRegular));
        QVERIFY(second.isEmpty());
        QVERIFY(!QFile::exists(target));
    }

    void performanceCheckerWritesSnapshotsOnExit()
    {
        LogCapture capture;
        {
            // The checker writes its line when it is destroyed, so the block must end before the
            // capture is examined.
            ScopePerformanceChecker checker(QStringLiteral("initAllLocal"), 2, vn_getLogFile());
            checker.snapshot(QStringLiteral("ParserfunctionFactory"));
            checker.snapshot(QStringLiteral("PN init"));
            QCOMPARE(checker.snapshots().size(), 2);
        }
        QCOMPARE(capture.count(QStringLiteral("perf initAllLocal [type 2]: ParserfunctionFactory ")), 1);
        QVERIFY(capture.lines().last().contains(QLatin1String("; PN init ")));
        QVERIFY(capture.lines().last().contains(QLatin1String("total ")));
    }
};

FENU_TEST_MAIN(LogTest)
#include "tst_log.moc"
