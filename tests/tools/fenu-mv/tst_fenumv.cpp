// The stand-in client-management program against a link served in this
// process: what it sends in which order, what it asks after a notice, and
// its client database.
#include "fenutest.h"

#include "clientdatabase.h"
#include "mvsession.h"

#include "peerlink/peerlinkserver.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using KvoPlatformApi::PeerLink::Notification;
using KvoPlatformApi::PeerLink::PeerLinkServer;
using KvoPlatformApi::PeerLink::Reply;
using KvoPlatformApi::PeerLink::Request;

namespace {

// The program's side: records the client-management messages and answers
// the status word.
struct RecordingProgram
{
    PeerLinkServer server;
    // One line per request, number and value first, then the text if there is one: w 102, l 0 and
    // text "/x" become "102 0 /x".
    QStringList received;
    // Returned as the value of request 200 only; the session test expects this 2 to be printed as
    // 0x00000002.
    quint32 status = 2;

    RecordingProgram()
    {
        // The handler captures this, so the object must stay where it was constructed. The text is
        // filled in by the last arg(), so a percent sign in a path is not taken for a placeholder.
        server.setHandler([this](const Request& request) {
            received << QStringLiteral("%1 %2%3").arg(request.w).arg(request.l).arg(
                            request.text ? QStringLiteral(" ") + *request.text : QString());
            Reply reply;
            reply.result = 1;
            if (request.w == 200)
                reply.value = status;
            return reply;
        });
    }
};

} // namespace

class FenuMvTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this class, so files made by one data row are still there for the
    // next.
    QTemporaryDir m_dir;
    QString socketPath() const { return m_dir.filePath(QStringLiteral("p.sock")); }

