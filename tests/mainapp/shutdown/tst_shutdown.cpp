// The main window's life cycle: the navigation view that init makes, the
// staged clean-up, the booking plug-in, the quit preparation and the start
// of the program with a case file.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "accounts/booking/bookingfactory.h"
#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/case/casepreloader.h"
#include "gui/application/readaheadline.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/vnformview.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/application/workinprogress.h"
#include "gui/mainwindow/autosave.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/navigation/vnnaviview.h"
#include "mainapp/fenuapp.h"
#include "kvoservices/files/temporarilyfilestrash.h"
#include "mainapp/fenufunc.h"
#include "services/finance/overview/tolmbankingplugin.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "widgets/dialog/dialogbutton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <future>
#include <memory>
#include <vector>

using KVO::DialogButton;
using KvoServices::ScriptedUserInteraction;
using TestWindow = FenuTest::RecordingWindow;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a caller that must
// tell the two apart has to check existence itself.
QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The case file the program is started with (see main).
QString startCaseFile()
{
    // Both main() and the tests build the path here: main() hands it to the program as its
    // argument, and each test that runs the whole program writes the file there first. It depends
    // on homeDir(), so main() calls it only after prepareEnvironment().
    return FenuTest::homeDir() + QStringLiteral("/start.stfl");
}

// Adds nothing but the inherited constructors. The one instance is built in main(), and the tests
// that run the whole program cast qApp back to this type to call main() on it.
class TestApplication : public vnFenuApplication
{
public:
    using vnFenuApplication::vnFenuApplication;
};

// A plug-in that counts its deletion.
class CountedPlugin : public KVO::BookingPlugin
{
public:
    explicit CountedPlugin(int* deleted) : KVO::BookingPlugin(1), m_deleted(deleted) {}
    // Counts up through the pointer instead of setting a flag, so a second deletion would show as
    // 2.
    ~CountedPlugin() override { ++*m_deleted; }

private:
    // Borrowed, not owned: the int has to outlive the plug-in, whose destructor still writes to
    // it.
    int* m_deleted;
};

