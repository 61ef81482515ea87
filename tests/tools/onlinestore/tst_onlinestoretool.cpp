/*
 * Runs the store's commands in this process with scripted password answers, and checks their exit
 * codes and what they leave in the store. The steps of the one test build on each other through
 * the same temporary folder: the account must exist before a case can be put, and the case must be
 * put before the store can list it.
 */
#include "fenutest.h"
#include "scriptedconsole.h"

#include "casefilefixture.h"
#include "core/cloud/onlinestorefolder.h"
#include "onlinestore/onlinestorecommands.h"

#include <QTemporaryDir>

// The online storage's demo tool: an account, then a case put into it, both
// with the password asked for and never kept in the clear.
class OnlineStoreToolTest : public QObject
{
    Q_OBJECT

private slots:
    void accountAndCase()
    {
        QTemporaryDir dir;
        const OnlineStoreFolder store(dir.filePath(QStringLiteral("store")), QStringLiteral("client-a"));
        ScriptedConsole console;
        OnlineStoreCommands commands(store, console);

        // Making an account takes two entries that must agree. The mismatch ends with 1 and leaves
        // the name free, so the next run can still create anna.
        console.secrets = QStringList{QStringLiteral("Geheim#17"), QStringLiteral("anders")};
        QCOMPARE(commands.run({QStringLiteral("account"), QStringLiteral("anna")}), 1);
        console.secrets = QStringList{QStringLiteral("Geheim#17"), QStringLiteral("Geheim#17")};
        QCOMPARE(commands.run({QStringLiteral("account"), QStringLiteral("anna")}), 0);
        QFile records(dir.filePath(QStringLiteral("store/store.json")));
        QVERIFY(records.open(QIODevice::ReadOnly));
        QVERIFY(!records.readAll().contains("Geheim#17"));

        const QString vat = dir.filePath(QStringLiteral("Laden.umsatz2017"));
        CaseFileFixture::CaseContents contents;
        contents.mode = 0x80;
        CaseFileFixture::writeCase(vat, contents);
        console.secrets = QStringList{QStringLiteral("falsch")};
        QCOMPARE(commands.run({QStringLiteral("put"), QStringLiteral("anna"), vat}), 1);
        console.secrets = QStringList{QStringLiteral("Geheim#17")};
        // The name is given without an ending; the listing below shows that the local file's
        // ".umsatz2017" was added to it.
        QCOMPARE(commands.run({QStringLiteral("put"), QStringLiteral("anna"), vat, QStringLiteral("--name"),
                               QStringLiteral("Laden Muster")}),
                 0);
        const CloudResult login = store.login(QStringLiteral("anna"), QStringLiteral("Geheim#17"));
        const QList<cloudFile> files = store.listFiles(login.account).files;
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().humanReadableFileName(), QStringLiteral("Laden Muster.umsatz2017"));
        QCOMPARE(files.first().taxKind, QStringLiteral("UST"));
        QCOMPARE(files.first().year, 2017);
        QCOMPARE(files.first().size, QFileInfo(vat).size());

        // Not a case file, and wrong use.
        console.secrets = QStringList{QStringLiteral("Geheim#17")};
        // store.json exists and the password is right, so 1 here means the file itself was
        // refused. The missing path below is wrong use and gives 2.
        QCOMPARE(commands.run({QStringLiteral("put"), QStringLiteral("anna"), records.fileName()}), 1);
        QCOMPARE(commands.run({QStringLiteral("put"), QStringLiteral("anna")}), 2);
    }
};

FENU_TEST_MAIN(OnlineStoreToolTest)
#include "tst_onlinestoretool.moc"