private slots:
    // The session starts the program, binds, hands over the client, asks for
    // the status after the notice and ends with the end notice.
    void session_data()
    {
        QTest::addColumn<bool>("caseExists");
        QTest::newRow("case there") << true;
        QTest::newRow("new case") << false;
    }

    void session()
    {
        QFETCH(bool, caseExists);
        RecordingProgram program;
        // Client number 3 and case number 4 differ, so swapping them would show up in the expected
        // "105 3" and "107 4".
        const MvClient client{3, QStringLiteral("10003"), QStringLiteral("Muster"), m_dir.path()};
        const MvCase fall{4, 2017, m_dir.filePath(QStringLiteral("Muster.tolm2017"))};
        // The first row leaves this file behind in the shared directory; without the removal the
        // second row would not be a new case.
        QFile::remove(fall.path);
        // Opening for writing creates an empty file, and the temporary QFile closes it at once.
        // Its presence is all that this row needs.
        if (caseExists)
            QFile(fall.path).open(QIODevice::WriteOnly);
        QString printed;
        QTextStream out(&printed);
        MvSession::Settings settings;
        settings.socketPath = socketPath();
        // No process is launched: "starting the program" means that the server in this process
        // begins to listen on the socket path.
        settings.startProgram = [&](QString*) { return program.server.listen(socketPath()); };
        MvSession mv(settings, out);
        QString error;
        QVERIFY2(mv.start(client, fall, QStringLiteral("/m/mandanten.db"), &error), qPrintable(error));
        const QString pid = QString::number(QCoreApplication::applicationPid());
        // The order is part of what is checked. "102" with the case path goes out only when the
        // file already existed, between "106 0" and "103"; a new case goes straight from "106 0"
        // to "103".
        QStringList sent{"100 " + pid, "200 0", "101 1", "105 3", "107 4", "106 0"};
        if (caseExists)
            sent << "102 0 " + fall.path;
        sent << "103 0 " + fall.path << "104 0 /m/mandanten.db";
        QCOMPARE(program.received, sent);

        // Emptied so that the next comparison sees only what the notice triggers.
        program.received.clear();
        QSignalSpy finished(&mv, &MvSession::finished);
        program.server.notify(QStringLiteral("mv"), Notification{QStringLiteral("mv_waitfor_fenu"), 0, 0, {}});
        // The notice arrives through the event loop, so the comparison is retried until exactly
        // one status request has been recorded or the time runs out.
        QTRY_COMPARE(program.received, QStringList{"200 0"});
        QVERIFY(printed.contains(QStringLiteral("Status 0x00000002 (Bit 2: gespeichert)")));
        mv.command(QStringLiteral("quit"));
        QCOMPARE(program.received.last(), QStringLiteral("100 0"));
        program.server.notify(QStringLiteral("mv"), Notification{QStringLiteral("WM_COMMAND"), 2018, 1, {}});
        // wait() counts only signals emitted while it runs, so a session that finished on "quit"
        // already, without waiting for the end notice, would fail here.
        QVERIFY(finished.wait(5000));
        QVERIFY(printed.contains(QStringLiteral("Nachricht WM_COMMAND 2018 1")));
    }

    // A program already serving the socket: refused before anything starts.
    void secondSessionRefused()
    {
        RecordingProgram program;
        QVERIFY(program.server.listen(socketPath()));
        bool started = false;
        QString printed;
        QTextStream out(&printed);
        MvSession::Settings settings;
        settings.socketPath = socketPath();
        // The assignment both records the call and reports success, so started stays false only if
        // start() refuses before it gets this far.
        settings.startProgram = [&](QString*) { return started = true; };
        MvSession mv(settings, out);
        QString error;
        // Empty client and case data are enough, because the refusal has to come before they
        // matter.
        QVERIFY(!mv.start(MvClient{1, {}, {}, m_dir.path()}, MvCase(), QString(), &error));
        QVERIFY(!started);
        QVERIFY(error.contains(QStringLiteral("bereits ein Steuerprogramm")));
        // Not a single request may reach the program that is already running, so its own session
        // is left undisturbed.
        QVERIFY(program.received.isEmpty());
    }

    // Clients and cases go in as bound values and come back as written.
    void clientDatabase()
    {
        MvClientDatabase db(m_dir.filePath(QStringLiteral("mandanten")));
        QString error;
        QVERIFY2(db.open(&error), qPrintable(error));
        // The quotes would end a string literal if the values were pasted into the statement text;
        // reading them back unchanged below shows that they were not.
        const MvClient client{1, QStringLiteral("1'; DROP TABLE Mandanten; --"), QStringLiteral("O'Brien"),
                              db.folder() + QStringLiteral("/1")};
        QVERIFY2(db.addClient(client, &error), qPrintable(error));
        // The case's own path is left empty; the file name is passed separately and comes back
        // joined to the client's folder, as ".../1/a.tolm2017".
        QVERIFY2(db.addCase(1, MvCase{7, 2017, QString()}, QStringLiteral("a.tolm2017"), &error), qPrintable(error));
        // A client number that is taken is refused, and the list still holds one client.
        QVERIFY(!db.addClient(client, &error));
        QCOMPARE(db.clients().size(), 1);
        QCOMPARE(db.client(1).nummer, client.nummer);
        QCOMPARE(db.client(1).name, client.name);
        QCOMPARE(db.client(1).folder, client.folder);
        // A lookup that finds nothing returns number 0, for clients as for cases, so 0 cannot
        // serve as a real number.
        QCOMPARE(db.client(2).number, 0u);
        QCOMPARE(db.caseOf(client, 2017).fallNr, 7u);
        QCOMPARE(db.caseOf(client, 2017).path, client.folder + QStringLiteral("/a.tolm2017"));
        QCOMPARE(db.caseOf(client, 2016).fallNr, 0u);
        // Masks out all but the read bits of group and others; the empty result means that neither
        // may read the folder.
        QCOMPARE(QFile::permissions(db.folder()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    // "set" changes one column of PersData or FallAngaben, the name checked
    // against the tables, the value bound; the keys, other names and a date
    // that does not exist are refused.
    void setColumn_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // An empty "shown" marks a row that must be refused; otherwise it is the line expected in
        // the output of show().
        QTest::addColumn<QString>("shown");
        QTest::newRow("master data") << "TelefonMG" << "0711 4711" << "TelefonMG = 0711 4711";
        QTest::newRow("processing data") << "Notizen" << "Rückruf bei O'Brien" << "Notizen = Rückruf bei O'Brien";
        QTest::newRow("statement as a name") << "x; DROP TABLE PersData" << "1" << "";
        QTest::newRow("key") << "MandantNr" << "2" << "";
        QTest::newRow("birth date") << "Geburtsdatum" << "28.02.1990" << "Geburtsdatum = 28.02.1990";
        QTest::newRow("impossible birth date") << "Geburtsdatum" << "31.02.1990" << "";
        QTest::newRow("impossible processing date") << "DatumFrist" << "2018-02-30" << "";
    }

    void setColumn()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        // A folder of its own for each row, so every row adds client 1 to a fresh database.
        const QTemporaryDir folder;
        MvClientDatabase db(folder.filePath(QStringLiteral("mandanten")));
        QString error;
        QVERIFY2(db.open(&error), qPrintable(error));
        QVERIFY(db.addClient({1, QStringLiteral("1"), QStringLiteral("A"), db.folder() + QStringLiteral("/1")}, &error));
        // Empty records are created in both tables first, so that a column of either has a row to
        // be changed in.
        QVERIFY(db.setPersData(1, {}, &error));
        QVERIFY(db.addFallAngaben(1, 1, {}, &error));
        // The expected result follows from the row: "28.02.1990" has a line to show and must
        // succeed, "31.02.1990" has none and must fail.
        QCOMPARE(db.setColumn(1, 1, column, value, &error), !shown.isEmpty());
        if (shown.isEmpty())
            QVERIFY2(error.contains(column), qPrintable(error));
        else
            QVERIFY(db.show(1).contains(shown));
        // Checked after refusals too: the table is still there and the key is still 1, even in the
        // row that tried to set MandantNr to 2.
        QVERIFY(db.show(1).contains(QStringLiteral("[PersData]")));
        QVERIFY(db.show(1).contains(QStringLiteral("MandantNr = 1")));
    }
};

FENU_TEST_MAIN(FenuMvTest)
#include "tst_fenumv.moc"
