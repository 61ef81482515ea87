// The sample-letter lists ("$MBR") and the macros of the add-on modules,
// the help association's connector and the online storage.
#include "core/data/datentyp.h"
#include "fenutest.h"

#include "personcase.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/cloud/foldercloudstorage.h"
#include "core/cloud/onlinestorefolder.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/global/mandantglobal.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "gui/letters/patternletter.h"
#include "gui/links/vnhtmlview.h"
#include "gui/links/vnlinkdispatcher.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/interaction/scripteduserinteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace PersonCase;
using namespace KvoServices;

namespace {

// A connector of a help association's program as a test wants it.
class FakeConnector : public vnPlhImport
{
public:
    bool connected = false;
    QString info;
    bool isConnected() const override { return connected; }
    // Text comes back for kind 1 alone and regardless of connected. An empty $GETPLHMANDANT while
    // not connected therefore shows that the macro asked for the connection itself.
    QString getMandantInfo(int kind) const override { return kind == 1 ? info : QString(); }
};

// Callers append folder names directly, so the path has to end with a separator.
QString home()
{
    return KVO_ApplicationDirectories::getWriteableHomeDir();
}

// Creates the folders above the file and overwrites an older file. If opening fails, QVERIFY
// leaves just this helper: the failure is recorded, but the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// These tests use real folders below the writable home. A test that puts a letter there removes it
// again, because a file left behind could turn up in a later list.
class SampleLetterMacrosTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        HortelParameter::release();
        GetMandantGlobal(-1);
        // A test's connector is a local object, and a failed check returns before the test's own
        // reset. Without this line the next test would find a pointer to a dead object.
        vnPlhImport::setInstance(nullptr);
    }

    // Which list the arguments choose: USER and USERNEW are renamed, the
    // value VAR is tested before the kind, empty parts are dropped, and
    // fewer than two parts give the empty text without touching a folder.
    void listByArguments_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("foldersMade");
        QTest::newRow("all letters") << "GROUP,ALL" << "mbrLetters" << true;
        QTest::newRow("one group") << "GROUP,2" << "mbrLetters" << true;
        QTest::newRow("USER is TEMPLATE") << "USER,ALL" << "mbrLetters" << true;
        QTest::newRow("USERNEW is TEMPLATELIST") << "USERNEW,ALL" << "mbrTemplates" << true;
        QTest::newRow("VAR before IMPORT") << "IMPORT,VAR" << "mbrVariables" << true;
        QTest::newRow("import") << "IMPORT,X" << "mbrImport" << true;
        QTest::newRow("empty parts dropped") << ",GROUP,,1" << "mbrLetters" << true;
        // The folders do not depend on the kind: two parts suffice for them to be made, even when
        // no list follows.
        QTest::newRow("unknown kind") << "NEU,1" << "" << true;
        QTest::newRow("one argument") << "GROUP" << "" << false;
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("commas only") << ",," << "" << false;
    }
    void listByArguments()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, list);
        QFETCH(bool, foldersMade);
        // Both folders go first, so that their existence afterwards tells what this one call has
        // made.
        QDir(home() + QStringLiteral("Musterbriefe")).removeRecursively();
        QDir(home() + QStringLiteral("Musterbriefvorlagen")).removeRecursively();
        KvoPlatformApi::LogCapture log;
        const QString html = expand(QStringLiteral("$MBR(%1)").arg(arguments), parseStruct::DecoHtml);
        QVERIFY(!log.contains(QStringLiteral("nicht behandelt")));
        if (list.isEmpty())
            QCOMPARE(html, QString());
        else
            QVERIFY2(html.startsWith(QStringLiteral("<div class=\"mbrList %1\">").arg(list)), qPrintable(html));
        QCOMPARE(QFileInfo(home() + QStringLiteral("Musterbriefvorlagen")).isDir(), foldersMade);
        // The variables file is written for the VAR list and for no other, though the folder
        // exists with each of the lists.
        QCOMPARE(QFileInfo(home() + QStringLiteral("Musterbriefvorlagen/Variablen.html")).isFile(), list == "mbrVariables");
        QCOMPARE(QFileInfo(home() + QStringLiteral("Musterbriefe")).isDir(), foldersMade);
    }

    // The letters by group link to the letter of that kind and id; the
    // adapted list holds only letters with an adapted copy.
    void lettersAndTemplates()
    {
        const QString all = expand(QStringLiteral("$MBR(GROUP,ALL)"), parseStruct::DecoHtml);
        QVERIFY(all.contains(QStringLiteral("<h4>Einspruch und Änderung</h4>")));
        QVERIFY(all.contains(QStringLiteral("<a href=\"mbrbrowser:///1/1\">Einspruch gegen den Einkommensteuerbescheid</a>")));
        QVERIFY(all.contains(QStringLiteral("<a href=\"mbrbrowser:///3/6\">")));
        const QString group = expand(QStringLiteral("$MBR(GROUP,3)"), parseStruct::DecoHtml);
        QVERIFY(!group.contains(QStringLiteral("mbrbrowser:///1/1\"")));
        QVERIFY(group.contains(QStringLiteral("mbrbrowser:///3/6\"")));

        // A file of this name in the template folder is the adapted copy of letter 3/6, so USER
        // lists that letter and leaves out 1/1.
        writeFile(home() + QStringLiteral("Musterbriefvorlagen/bankverbindung.html"), "<p>angepasst</p>");
        const QString adapted = expand(QStringLiteral("$MBR(USER,ALL)"), parseStruct::DecoHtml);
        QVERIFY(adapted.contains(QStringLiteral("mbrbrowser:///3/6\"")));
        QVERIFY(!adapted.contains(QStringLiteral("mbrbrowser:///1/1\"")));
        QVERIFY(expand(QStringLiteral("$MBR(USERNEW,3)"), parseStruct::DecoHtml).contains(QStringLiteral("mbrbrowser:///3/6\"")));
        QFile::remove(home() + QStringLiteral("Musterbriefvorlagen/bankverbindung.html"));
    }

    // In a help association's edition the code among the arguments takes
    // its own folder "<code>-Musterschreiben" in the writable home; its
    // letters' names go in as written. Without the code the folder options
    // decide.
    void associationFolder_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("association");
        // The code is found at different places, as the fourth argument here and as the value in
        // the next row.
        QTest::newRow("with the code") << "USERNEW,ALL,Vorlagen,QLH" << true;
        QTest::newRow("code as the value") << "USERNEW,QLH" << true;
        QTest::newRow("without the code") << "USERNEW,ALL" << false;
    }
    void associationFolder()
    {
        QFETCH(QString, arguments);
        QFETCH(bool, association);
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=HQ_XKT_GREV")});
        const QString own = home() + QStringLiteral("QLH-Musterschreiben");
        // Folder and letter exist in every row, so the row without the code proves that the
        // argument, not the folder, makes the choice. The name carries a tag and a macro to show
        // that neither takes effect.
        writeFile(own + QStringLiteral("/<b>Mitglied $VAL(1).html"), "<p>Text</p>");
        const QString html = expand(QStringLiteral("$MBR(%1)").arg(arguments), parseStruct::DecoHtml);
        // The path shown, the escaped letter name and the link of kind 30 belong together: either
        // the three appear or none does.
        QCOMPARE(html.contains(QDir::toNativeSeparators(own).toHtmlEscaped()), association);
        QCOMPARE(html.contains(QStringLiteral("&lt;b&gt;Mitglied $VAL(1)")), association);
        QCOMPARE(html.contains(QStringLiteral("mbrbrowser:///30/1")), association);
        QDir(own).removeRecursively();
    }

    // In client management the letters lie below the client's folder; a
    // client folder that is no plain name is left out.
    void clientFolders_data()
    {
        QTest::addColumn<QString>("clientDir");
        QTest::addColumn<QString>("lettersBelow");
        QTest::newRow("client") << "Mandant 7" << "/Mandant 7/Musterbriefe";
        // The client folder is dropped, and the letters lie directly below the management folder.
        QTest::newRow("folder above") << "../x" << "/Musterbriefe";
    }
    void clientFolders()
    {
        QFETCH(QString, clientDir);
        QFETCH(QString, lettersBelow);
        // Removes itself at the end of the row with whatever the macro has created in it.
        QTemporaryDir clients;
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-mv=1")});
        GetMandantGlobal(1)->setMandantenDir(clients.path());
        GetMandantGlobal(1)->setMandantDir(clientDir);
        const QString html = expand(QStringLiteral("$MBR(GROUP,ALL)"), parseStruct::DecoHtml);
        QVERIFY2(html.contains(QStringLiteral("gespeichert in %1</p>")
                                   .arg(QDir::toNativeSeparators(clients.path() + lettersBelow).toHtmlEscaped())),
                 qPrintable(html));
        // The template folder lies beside the client folders, not inside one.
        QVERIFY(QFileInfo(clients.path() + QStringLiteral("/Musterbriefvorlagen")).isDir());
        // This lies outside the temporary folder, where the client folder's name would have led
        // had it been taken unchanged.
        QVERIFY(!QFileInfo(clients.path() + QStringLiteral("/../x")).exists());
    }

    // The browser shows the three lists; a letter's link opens it read-only.
    void browserPages()
    {
        // Kind 0 does not restrict the letters; the browser made with 1 further down leaves out
        // the group "An das Finanzamt".
        KVO::PatternLetterDialog browser(nullptr, 0);
        QCOMPARE(browser.pageCount(), 3);
        QVERIFY(browser.page(0)->toPlainText().contains(QStringLiteral("Einspruch gegen den Einkommensteuerbescheid")));
        QVERIFY(browser.page(0)->toPlainText().contains(QStringLiteral("An das Finanzamt")));
        QVERIFY(browser.page(1)->toHtml().contains(QStringLiteral("Ihre angepassten Vorlagen")));
        QVERIFY(browser.page(2)->toPlainText().contains(QStringLiteral("Steuernummer")));
        KVO::PatternLetterDialog objections(nullptr, 1);
        QVERIFY(!objections.page(0)->toPlainText().contains(QStringLiteral("An das Finanzamt")));

        // Has to exist before the link is followed: it stands in for the user and keeps a record
        // of the dialogs asked for.
        ScriptedUserInteraction script;
        QVERIFY(browser.page(0)->followLink(QStringLiteral("mbrbrowser:///1/1")));
        QCOMPARE(script.last().kind, AskKind::Dialog);
        QCOMPARE(script.last().title, QStringLiteral("Einspruch gegen den Einkommensteuerbescheid"));
        // The same link is refused when it comes from outside the program, and a path with a
        // double dot even from within. The transcript still holding one entry shows that neither
        // opened a dialog.
        QVERIFY(!vnLinkDispatcher::dispatch(QStringLiteral("mbrbrowser:///1/1"), LinkOrigin::Outside));
        QVERIFY(!vnLinkDispatcher::dispatch(QStringLiteral("mbrbrowser:///1/../1"), LinkOrigin::Program));
        QCOMPARE(script.transcript().size(), 1);
    }

    // The variables list names each value with its meaning and the open
    // case's value (as written).
    void variables()
    {
        CaseFixture fixture;
        // The value looks like markup and must reach the table escaped, as text.
        fixture.set(stpfl + QStringLiteral("aa1_Vorname"), DatenTyp("<script>Miriam"));
        const QString html = expand(QStringLiteral("$MBR(X,VAR)"), parseStruct::DecoHtml);
        QVERIFY(html.contains(QStringLiteral("<td>Vorname</td><td>&lt;script&gt;Miriam</td>")));
    }

    // The connector's state; its client text, the storage's account name
    // and the modules' answers go in as written.
    void connectorAndStorage_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("client");
        QTest::newRow("not connected") << false << "0" << "";
        // The client text carries a macro, a tag and the end mark of a CDATA section, each of
        // which would change the result if read as syntax.
        QTest::newRow("connected") << true << "1" << "Verein: $VAL(set(x)) <w:p> ]]>";
    }
    void connectorAndStorage()
    {
        QFETCH(bool, connected);
        QFETCH(QString, flag);
        QFETCH(QString, client);
        FakeConnector connector;
        connector.connected = connected;
        connector.info = QStringLiteral("Verein: $VAL(set(x)) <w:p> ]]>");
        vnPlhImport::setInstance(&connector);
        QCOMPARE(expand(QStringLiteral("$ISPLHCONNECT")), flag);
        QCOMPARE(expand(QStringLiteral("$GETPLHMANDANT")), client);
        // HTML output escapes the text once; plain output above leaves it as it is.
        QCOMPARE(expand(QStringLiteral("[$GETPLHMANDANT]"), parseStruct::DecoHtml),
                 QStringLiteral("[%1]").arg(client.toHtmlEscaped()));
        vnPlhImport::setInstance(nullptr);
        // With no connector at all the answer is the same 0 as with one that is not connected.
        QCOMPARE(expand(QStringLiteral("$ISPLHCONNECT")), QStringLiteral("0"));
    }

    void cloudAccountName()
    {
        QTemporaryDir store;
        vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
        // The storage keeps its data in a temporary folder, so no online account is touched.
        cloud->setBackend(std::make_unique<FolderCloudStorage>(store.path(), QStringLiteral("client")));
        QCOMPARE(expand(QStringLiteral("[$TOLMCLOUD_ACCOUNTNAME]")), QStringLiteral("[]"));
        // Creating the account also signs in: its name is there without a separate login.
        QVERIFY(cloud->createAccount(QStringLiteral("miriam"), QStringLiteral("geheim123")).isOk());
        QCOMPARE(expand(QStringLiteral("[$TOLMCLOUD_ACCOUNTNAME]")), QStringLiteral("[miriam]"));
        cloud->logout();
        QCOMPARE(expand(QStringLiteral("[$TOLMCLOUD_ACCOUNTNAME]")), QStringLiteral("[]"));
        // After the release the macro must manage without the earlier manager; the pointer cloud
        // is not used past this line.
        vnCloudAccessManager::releaseInstance();
        QCOMPARE(expand(QStringLiteral("[$TOLMCLOUD_ACCOUNTNAME]")), QStringLiteral("[]"));
    }

    // Without their modules: the logbook counts 0 and knows nothing else,
    // the accounts answer "0" outside the profit determination.
    void moduleForwarding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("logbook count") << "$GETFABU(ANZAHL)" << "0";
        QTest::newRow("logbook drivers") << "$GETFABU(FAHRER)" << "0";
        // The brackets make the empty answer visible and set it apart from the 0 of the known
        // words.
        QTest::newRow("logbook unknown") << "[$GETFABU(X)]" << "[]";
        QTest::newRow("accounts outside the mode") << "$GETKONT(GEWINN)" << "0";
    }
    void moduleForwarding()
    {
        QFETCH(QString, text);
        // The case is open, but this test sets no mode, which leaves $GETKONT outside the profit
        // determination.
        CaseFixture fixture;
        QTEST(expand(text), "expected");
    }
};

FENU_TEST_MAIN(SampleLetterMacrosTest)
#include "tst_repdefmbriefe.moc"
