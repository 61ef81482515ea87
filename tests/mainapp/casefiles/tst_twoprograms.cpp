// Two programs on one case file, each a process of its own (caseprogram):
// whatever the order of their opens and saves, never do both succeed and
// never is a change lost; a save killed at any step leaves the old or the new
// file, complete, and the next load removes what the killed save left.
#include "fenutest.h"
#include "casefilefixture.h"

#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/steuer.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

namespace {

class CaseProgram
{
public:
    explicit CaseProgram(const QString& home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FENU_HOME"), home);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(FENU_CASE_PROGRAM), QStringList());
    }

    ~CaseProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(30000))
                m_process.kill();
        }
    }

    // Written at once, not when the next reply is awaited.
    void send(const QString& command)
    {
        m_process.write((command + QLatin1Char('\n')).toUtf8());
        m_process.waitForBytesWritten(30000);
    }
    // The next line the program answers; empty when it gave none.
    QString reply()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000))
                return QString();
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    QString ask(const QString& command)
    {
        send(command);
        return reply();
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
    void quit()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
    }

private:
    QProcess m_process;
};

// A case file with this last name, written by this process.
void writeCase(const QString& path, const QString& lastName)
{
    CaseFileFixture::CaseContents contents;
    contents.last = lastName;
    CaseFileFixture::writeCase(path, contents);
}

using CaseFileFixture::lastNameIn;

QStringList leftoversBeside(const QString& path)
{
    const QFileInfo file(path);
    return file.absoluteDir().entryList({file.fileName() + QStringLiteral(".tmp-*")}, QDir::Files | QDir::Hidden);
}

// A opens the case first, B second (write-protected); each sets the last
// name to its letter.
void openBothAndChange(CaseProgram& a, const QString& pathOfA, CaseProgram& b, const QString& pathOfB)
{
    QCOMPARE(a.ask(QStringLiteral("open ") + pathOfA), QStringLiteral("open 1 0"));
    QCOMPARE(b.ask(QStringLiteral("open ") + pathOfB), QStringLiteral("open 1 1"));
    QCOMPARE(a.ask(QStringLiteral("set A")), QStringLiteral("set"));
    QCOMPARE(b.ask(QStringLiteral("set B")), QStringLiteral("set"));
}

} // namespace

class TwoProgramsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_home;

    // Saves killed after each of their steps in turn: the file is the old
    // or the new case, complete; the killed program's leftovers and lock go
    // at the next open. Each round's program is the next open of the round
    // before it, and starts while that round still runs.
    void killSaves(const QString& fileName, int rounds)
    {
        const QString path = m_dir.filePath(fileName);
        writeCase(path, QStringLiteral("Alt"));
        QString before = QStringLiteral("Alt");
        int leftBehind = 0;
        auto program = std::make_unique<CaseProgram>(m_home);
        for (int round = 0; round <= rounds; ++round) {
            const int step = round % 3;
            auto next = round < rounds ? std::make_unique<CaseProgram>(m_home) : nullptr;
            QCOMPARE(program->ask(QStringLiteral("open ") + path), QStringLiteral("open 1 0"));
            if (round > 0) {
                QCOMPARE(leftoversBeside(path), QStringList());
                const QString name = lastNameIn(path);
                QVERIFY2(name == before || name == QStringLiteral("Neu%1").arg(round - 1), qPrintable(name));
                before = name;
            }
            if (!next)
                break;
            QCOMPARE(program->ask(QStringLiteral("fill 5000")), QStringLiteral("fill"));
            QCOMPARE(program->ask(QStringLiteral("set Neu%1").arg(round)), QStringLiteral("set"));
            program->send(QStringLiteral("steps"));
            program->send(QStringLiteral("save"));
            QString line;
            do
                line = program->reply();
            while (!line.isEmpty() && line != QStringLiteral("step %1").arg(step));
            QCOMPARE(line, QStringLiteral("step %1").arg(step));
            program->kill();
            leftBehind += leftoversBeside(path).size();
            program = std::move(next);
        }
        qInfo("kills during save: %d leftover files, all removed by the next open", leftBehind);
        QVERIFY(leftBehind > 0);
    }

    // Both save a new case under the same name at the same moment: one wins,
    // and the file holds the winner's case.
    void raceSaves(const QString& prefix, int rounds)
    {
        CaseProgram a(m_home);
        CaseProgram b(m_home);
        int winsA = 0;
        int winsB = 0;
        for (int round = 0; round < rounds; ++round) {
            const QString path = m_dir.filePath(QStringLiteral("%1%2.tolm2017").arg(prefix).arg(round));
            // Cases big enough that the saves overlap.
            for (CaseProgram* program : {&a, &b}) {
                QCOMPARE(program->ask(QStringLiteral("close")), QStringLiteral("close"));
                QCOMPARE(program->ask(QStringLiteral("name ") + path), QStringLiteral("name"));
                QCOMPARE(program->ask(QStringLiteral("fill 2000")), QStringLiteral("fill"));
            }
            QCOMPARE(a.ask(QStringLiteral("set A%1").arg(round)), QStringLiteral("set"));
            QCOMPARE(b.ask(QStringLiteral("set B%1").arg(round)), QStringLiteral("set"));
            // Who is asked first changes from round to round.
            CaseProgram& first = round % 2 == 0 ? a : b;
            CaseProgram& second = round % 2 == 0 ? b : a;
            first.send(QStringLiteral("save"));
            second.send(QStringLiteral("save"));
            const QString replyA = a.reply();
            const QString replyB = b.reply();
            const bool savedA = replyA.startsWith(QLatin1String("save 1"));
            const bool savedB = replyB.startsWith(QLatin1String("save 1"));
            QVERIFY2(savedA != savedB, qPrintable(QStringLiteral("round %1: %2 %3").arg(round).arg(savedA).arg(savedB)));
            QCOMPARE(lastNameIn(path), (savedA ? QStringLiteral("A%1") : QStringLiteral("B%1")).arg(round));
            winsA += savedA ? 1 : 0;
            winsB += savedB ? 1 : 0;
        }
        qInfo("simultaneous saves: A won %d, B won %d of %d", winsA, winsB, rounds);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_home = m_dir.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(m_home));
    }

    // A opens, B opens (write-protected), A saves, B saves: B is refused and
    // offered save-as (cancelled here); A's change stays.
    void openOpenSaveSave()
    {
        const QString path = m_dir.filePath(QStringLiteral("gemeinsam.tolm2017"));
        writeCase(path, QStringLiteral("Alt"));
        CaseProgram a(m_home);
        CaseProgram b(m_home);
        openBothAndChange(a, path, b, path);
        QCOMPARE(a.ask(QStringLiteral("save")), QStringLiteral("save 1 0"));
        QCOMPARE(b.ask(QStringLiteral("save")), QStringLiteral("save 0 2"));  // lock message, save-as
        QCOMPARE(lastNameIn(path), QStringLiteral("A"));
        QVERIFY(FenuTest::isPrivateFile(path));

        // A saves and ends; B still may not overwrite what A saved.
        QCOMPARE(a.ask(QStringLiteral("set A2")), QStringLiteral("set"));
        QCOMPARE(a.ask(QStringLiteral("save")), QStringLiteral("save 1 0"));
        a.quit();
        QCOMPARE(b.ask(QStringLiteral("save")), QStringLiteral("save 0 2"));
        QCOMPARE(lastNameIn(path), QStringLiteral("A2"));
    }

    // One case reached through two names (a link to it, a second hard
    // link): the second program finds it locked and may not save it; a save
    // through the link replaces the file it leads to and keeps the link.
    void oneCaseThroughTwoNames_data()
    {
        QTest::addColumn<bool>("symbolic");
        QTest::newRow("symbolic link") << true;
        QTest::newRow("hard link") << false;
    }

    void oneCaseThroughTwoNames()
    {
        QFETCH(bool, symbolic);
        const QString path = m_dir.filePath(symbolic ? QStringLiteral("echt.tolm2017") : QStringLiteral("hart.tolm2017"));
        const QString other = path + QStringLiteral(".zweiter-name.tolm2017");
        writeCase(path, QStringLiteral("Alt"));
        QVERIFY(symbolic ? QFile::link(path, other)
                         : ::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0);
        CaseProgram a(m_home);
        CaseProgram b(m_home);
        openBothAndChange(a, other, b, path);
        // A hard-linked file becomes a file of its own, which A is told.
        QCOMPARE(a.ask(QStringLiteral("save")), symbolic ? QStringLiteral("save 1 0") : QStringLiteral("save 1 1"));
        QCOMPARE(b.ask(QStringLiteral("save")), QStringLiteral("save 0 2"));
        QCOMPARE(lastNameIn(other), QStringLiteral("A"));
        QCOMPARE(QFileInfo(other).isSymLink(), symbolic);
        QCOMPARE(lastNameIn(path), symbolic ? QStringLiteral("A") : QStringLiteral("Alt"));
    }

    // Fifty rounds of saves at the same moment, in two series that run side
    // by side.
    void simultaneousSaves() { raceSaves(QStringLiteral("neu"), 25); }
    void simultaneousSavesSecondSeries() { raceSaves(QStringLiteral("zweit"), 25); }

    // Twelve saves killed, four after each step, in two series that run
    // side by side.
    void killDuringSave() { killSaves(QStringLiteral("abbruch.tolm2017"), 6); }
    void killDuringSaveSecondSeries() { killSaves(QStringLiteral("abbruch2.tolm2017"), 6); }
};

FENU_TEST_MAIN(TwoProgramsTest)
#include "tst_twoprograms.moc"
