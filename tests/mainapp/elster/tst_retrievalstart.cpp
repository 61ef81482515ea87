/*
 * Checks what the automatic retrieval does when a window starts it, with the current day pinned to
 * a fixed date. Each test starts a fresh mode, stores a service status for one account and calls
 * startSteuerAbrufAutomatic on a recording window. The outcome is then read from the window's
 * new-receipts property, the transcript of scripted answers and the last-run date in the case's
 * file properties. The service must be prepared before the start is called, and the pinned day is
 * released after every test.
 */
#include "core/data/datentyp.h"
#include "core/options/vnoptionsdict.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "core/case/casestore.h"
#include "core/case/fallinfo.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/elsterdokumente.h"
#include "mainapp/fenuabruf.h"

#include <QDialog>
#include <QTemporaryDir>

namespace {

using FenuTest::RecordingWindow;

const QDate kToday(2018, 5, 2);
const QString kLastRun = QStringLiteral("LetztesSteuerAbrufDatum");

// Reads through the global options, while the tests store the date with setProperty on the active
// case under the same key. With no date stored, the comparison with kToday has to come out false.
QDate lastRun()
{
    return vnOptionsGlobal::getOptionData(kLastRun, OptionSection::FileProperties).toDate();
}

} // namespace

class RetrievalStartTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    void startWithService(bool component, int status)
    {
        QStringList arguments;
        if (component)
            arguments << QStringLiteral("-COMPONENTSDB_OPTION_FEAT_STEUER_AUTOMATIK=1");
        ModeFixture::startWith(arguments);
        // The old manager goes before its directory is deleted, so getInstance works on an emptied
        // store and each data row can create the account anew.
        vnCloudAccessManager::releaseInstance();
        QDir(QDir(FenuTest::homeDir()).filePath(QStringLiteral("data/onlinestore"))).removeRecursively();
        QVERIFY(vnCloudAccessManager::getInstance()->createAccount(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        QVERIFY(vnTolmCloudUtils::saveAbrufStatus(QStringLiteral("AST-0123456789ABCDEF"), QStringLiteral("anna"), status, {}));
    }

private slots:
    void init() { TaxDataRetrievalStart::setTodayForTests([] { return kToday; }); }

    void cleanup()
    {
        TaxDataRetrievalStart::setTodayForTests(nullptr);
        vnCloudAccessManager::releaseInstance();
        ModeFixture::cleanUp();
    }

    void onceADayByStatus_data()
    {
        QTest::addColumn<bool>("component");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("startOption");  // -1: not set
        QTest::addColumn<int>("lastRunDaysAgo"); // -1: never
        QTest::addColumn<bool>("newReceipts");
        QTest::addColumn<bool>("reminded");

        // No start option is set here and the retrieval still runs, so an unset option counts as
        // on; the row "active, start off" needs an explicit 0.
        QTest::newRow("active, first time") << true << 2 << -1 << -1 << true << false;
        QTest::newRow("active, yesterday") << true << 2 << 1 << 1 << true << false;
        QTest::newRow("active, today already") << true << 2 << -1 << 0 << false << false;
        QTest::newRow("active, start off") << true << 2 << 0 << -1 << false << false;
        QTest::newRow("component off") << false << 2 << 1 << -1 << false << false;
        QTest::newRow("codes pending") << true << 1 << -1 << 3 << false << true;
        QTest::newRow("codes pending, today already") << true << 1 << -1 << 0 << false << false;
        QTest::newRow("not set up") << true << 0 << 1 << -1 << false << false;
    }

    // The retrieval is marked (status 2) or the codes are asked for
    // (status 1) at most once a day for each case.
    void onceADayByStatus()
    {
        QFETCH(bool, component);
        QFETCH(int, status);
        QFETCH(int, startOption);
        QFETCH(int, lastRunDaysAgo);
        QFETCH(bool, newReceipts);
        QFETCH(bool, reminded);
        startWithService(component, status);
        if (startOption >= 0)
            vnOptionsGlobal::updateOptionData(DatenTyp(startOption), QStringLiteral("ElsterAbrufStart"), OptionSection::Printer);
        // Counts back from the pinned day: 3 gives 29 April 2018, 0 gives kToday itself, and -1
        // leaves the property unset.
        if (lastRunDaysAgo >= 0)
            ModeFixture::activeCase()->setProperty(kLastRun, DatenTyp(kToday.addDays(-lastRunDaysAgo)));
        const bool runs = newReceipts || reminded;
        RecordingWindow window;
        // Set to true beforehand, so the rows expecting false prove that the start resets the
        // property and does not merely leave it alone.
        window.setProperty(kNewReceiptsProperty, true);
        KvoServices::ScriptedUserInteraction script;
        script.answerNothing();
        window.startSteuerAbrufAutomatic();
        QCOMPARE(window.property(kNewReceiptsProperty).toBool(), newReceipts);
        QCOMPARE(script.transcript().size(), reminded ? 1 : 0);
        if (reminded)
            QVERIFY(script.last().text.contains(QStringLiteral("Freischaltcodes")));
        // Today's date is expected after a run or a reminder, and also where the row had stored it
        // already. A skipped start must not write it.
        QCOMPARE(lastRun() == kToday, runs || lastRunDaysAgo == 0);
        QVERIFY(!ModeFixture::activeCase()->SichernNoetig());
    }

    // The answer "Freischaltcodes eingeben" starts the set-up, queued.
    void reminderOpensTheSetUp()
    {
        startWithService(true, 1);
        RecordingWindow window;
        KvoServices::ScriptedUserInteraction script;
        script.answerChoice(0);
        // Rejects the set-up dialog as soon as it opens, so that processEvents returns.
        script.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
        window.startSteuerAbrufAutomatic();
        // Only the question has been asked so far; the dialog follows when the event loop delivers
        // the queued call.
        QCOMPARE(script.transcript().size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(script.transcript().size(), 2);
        QCOMPARE(script.last().kind, KvoServices::AskKind::Dialog);
        QCOMPARE(script.last().text, QStringLiteral("kvoAstEinrichtungDialog"));
    }

    // The date goes into the case file at once, without the changed mark:
    // the case reopened without saving does not run again today.
    void dateIsWrittenIntoTheFile()
    {
        startWithService(true, 2);
        const QString path = m_dir.filePath(QStringLiteral("Muster.est2017"));
        QCOMPARE(CaseStore::save(path, ProjektIndex::activeIndex()), 0);
        RecordingWindow window;
        window.setFName(path);
        window.setFileStamp(ModeFixture::activeCase()->fileStamp());
        window.startSteuerAbrufAutomatic();
        QVERIFY(window.property(kNewReceiptsProperty).toBool());
        QVERIFY(!ModeFixture::activeCase()->SichernNoetig());
        QVERIFY(!window.caseFileChangedOnDisk());
        // Reads the properties from the file itself, so a date held only in the active case would
        // not pass.
        vnOptionsDict stored(QStringLiteral("FileProperties"));
        QCOMPARE(vn_GetFallInfo(path, &stored), 1);
        QCOMPARE(stored.getData(kLastRun).toDate(), kToday);

        // Loading replaces the active case with the stored one. The property is still true from
        // the first start, so false afterwards shows that the second start found today's date.
        QCOMPARE(CaseStore::load(path, ProjektIndex::activeIndex(), 0, nullptr, 0), 0);
        window.startSteuerAbrufAutomatic();
        QVERIFY(!window.property(kNewReceiptsProperty).toBool());
    }
};

FENU_TEST_MAIN(RetrievalStartTest)
#include "tst_retrievalstart.moc"
