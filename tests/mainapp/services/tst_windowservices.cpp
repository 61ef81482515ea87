// The main window's small services: the permission of the guide and main
// filter, the print selection, the read state of tips pages, the default
// sizes after a resize, the form entry, the editing marks of a topic, the
// activation message and the start centre.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/commands/wmcommand.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/menu/vnaction.h"
#include "gui/menu/vncommands.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/navigation/vnnaviview.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "peerlink/windowmessage.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "ztools/zapp/zapph/vnevent.h"

#include <QMenu>
#include <QResizeEvent>
#include <QStatusBar>

using FenuTest::RecordingWindow;

namespace {

// A view controller that has the viewers it is given.
class ViewerSet : public ViewControllerBase
{
public:
    explicit ViewerSet(QList<int> viewers) : ViewControllerBase(nullptr), m_viewers(std::move(viewers)) {}
    int existViewer(ViewerType type) override { return m_viewers.contains(type) ? 1 : 0; }

private:
    QList<int> m_viewers;
};

QStringList estEdition()
{
    return {QStringLiteral("-edition=2"), QStringLiteral("-variant=2")};
}

QStringList secondLine()
{
    return {QStringLiteral("-edition=17"), QStringLiteral("-subcode=DISCOUNTER"), QStringLiteral("-variant=17"),
            QStringLiteral("-progid=NV_STD")};
}

} // namespace

class WindowServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ModeFixture::cleanUp(); }

    void isCommandAllowed_data()
    {
        QTest::addColumn<QStringList>("edition");
        QTest::addColumn<bool>("controller");
        QTest::addColumn<QList<int>>("viewers");
        QTest::addColumn<bool>("formEntry");
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<bool>("startPage");
        QTest::addColumn<bool>("allowed");
        const quint32 est = PROGRAM_MODE::EST;
        QTest::newRow("income tax") << estEdition() << true << QList<int>{} << false << est << false << true;
        // Made but not shown: the view controller keeps it behind.
        QTest::newRow("direct form entry behind") << estEdition() << true << QList<int>{13} << false << est << false
                                                  << true;
        QTest::newRow("no view controller") << estEdition() << false << QList<int>{} << true << est << true << true;
        QTest::newRow("form entry") << estEdition() << true << QList<int>{} << true << est << false << false;
        QTest::newRow("start page") << estEdition() << true << QList<int>{} << false << est << true << false;
        QTest::newRow("second line's start page") << secondLine() << true << QList<int>{} << false << est << true
                                                  << true;
        QTest::newRow("allowance application") << estEdition() << true << QList<int>{} << false
                                               << quint32(PROGRAM_MODE::FREIBETRAG) << false << true;
        QTest::newRow("profit determination") << estEdition() << true << QList<int>{} << false
                                              << quint32(PROGRAM_MODE::EUE) << false << false;
    }
    void isCommandAllowed()
    {
        QFETCH(QStringList, edition);
        QFETCH(bool, controller);
        QFETCH(QList<int>, viewers);
        QFETCH(bool, formEntry);
        QFETCH(quint32, mode);
        QFETCH(bool, startPage);
        QFETCH(bool, allowed);
        ModeFixture::startWith(edition);
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        RecordingWindow window;
        ViewerSet viewerSet(viewers);
        if (controller)
            window.useViewController(&viewerSet);
        else
            window.removeViewController();
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(formEntry ? 1 : 0), OptionKey::Formularerfassung);
        if (startPage)
            window.mainWidgetFactory()->showBackStage();
        else
            window.mainWidgetFactory()->closeBackStage();
        QCOMPARE(window.isCommandAllowed(CommandId::GuideAndMainFilter), allowed);
        QVERIFY(window.isCommandAllowed(CommandId::ClearFilters));
        window.removeViewController();
    }

    // The menus grey out the guide and main filter while the direct form
    // entry shows, and offer it again in the interview.
    void menuGreysOutRefusedCommand()
    {
        ModeFixture::startWith(estEdition());
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.mainWidgetFactory()->closeBackStage();
        QMenu menu;
        auto* action = new vnAction(QStringLiteral("Themenfilter und Neubeginn"), CommandId::GuideAndMainFilter,
                                    nullptr, &menu);
        menu.addAction(action);
        QCOMPARE(SendQtWmCommand(window, CommandId::FormEntryView, 0), 1L);
        QVERIFY(window.getViewControllerBase()->existViewer(DirectFormEntryViewer));
        vnCommands::refreshStates(&menu);
        QVERIFY(!action->isEnabled());
        QCOMPARE(SendQtWmCommand(window, CommandId::InterviewView, 0), 1L);
        vnCommands::refreshStates(&menu);
        QVERIFY(action->isEnabled());
    }

    void showPrintDialog_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<int>("taxpayer");
        QTest::addColumn<int>("spouse");
        QTest::newRow("MANN") << QStringLiteral("MANN") << 1 << 0;
        QTest::newRow("frau") << QStringLiteral("frau") << 0 << 1;
        QTest::newRow("empty") << QString() << 1 << 1;
        QTest::newRow("both from the menu") << QStringLiteral("3") << 1 << 1;
    }
    void showPrintDialog()
    {
        QFETCH(QString, who);
        QFETCH(int, taxpayer);
        QFETCH(int, spouse);
        ModeFixture::startWith(estEdition());
        RecordingWindow window;
        window.showPrintDialog(who);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::AuswahlStpfl, OptionSection::Printer).toInt(), taxpayer);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::AuswahlGatte, OptionSection::Printer).toInt(), spouse);
        QCOMPARE(window.postedCommands(), QList<int>{CommandId::StartFilingBatch});
    }

    // The read state of a tips page: kept with the case, toggled, and
    // refused without a path or name.
    void tipsPageReadState()
    {
        ModeFixture::startWith(estEdition());
        RecordingWindow window;
        const QString path = QStringLiteral("AA[M]\\AA0001");
        KvoPlatformApi::LogCapture log;
        QVERIFY(!window.isTTGelesen(path, QString()));
        window.toggleTTGelesenState(path, QString());
        QCOMPARE(log.count(QStringLiteral("Bitte Pfad und Name angeben.")), 2);
        QVERIFY(ModeFixture::activeCase()->properties().isEmpty());

        ModeFixture::activeCase()->ClearSichernNoetig();
        window.toggleTTGelesenState(path, QStringLiteral("Tipp"));
        QVERIFY(window.isTTGelesen(path, QStringLiteral("Tipp")));
        QVERIFY(ModeFixture::activeCase()->SichernNoetig());
        QVERIFY(!window.isTTGelesen(path, QStringLiteral("root")));
        window.toggleTTGelesenState(path);
        QVERIFY(window.isTTGelesen(path, QStringLiteral("root")));
        window.toggleTTGelesenState(path, QStringLiteral("Tipp"));
        QVERIFY(!window.isTTGelesen(path, QStringLiteral("Tipp")));
    }

    // Test flag 0x20000000: only a width above 1024 pixels restores the
    // default sizes, once, and drops the flag from the ini file.
    void resizeRestoresDefaultSizesOnce()
    {
        ModeFixture::startWith(estEdition());
        RecordingWindow window;
        vn_setTestFlags(0x20000001);
        FenuIni().writeInt(QStringLiteral("TestFlags"), 0x20000001, true);
        QResizeEvent narrow(QSize(1024, 700), QSize(800, 600));
        QApplication::sendEvent(&window, &narrow);
        QCOMPARE(vn_getTestFlags(), quint32(0x20000001));
        QVERIFY(window.viewerSelections.isEmpty());
        QResizeEvent wide(QSize(1025, 700), QSize(1024, 700));
        QApplication::sendEvent(&window, &wide);
        QCOMPARE(vn_getTestFlags(), quint32(1));
        QCOMPARE(FenuIni().getInt(QStringLiteral("TestFlags"), 0), 1);
        QCOMPARE(window.viewerSelections, QList<bool>{false});
        QApplication::sendEvent(&window, &wide);
        QCOMPARE(window.viewerSelections.size(), 1);
    }

    // The income-tax family lists the forms alone while the form entry is
    // on and returns to the order before.
    void formEntryOrdersTheNavigation()
    {
        ModeFixture::startWith(estEdition());
        RecordingWindow window;
        window.createMainNaviView();
        window.rebuildNaviView();
        vnNaviView* navigation = window.getMainNaviView();
        QVERIFY(navigation);
        navigation->setOrderModeById(vnNaviView::OtherOrder);
        window.toggleFormularDirekt();
        QVERIFY(vn_isFormularerfassung());
        QCOMPARE(vn_getOrderMode(), vnNaviView::formsAloneOrderMode());
        QVERIFY(!window.isCommandAllowed(CommandId::GuideAndMainFilter));
        window.toggleFormularDirekt();
        QVERIFY(!vn_isFormularerfassung());
        QCOMPARE(vn_getOrderMode(), QStringLiteral("sp"));
        navigation->setOrderModeById(vnNaviView::OwnOrder);
    }

    // The second product line shows and removes its form-entry viewer.
    void formEntrySecondLine()
    {
        ModeFixture::startWith(secondLine());
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        ViewControllerBase* control = window.getViewControllerBase();
        QVERIFY(control);
        window.toggleFormularDirekt();
        QVERIFY(vn_isFormularerfassung());
        QVERIFY(control->existViewer(FormEntryViewer));
        QCOMPARE(control->currentViewId(), int(CommandId::FormEntryView));
        window.toggleFormularDirekt();
        QVERIFY(!vn_isFormularerfassung());
        QVERIFY(!control->existViewer(FormEntryViewer));
    }

    // "Alle Seiten des Themas als ausgefüllt markieren": the records of the
    // topic's forms are marked, the case has changed; without a topic the
    // user is told and nothing changes.
    void topicMarkedAsFilled()
    {
        ModeFixture::startWith(estEdition());
        RecordingWindow window;
        window.createMainNaviView();
        window.rebuildNaviView();
        const vnNaviNode* root = vn_getNaviTree() ? vn_getNaviTree()->getRoot() : nullptr;
        QVERIFY(root && root->childCount() > 0);
        const vnNaviNode* topic = nullptr;
        for (int i = 0; i < root->childCount() && !topic; ++i) {
            const vnNaviNode* candidate = root->childAt(i);
            if (candidate->childCount() > 0 && candidate->childAt(0)->getDatapath().isValid())
                topic = candidate;
        }
        QVERIFY(topic);
        Steuer* steuer = ModeFixture::activeCase();
        DatenBase* record = steuer->GetDB(topic->childAt(0)->getDatapath().toString(), true);
        QVERIFY(record);
        steuer->ClearSichernNoetig();
        // No topic (none chosen, or one the tree lacks): the user is told.
        for (const QString& path : {QString(), QStringLiteral("GIBTESNICHT")}) {
            KvoServices::ScriptedUserInteraction script;
            window.setEditingStatusForAllChildsToFilled(path);
            QCOMPARE(script.transcript().size(), 1);
            QCOMPARE(script.last().text, QStringLiteral("Bitte wählen Sie zuerst in der Navigation ein Thema aus."));
        }
        // A topic that is a page of its own has none to mark: the bar says so.
        window.setEditingStatusForAllChildsToFilled(QStringLiteral("VORB[M]"));
        QVERIFY2(window.statusBar()->currentMessage().contains(QStringLiteral("keine Seiten zum Markieren")),
                 qPrintable(window.statusBar()->currentMessage()));
        QCOMPARE(record->storedEditingStatus(), 0);
        QVERIFY(!steuer->SichernNoetig());
        window.setEditingStatusForAllChildsToFilled(topic->getDlgPath());
        QCOMPARE(record->storedEditingStatus(), int(DatenBase::Entered));
        QVERIFY(steuer->SichernNoetig());
        QVERIFY(window.statusBar()->currentMessage().endsWith(QStringLiteral("als ausgefüllt markiert.")));
        window.setEditingStatusForAllChildsToGeneratedOrVast(topic->getDlgPath());
        QCOMPARE(record->storedEditingStatus(), int(DatenBase::TakenOver));
    }

    // Message 28 goes to the base; another message is logged first.
    void handleActivateApp()
    {
        ModeFixture::startWith(estEdition());
        RecordingWindow window;
        KvoPlatformApi::LogCapture log;
        vnEvent activate(&window, KvoPlatformApi::WinApi::WM_ACTIVATEAPP, 1, 0);
        QCOMPARE(window.handleActivateApp(&activate), 0L);
        QVERIFY(!log.contains(QStringLiteral("WM_ACTIVATEAPP")));
        vnEvent other(&window, KvoPlatformApi::WinApi::WM_SETTINGCHANGE, 0, 0);
        QCOMPARE(window.handleActivateApp(&other), 0L);
        QVERIFY(log.contains(QStringLiteral("Ev->getMsgID() == WM_ACTIVATEAPP")));
    }

    // The first input-check hint of the top dialog; none without a dialog.
    void showFirstPlausi()
    {
        ModeFixture::startWith(estEdition());
        RecordingWindow window;
        KvoServices::ScriptedUserInteraction script;
        window.slot_showFirstPlausi();
        QVERIFY(script.transcript().isEmpty());
        auto* page = new zWinDialog(QStringLiteral("PAGE"), 0);
        GetFensterStack(1)->push(page);
        window.slot_showFirstPlausi();
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().text, QStringLiteral("Die Eingabeprüfung findet auf diesem Formular nichts."));
        delete page;
    }

    // The start page goes; without a help page the default dialog opens.
    void hideBackStage()
    {
        ModeFixture::startWith(estEdition());
        RecordingWindow window;
        vnMainWidgetFactory* factory = window.mainWidgetFactory();
        factory->showBackStage();
        window.hideBackStage();
        QVERIFY(!factory->isBackStageActive());
        QVERIFY(factory->getHelpPage() || GetFensterStack(1)->GetTop());
    }

    // Every mode switch starts the module libraries; they register once.
    void initModuleLibraries()
    {
        ModeFixture::startWith(estEdition());
        RecordingWindow window;
        QVERIFY(window.initModuleLibraries());
        QVERIFY(window.initModuleLibraries());
    }
};

FENU_TEST_MAIN(WindowServicesTest)
#include "tst_windowservices.moc"
