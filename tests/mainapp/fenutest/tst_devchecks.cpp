// The developer menu's small diagnostics: the module information, the help's
// search index and the posting check of the active case.
#include "fenutest.h"
#include "casefixture.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "accounts/konten/journal.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "base/winapi/moduleregistry.h"
#include "gui/help/helppages.h"
#include "kvoservices/cursor/waitcursor.h"

#include <QSqlQuery>

#include <memory>

class DevChecksTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FenuTest::RecordingWindow> start(const QStringList& arguments)
    {
        ModeFixture::startWith(arguments);
        return std::make_unique<FenuTest::RecordingWindow>();
    }

private slots:
    void cleanup() { ModeFixture::cleanUp(); }

    // Outside a developer test mode each slot only logs that it was passed
    // over.
    void outsideDeveloperModeOnlyLog_data()
    {
        QTest::addColumn<QString>("slot");
        for (const char* slot : {"testRenewSearchIndex", "verifyBuchungen", "writeModuleInfo", "testSomething"})
            QTest::addRow("%s", slot) << QString::fromLatin1(slot);
    }

    void outsideDeveloperModeOnlyLog()
    {
        QFETCH(QString, slot);
        auto window = start({});
        KvoServices::ScriptedUserInteraction user;
        KvoPlatformApi::LogCapture log;
        QVERIFY(QMetaObject::invokeMethod(window.get(), slot.toLatin1().constData()));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.contains(QStringLiteral("Entwicklerbefehl %1 außerhalb eines Testmodus übergangen").arg(slot)));
        QVERIFY(user.transcript().isEmpty());
    }

    void moduleInfoNamesQtAndTheNotedModules()
    {
        auto window = start({QStringLiteral("-TEST=DEV")});
        KvoPlatformApi::WinApi::SI::noteModuleLoaded(QStringLiteral("FKont18.dll"));
        KvoPlatformApi::LogCapture log;
        window->writeModuleInfo();
        QVERIFY(log.contains(QStringLiteral("=== Modulinformationen ===")));
        QVERIFY(log.contains(QStringLiteral("Qt %1 (gebaut mit %2)").arg(qVersion(), QT_VERSION_STR)));
        QVERIFY(log.contains(QStringLiteral(" fkont18.dll ")));
        QVERIFY(KvoPlatformApi::WinApi::SI::getModuleHandle(QStringLiteral("fkont18.DLL")) != 0);
    }

    void searchIndexIsBuiltAnew()
    {
        auto window = start({QStringLiteral("-TEST=DEV")});
        KvoPlatformApi::LogCapture log;
        window->testRenewSearchIndex();
        QVERIFY(log.contains(QStringLiteral("Suchindex der Hilfe neu aufgebaut: %1 Seiten")
                                 .arg(KVO::HelpPages::instance().pages().size())));
    }

    // The slot reports a faulty posting of the open case; the wait cursor is
    // gone afterwards.
    void postingCheckOfTheActiveCase()
    {
        auto window = start({QStringLiteral("-TEST=DEV")});
        KvoPlatformApi::LogCapture log;
        CaseFixture fixture;
        fixture.steuer()->setTaxYear(2017);
        KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), true);
        QVERIFY(accounts);
        accounts->bookkeeping();
        Journal(*accounts).buchen(BuchungsEingabe::einfach(QDate(2017, 3, 1), {}, QStringLiteral("Test"), 1200, 8400,
                                                           EuroType(119.0), 0),
                                  nullptr);
        log.clear();
        window->verifyBuchungen();
        QCOMPARE(log.count(QStringLiteral("ERROR")), 0);

        KontoDB* db = accounts->GetDBConnectKonto_Ptr();
        QSqlQuery query = db->query();
        QVERIFY(db->exec(query, QStringLiteral("UPDATE eurVerbuchtBuchungszeilen SET Betrag = Betrag + 1 WHERE ID = "
                                               "(SELECT MIN(ID) FROM eurVerbuchtBuchungszeilen)")));
        window->verifyBuchungen();
        QVERIFY(log.contains(QStringLiteral("Buchung 1 ist nicht ausgeglichen")));
        QVERIFY(!vn_isWaitCursor());
    }
};

FENU_TEST_MAIN(DevChecksTest)
#include "tst_devchecks.moc"