// The clean-up steps a stage logs, in order.
QStringList cleanUpLines(const KvoPlatformApi::LogCapture& log)
{
    // No step text contains a blank. The match below therefore compares the last word of a log
    // line, and one line can yield one step at most.
    const QStringList steps{"AutoSave::cleanUpAutoSave()", "LockFile::cleanUpLockFile()", "control->reset(true);",
                            "vn_getCommonApplication()->saveSettings();", "neuesProjekt();"};
    // Filled in the order of the log, not of the list above, and a step logged twice appears
    // twice. Comparing the result with an expected list thus checks order and number as well as
    // presence.
    QStringList lines;
    for (const QString& line : log.lines()) {
        for (const QString& step : steps) {
            if (line.endsWith(QLatin1Char(' ') + step))
                lines << step;
        }
    }
    return lines;
}

} // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data fills the table for the
// slot of the same name. A test calls ModeFixture::startWith before it builds a window or runs the
// program, and cleanup() undoes the shared state after each row.
class ShutdownTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a check in it
    // failed, so what has to be undone for the next row belongs here and not at the end of a test.
    void cleanup()
    {
        // Midnight is the value for auto-save off. The setting is static, so the five minutes that
        // some rows set would otherwise outlast their window.
        AutoSave::autoSaveTime(QTime(0, 0));
        ModeFixture::cleanUp();
    }

    // Which navigation view init makes, hidden until the dialogs show; every
    // node is offered while the main filter offers every node.
    void naviViewKind_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<ulong>("mode");
        QTest::addColumn<int>("dlgViewer"); // 0: no option
        QTest::addColumn<QString>("view");
        QTest::newRow("default") << QStringList() << ulong(PROGRAM_MODE::EST) << 0 << "vnNaviThemeView";
        // The tool box needs the value 16 and a mode that allows it. The rows below repeat 16 with
        // another mode or in test mode and expect the theme view.
        QTest::newRow("tool box") << QStringList() << ulong(PROGRAM_MODE::EST) << 16 << "vnNaviToolBoxView";
        QTest::newRow("theme bar") << QStringList() << ulong(PROGRAM_MODE::GEF_ONLY) << 64 << "vnNaviThemeBarView";
        // A value with no view of its own falls back to the theme view, the same as no option at
        // all.
        QTest::newRow("other viewer value") << QStringList() << ulong(PROGRAM_MODE::EST) << 32 << "vnNaviThemeView";
        // The mode outranks the option here: 16 gives the tool box under EST but the theme view
        // under EUE, just as 64 does not bring the theme bar in the logbook mode.
        QTest::newRow("cash-basis profit") << QStringList() << ulong(PROGRAM_MODE::EUE) << 16 << "vnNaviThemeView";
        QTest::newRow("vehicle logbook") << QStringList() << ulong(PROGRAM_MODE::FAHRTENBUCH) << 64
                                         << "vnNaviThemeView";
        // Differs from the tool box row only in the -test argument, so the changed result comes
        // from test mode alone. The next row adds -progid and gets the tool box back.
        QTest::newRow("test mode") << QStringList{"-test=ABC"} << ulong(PROGRAM_MODE::EST) << 16 << "vnNaviThemeView";
        QTest::newRow("test mode, second line")
            << QStringList{"-test=ABC", "-progid=NV_STD"} << ulong(PROGRAM_MODE::EST) << 16 << "vnNaviToolBoxView";
    }

    void naviViewKind()
    {
        QFETCH(QStringList, args);
        QFETCH(ulong, mode);
        QFETCH(int, dlgViewer);
        QFETCH(QString, view);
        ModeFixture::startWith(args);
        // With 0 nothing is written, so the default row sees the option as startWith left it
        // rather than an explicit zero.
        if (dlgViewer != 0)
            vnOptionsGlobal::updateOptionData(DatenTyp(dlgViewer), OptionKey::DlgViewer);
        TestWindow window;
        // The mode has to be set before init(), because init() chooses the view by it.
        KVO::Project::setCurrentModi(mode);
        window.init();
        vnNaviView* navi = window.getMainNaviView();
        QVERIFY(navi);
        // The class name comes from the meta object of the view itself, so it names the concrete
        // class although navi is a pointer to the base.
        QCOMPARE(QString::fromLatin1(navi->metaObject()->className()), view);
        // isVisible() would be false for any view in a window not yet shown; isHidden() speaks of
        // the view itself.
        QVERIFY(navi->isHidden());

        emit window.signal_rebuildNaviView();
        // Without a root the loop below could run over nothing and still pass.
        QVERIFY(vn_getNaviTree()->getRoot());
        for (const vnNaviNode* node : vn_getNaviTree()->nodes())
            QVERIFY(node->isVisible());
        // A view that exists stays; init makes none while it shows.
        window.createMainNaviView();
        // Compares the pointers: a second view of the same kind would fail here.
        QCOMPARE(window.getMainNaviView(), navi);
    }

    void noNaviViewWithoutViewController()
    {
        ModeFixture::startWith({});
        TestWindow window;
        // The controller has to go before init(), which then finds none to make a view for.
        window.destroyViewController();
        window.init();
        QVERIFY(!window.getMainNaviView());
    }

    // Stages 0 and 2 expect the same: a full clean-up, or nothing at all with keep. Stage 1
    // expects the reset and the new project whatever the flags are, and leaves plug-in and
    // temporary file alone.
    void cleanUpStage_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("clientManagement");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("casesGone"); // bookings cleared, temporary files removed
        const QString autoSave = "AutoSave::cleanUpAutoSave()";
        const QString lockFile = "LockFile::cleanUpLockFile()";
        const QString settings = "vn_getCommonApplication()->saveSettings();";
        const QStringList afterSwitch{"control->reset(true);", "neuesProjekt();"};
        QTest::newRow("closing") << 0 << false << false << QStringList{autoSave, lockFile, settings} << true;
        // Client management drops just the saving of the settings; the plug-in and the temporary
        // file still go.
        QTest::newRow("closing, client management") << 0 << false << true << QStringList{autoSave, lockFile} << true;
        QTest::newRow("closing, keep") << 0 << true << false << QStringList() << false;
        QTest::newRow("after a switch") << 1 << false << false << afterSwitch << false;
        // Sets both flags at once, so this single row shows that neither changes stage 1.
        QTest::newRow("after a switch, keep") << 1 << true << true << afterSwitch << false;
        QTest::newRow("before a switch") << 2 << false << false << QStringList{autoSave, lockFile, settings} << true;
        QTest::newRow("before a switch, client management") << 2 << false << true << QStringList{autoSave, lockFile}
                                                            << true;
        QTest::newRow("before a switch, keep") << 2 << true << false << QStringList() << false;
    }

    void cleanUpStage()
    {
        QFETCH(int, stage);
        QFETCH(bool, keep);
        QFETCH(bool, clientManagement);
        QFETCH(QStringList, lines);
        QFETCH(bool, casesGone);
        ModeFixture::startWith(clientManagement ? QStringList{"-mv=1"} : QStringList());
        TestWindow window;
        QTemporaryDir dir;
        // The file stands for what a case leaves behind. It has to exist on disk before the stage
        // runs, or the check that it is gone would pass without any clean-up.
        const QString preview = dir.filePath(QStringLiteral("vorschau.pdf"));
        QFile file(preview);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        KvoServices::TemporarilyFilesTrash::instance()->addFile(1, preview);
        KVO::BookingFactory::instance()->addPlugin(0, new KVO::TolmBankingPlugin);

        // Opened after the set-up, so lines logged while the program and the window start do not
        // count as steps of the stage.
        KvoPlatformApi::LogCapture log;
        window.cleanUpStage(stage, keep);
        QCOMPARE(cleanUpLines(log), lines);
        // Both checks work in both directions: where casesGone is false, the plug-in and the file
        // must still be there.
        QCOMPARE(KVO::BookingFactory::instance()->getPlugin(0) == nullptr, casesGone);
        QCOMPARE(!QFile::exists(preview), casesGone);
        // In rows that keep the file it is still registered under 1 with the trash, a single
        // instance shared by all rows. Emptying it here keeps the entry from reaching the next
        // row.
        KvoServices::TemporarilyFilesTrash::instance()->cleanup(1, false);
    }

    // A switch that keeps the factory gives it the banking plug-in anew: the
    // one before goes.
    void bankingPluginIsReplaced()
    {
        ModeFixture::startWith({});
        TestWindow window;
        int deleted = 0;
        // Takes place 0, where the banking plug-in is looked up afterwards, so the switch meets a
        // plug-in whose deletion can be seen.
        KVO::BookingFactory::instance()->addPlugin(0, new CountedPlugin(&deleted));
        QVERIFY(FenuTest::switchThroughGate(window, PROGRAM_MODE::GEF_ONLY, 1));
        // Exactly one: 0 would mean that the old plug-in was left behind, 2 that it was deleted
        // twice.
        QCOMPARE(deleted, 1);
        // Any plug-in at place 0 would make the pointer non-null; the cast tells the new banking
        // plug-in from the counted one.
        QVERIFY(dynamic_cast<KVO::TolmBankingPlugin*>(KVO::BookingFactory::instance()->getPlugin(0)));
        // The new plug-in took the place of the old one and was not added beside it.
        QCOMPARE(KVO::BookingFactory::instance()->countPlugins(), 1);
    }

    // Columns: programs that depend on this one, auto-save on, a named case,
    // unsaved changes, the answer to the save question, the save's result;
    // then the answer of the quit preparation, the questions, the saves.
    void quit_data()
    {
        QTest::addColumn<bool>("dependents");
        QTest::addColumn<bool>("autoSave");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("changed");
        // A negative answer means that none is scripted, for rows in which no question may come
        // up.
        QTest::addColumn<int>("answer");
        // The two results run in opposite directions: saveResult is 1 for a save that worked and 0
        // for one that failed, while result is 0 when the program may end and 1 when the quit is
        // refused. So "changed, not saved" has 0 here and expects 1.
        QTest::addColumn<int>("saveResult");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("saves");
        const int save = DialogButton::Save;
        const int dontSave = DialogButton::Discard;
        const int cancel = DialogButton::Cancel;
        // clang-format off
        QTest::newRow("dependent programs run") << true << false << false << true << save << 1 << 1 << 0 << 0;
        QTest::newRow("nothing changed") << false << false << true << false << -1 << 1 << 0 << 0 << 0;
        QTest::newRow("changed, not to be saved") << false << false << false << true << dontSave << 1 << 0 << 1 << 0;
        // Cancel refuses the quit like a failed save does, but without a try: one question and no
        // save.
        QTest::newRow("changed, cancel") << false << false << false << true << cancel << 1 << 1 << 1 << 0;
        QTest::newRow("changed, saved") << false << false << false << true << save << 1 << 0 << 1 << 1;
        // The failed save still counts as one, so the columns read: save fails (0), quit refused
        // (1), one question, one save.
        QTest::newRow("changed, not saved") << false << false << false << true << save << 0 << 1 << 1 << 1;
        // Auto-save writes a copy, never the case: the end asks as without it,
        // and a case the user chose not to save is not written.
        QTest::newRow("auto-save, unnamed, unchanged") << false << true << false << false << -1 << 1 << 0 << 0 << 0;
        QTest::newRow("auto-save, named, unchanged") << false << true << true << false << -1 << 1 << 0 << 0 << 0;
        QTest::newRow("auto-save, named, not to be saved") << false << true << true << true << dontSave << 1 << 0 << 1 << 0;
        QTest::newRow("auto-save, changed, saved") << false << true << true << true << save << 1 << 0 << 1 << 1;
        QTest::newRow("auto-save, changed, not saved") << false << true << false << true << save << 0 << 1 << 1 << 1;
        // clang-format on
    }

    void quit()
    {
        QFETCH(bool, dependents);
        QFETCH(bool, autoSave);
        QFETCH(bool, named);
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(int, saveResult);
        QFETCH(int, result);
        QFETCH(int, questions);
        QFETCH(int, saves);
        ModeFixture::startWith({});
        TestWindow window;
        // Decides what the window's save reports. window.saves counts the attempts, whether they
        // succeed or not.
        window.saveResult = saveResult;
        // Captures the flag by value because the check stays installed after the row has returned;
        // the next row replaces it.
        vn_setDependentProgramsCheck([dependents] { return dependents ? 1 : 0; });
        if (autoSave)
            AutoSave::autoSaveTime(QTime(0, 5));
        // Only the name is set and no file is written. It shows in the question, where "fall.stfl"
        // appears as "fall".
        if (named)
            window.setFName(FenuTest::homeDir() + QStringLiteral("/fall.stfl"));
        if (changed)
            ModeFixture::activeCase()->SetSichernNoetig();
        // Put there so that the end of the test can see whether a refused quit left it alone.
        KVO::BookingFactory::instance()->addPlugin(0, new KVO::TolmBankingPlugin);
        ScriptedUserInteraction script;
        if (answer >= 0)
            script.answerChoice(answer);
        KvoPlatformApi::LogCapture log;

        QCOMPARE(window.prepareQuitWithoutInteraction(), result);
        // With dependent programs the quit is refused before the question about saving, so the
        // count is 0 although an answer was scripted.
        QCOMPARE(script.transcript().size(), questions);
        if (questions > 0)
            QCOMPARE(script.last().text, QStringLiteral("Möchten Sie die Änderungen an „%1“ speichern?")
                                             .arg(named ? QStringLiteral("fall") : QStringLiteral("Neuer Fall")));
        QCOMPARE(window.saves, saves);
        if (result == 1) {
            // A refused quit leaves the case and the program as they were.
            QCOMPARE(ModeFixture::activeCase()->SichernNoetig() != 0, changed);
            // The plug-in is among the first things a clean-up takes away, so its presence,
            // together with the empty list of steps, shows that none had begun.
            QVERIFY(KVO::BookingFactory::instance()->getPlugin(0));
            QVERIFY(cleanUpLines(log).isEmpty());
        }
    }

    // A sample case is never saved in place: the quit asks as any way out
    // asks, and a sample given up ends unsaved, with auto-save on or off.
    void quitLeavesASampleCaseUnsaved_data()
    {
        QTest::addColumn<bool>("autoSave");
        QTest::newRow("auto-save") << true;
        QTest::newRow("no auto-save") << false;
    }

    void quitLeavesASampleCaseUnsaved()
    {
        QFETCH(bool, autoSave);
        ModeFixture::startWith({});
        TestWindow window;
        // A save would fail and so refuse the quit, as in the row "changed, not saved" above. The
        // 0 expected below can therefore only come about without a save.
        window.saveResult = 0;
        AutoSave::autoSaveTime(autoSave ? QTime(0, 5) : QTime(0, 0));
        window.setFName(FenuTest::homeDir() + QStringLiteral("/muster.stfl"));
        // The sample mark is set twice, on the case itself and among the file properties of the
        // options.
        ModeFixture::activeCase()->setProperty(OptionKey::Musterfall, DatenTyp(true));
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::Musterfall, OptionSection::FileProperties);
        ModeFixture::activeCase()->SetSichernNoetig();
        ScriptedUserInteraction script;
        script.answerChoice(DialogButton::Discard);

        QCOMPARE(window.prepareQuitWithoutInteraction(), 0);
        QCOMPARE(window.saves, 0);
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Änderungen speichern"));
    }

    void closingTheWindowAsksFirst()
    {
        ModeFixture::startWith({});
        TestWindow window;
        window.show();
        // One dependent program is enough to refuse the close; the window has to stay visible and
        // usable.
        vn_setDependentProgramsCheck([] { return 1; });
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        // Taking the check out lets the second close through and also leaves nothing installed for
        // the tests that follow.
        vn_setDependentProgramsCheck(nullptr);
        QVERIFY(window.close());
    }

    // The case named on the command line opens after the start of the mode
    // selection and stays open.
    void commandLineCaseSurvivesStartUp()
    {
        ModeFixture::startWith({});
        ModeFixture::writeCase(startCaseFile(), 1);
        QString opened;
        // The program's main() returns only when the program ends, so everything this test does
        // meanwhile has to be set up as timers beforehand. With an interval of 0 the watch looks
        // again in each turn of the event loop.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* window = qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget());
            // While the case is still being installed the window refuses
            // its close.
            if (!window || window->getFName().isEmpty() || WorkInProgress::running())
                return;
            // Stopped before the close is queued, or further turns would queue it again.
            watch.stop();
            // Whatever the start queued runs first.
            QMetaObject::invokeMethod(
                window,
                [&opened, window] {
                    // The name is read in this later turn and not when the watch first saw it, so
                    // a case that was opened and then dropped by the rest of the start gives an
                    // empty name.
                    opened = window->getFName();
                    window->close();
                },
                Qt::QueuedConnection);
        });
        watch.start(0);
        bool stuck = false;
        // A way out after ten seconds: closing the window lets main() return, and the test fails
        // on stuck instead of hanging.
        QTimer::singleShot(10000, this, [&stuck] {
            stuck = true;
            if (QWidget* window = vnCommonApplication::commonMainWidget())
                window->close();
        });
        QCOMPARE(static_cast<TestApplication*>(qApp)->main(), 0);
        QVERIFY(!stuck);
        QCOMPARE(opened, startCaseFile());
    }

    // SIGTERM (the end of the session) ends the program as its window's
    // close does, with no one to answer: the unsaved change and the typed
    // entry that fails are given up, the case file is not written, the
    // window's settings are.
    void sessionEndWritesNothingOfTheCase()
    {
        ModeFixture::startWith({});
        ModeFixture::writeCase(startCaseFile(), 1);
        const QByteArray before = fileContents(startCaseFile());
        const QString settings = QDir(KvoPlatformApi::Directories::settingsDir()).filePath(QStringLiteral("window.ini"));
        // With the old file gone, its existence at the end proves that this run wrote it.
        QFile::remove(settings);
        KvoPlatformApi::LogCapture log;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&watch] {
            auto* window = qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget());
            if (!window || window->getFName().isEmpty())
                return;
            watch.stop();
            QMetaObject::invokeMethod(
                window,
                [window] {
                    // Makes the unsaved change directly in the case, under a name that would show
                    // in the file's bytes if the end of the session saved it.
                    ModeFixture::activeCase()->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"),
                                                        DatenTyp(QStringLiteral("Ungespeichert")));
                    if (window->mainWidgetFactory()->openDialogByDlgPath(QStringLiteral("AA[M]\\AA0001"))) {
                        zWinDialog* form = GetFensterStack(1)->GetTop();
                        // February has no 31st, so the typed entry cannot be accepted. It is still
                        // in the field when the signal arrives and must not hold up the end.
                        if (auto* date = qobject_cast<QLineEdit*>(form->formView()->entryWidget(QStringLiteral("aa1_Geburtsdatum"))))
                            QTest::keyClicks(date, QStringLiteral("31.02.2017"));
                    }
                    ::raise(SIGTERM);
                },
                Qt::QueuedConnection);
        });
        watch.start(0);
        QTimer::singleShot(10000, this, [] {
            if (QWidget* window = vnCommonApplication::commonMainWidget())
                window->close();
        });
        QCOMPARE(static_cast<TestApplication*>(qApp)->main(), 0);
        // The log shows that the question about saving came up and was answered with "Nicht
        // speichern" by the program itself, since no answer is scripted here.
        QVERIFY2(log.contains(QStringLiteral("Ende der Sitzung: „Änderungen speichern“ mit „Nicht speichern“ beantwortet")),
                 qPrintable(log.lines().join('\n')));
        QCOMPARE(fileContents(startCaseFile()), before);
        QVERIFY(QFile::exists(settings));
    }

    // A read of the start's case that does not end leaves the program to the
    // user: "Abbrechen" gives it up and the window stays without a case, to
    // be closed; or the end of the session ends the program.
    void aStartReadThatDoesNotEndCanBeLeft_data()
    {
        QTest::addColumn<bool>("sessionEnd");
        QTest::newRow("Abbrechen, then the close") << false;
        QTest::newRow("SIGTERM") << true;
    }

    void aStartReadThatDoesNotEndCanBeLeft()
    {
        QFETCH(bool, sessionEnd);
        ModeFixture::startWith({});
        ModeFixture::writeCase(startCaseFile(), 1);
        // Shared, because the timer below keeps a copy while this function still needs the promise
        // to let the read go at the end.
        auto release = std::make_shared<std::promise<void>>();
        // In the first turn of the loop, before the start waits for the read:
        // the read of the start's case stands still.
        QTimer::singleShot(0, this, [release] {
            // Drops the read already under way for the case, so that the start meets the one that
            // stands still.
            CasePreloader::drop();
            // get_future() may be called only once for a promise; share() makes a future that can
            // be copied along with the lambda.
            CasePreloader::start(startCaseFile(), [released = release->get_future().share()](const QString&) {
                released.wait();
                return CaseFileRead();
            });
        });
        QString opened;
        bool waitedFor = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            // The button is looked up by its object name in each visible top-level window, so the
            // test need not know which window shows it.
            QPushButton* cancel = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!cancel && top->isVisible())
                    cancel = top->findChild<QPushButton*>(QStringLiteral("cancelReading"));
            }
            if (!cancel || !cancel->isVisible())
                return;
            watch.stop();
            waitedFor = true;
            if (sessionEnd) {
                ::raise(SIGTERM);
                return;
            }
            // The quit is queued behind the click, so the window's name is read after the click
            // has taken effect and the event loop has turned.
            cancel->click();
            QMetaObject::invokeMethod(
                this,
                [&opened] {
                    auto* window = qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget());
                    opened = window->getFName();
                    vn_quitApplication();
                },
                Qt::QueuedConnection);
        });
        watch.start(0);
        bool stuck = false;
        // If the button never shows, giving up the read first lets the start go on, and the quit
        // then ends the program.
        QTimer::singleShot(10000, this, [&stuck] {
            stuck = true;
            cancelReadAhead();
            vn_quitApplication();
        });
        QCOMPARE(static_cast<TestApplication*>(qApp)->main(), 0);
        // Comes before the checks, because a failed check returns from the function at once; the
        // waiting read is let go whatever they find.
        release->set_value();
        QVERIFY(!stuck);
        // Without this a run that never had to wait would pass too, as opened is empty from the
        // beginning.
        QVERIFY(waitedFor);
        QCOMPARE(opened, QString());
    }
};

int main(int argc, char** argv)
{
    // Has to come first: the path of the case file and the application below build on the
    // environment it prepares.
    FenuTest::prepareEnvironment();
    // The program's own arguments: the case file to open (the test writes it).
    static QByteArray caseArgument = startCaseFile().toLocal8Bit();
    // QApplication keeps referring to argc and argv for as long as it lives, so the array, its
    // count and the bytes of the path are static. The closing nullptr follows the convention for
    // argv and is not counted in programArgc.
    static std::vector<char*> programArgs{argv[0], caseArgument.data(), nullptr};
    static int programArgc = 2;
    TestApplication app(programArgc, programArgs.data());
    // The real command line goes to qExec only. The program sees just its name and the case file,
    // so options meant for Qt Test never reach it.
    ShutdownTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shutdown.moc"
