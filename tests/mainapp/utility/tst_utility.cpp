// The main window's small services (help, toolbar fly-outs, navigation
// steps and filter, visited forms) and its special actions.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "accounts/booking/bookingfactory.h"
#include "accounts/booking/bookingservices.h"
#include "base/log/vnlog.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "interview/mainfilterkeys.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/help/fenuhelp.h"
#include "gui/help/vnhelpbrowser.h"
#include "gui/help/vnhelpcenter.h"
#include "gui/letters/basedocx.h"
#include "gui/letters/helpmbriefe.h"
#include "gui/links/runfile.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/widgets/vntoolbaroverlay.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"
#include "mainapp/fenuspecialaction.h"
#include "mainapp/fenuutility.h"
#include "office/docxpackage.h"
#include "widgets/dialog/dialogbutton.h"
#include "services/finance/overview/tolmbankingplugin.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "ztools/zapp/zapph/vnevent.h"

#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>

using KvoServices::AskKind;
using KvoServices::ScriptedUserInteraction;

namespace {

// The dialog path expected wherever an action leads to the person's first dialog; contextHelp also
// builds its dialog from it. The escaped pair of backslashes is a single one in the path, so any
// comparison has to use the same spelling.
const QString kPersonalData = QStringLiteral("AA[M]\\AA0001");

// A navigation view that records the steps and order switches asked of it.
class RecordingNaviView : public vnNaviView
{
public:
    explicit RecordingNaviView(QWidget* parent) : vnNaviView(parent, nullptr) {}
    // One entry for each call, in the order of the calls. Comparing the whole list therefore
    // checks which step ran, that it ran once, and that no other step ran beside it.
    QStringList calls;

    // No selected path and a refused selection: the view holds no position of its own, so what a
    // test sees comes from the recorded calls alone.
    QString selectedDlgPath() const override { return QString(); }
    bool selectNode(const QString&) override { return false; }
    void openNext() override { calls << "openNext"; }
    void openPrev() override { calls << "openPrev"; }
    void openNextIssue() override { calls << "openNextIssue"; }
    void openPrevIssue() override { calls << "openPrevIssue"; }
    void openNextTheme() override { calls << "openNextTheme"; }
    void openPrevTheme() override { calls << "openPrevTheme"; }
    // The id becomes part of the recorded text, so a switch with id 2 reads "order 2". The rows of
    // orderSwitches compare against exactly this form.
    void setOrderModeById(int id) override { calls << QStringLiteral("order %1").arg(id); }
};

// The main window with the dialogs opened by name, the page lists shown and
// the navigation rebuilds recorded.
class UtilityWindow : public FenuTest::RecordingWindow
{
    Q_OBJECT

public:
    // Filled by the openDialog slot below. specialAction reaches that slot through a queued call,
    // so the list is still empty when the action returns and has to be read after flush().
    QStringList openedDialogs;
    // Counts the calls instead of rebuilding anything, which lets ensureFilterKeepsTheEditedTopic
    // prove that a second call with an unchanged filter causes no rebuild.
    int naviUpdates = 0;
    // A copy of what one page request looked like while it was being handled. It holds plain
    // values because the identifiers are deleted at the end of showViewerSeiten, and because the
    // options may change as soon as the action goes on.
    struct Shown
    {
        int viewer;
        int number;
        int owner;
        QMap<QString, int> options;
    };
    QList<Shown> shownPages;
    // The option keys to read during showViewerSeiten. They have to be set before the action runs;
    // with an empty list each Shown entry has an empty options map.
    QStringList watchedOptions;

    QStringList backstageCommands;

    void updateNaviTree() override { ++naviUpdates; }
    void backstageAction(QString command) override { backstageCommands.append(command); }

    // Takes ownership of the list: it copies what the tests need and then deletes it, so a caller
    // must not use the list afterwards. Each identifier in it adds one entry to shownPages, and
    // the unnamed last argument is ignored.
    void showViewerSeiten(declSlist<Identifikator>* idList, int viewertype, int = 0) override
    {
        for (int index = 0; index < idList->count(); ++index) {
            const Identifikator* id = idList->at(index);
            Shown shown{viewertype, id->number(), int(id->besitzer()), {}};
            // The options are read here, inside the call, because some hold only while the page is
            // shown. filingCheckList expects its key to be 1 at this point and 0 once the action
            // has returned.
            for (const QString& key : watchedOptions)
                shown.options.insert(key, vnOptionsGlobal::getOptionData(key, OptionSection::Private).toInt());
            shownPages.append(shown);
        }
        delete idList;
    }

    // Delivers the queued slot calls waiting for this window, and nothing else: other event types
    // and other receivers keep their events. The tests run no event loop between two steps, so
    // without this call a queued openDialog or backstage command would not arrive before the
    // comparison.
    void flush() { QCoreApplication::sendPostedEvents(this, QEvent::MetaCall); }

public slots:
    // Found before the framework's slot of that name.
    void openDialog(QString dlgPath) { openedDialogs.append(dlgPath); }
};

// Collects the command ids posted to an object.
class CommandCollector : public QObject
{
public:
    QList<int> ids;
    // Works only once installed on the object to be watched. It returns false so that the event
    // still reaches that object; returning true would swallow the command instead of just noting
    // it.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type is tested before the cast because static_cast checks nothing at run time. An
        // event of another type read as a vnEvent would give a meaningless id.
        if (event->type() == QEvent::Type(1001))
            ids.append(static_cast<vnEvent*>(event)->id());
        return false;
    }
};

// The fly-outs below the parent, at any depth and whether visible or not. Deletions put off with
// deleteLater are carried out first, for all objects, since a closed fly-out would otherwise still
// be found and counted. Pointers to closed fly-outs taken before this call may be dangling after
// it.
QList<vnToolbarOverlay*> overlays(QWidget* parent)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return parent->findChildren<vnToolbarOverlay*>();
}

} // namespace

// Qt Test runs each private slot as a test, with init and cleanup around every single data row. A
// function ending in _data fills the table for the test of the same name, and QFETCH reads the
// current row by column name and type, so both have to agree on the two sides.
class UtilityTest : public QObject
{
    Q_OBJECT

private:
    // Made anew for each row, so the recorded lists start empty. Within one test they grow from
    // step to step, and later comparisons have to reckon with the earlier entries.
    std::unique_ptr<UtilityWindow> m_window;

    // Looks the case up anew on each call rather than keeping the pointer. The case can be deleted
    // during a test, as settingsAndViews does, and a stored pointer would then dangle.
    Steuer* activeCase() { return GetSteuerPtr(ProjektIndex::activeIndex()); }

    // A married couple, both entered, filing individually.
    void fileSeparately()
    {
        // The common front part of the four keys. Joined with the first name it gives the path
        // Aa_[M]\Aa0001_\aa1_Familienstand, so the closing backslash belongs to it.
        const QString taxpayer = QStringLiteral("Aa_[M]\\Aa0001_\\");
        activeCase()->setValue(taxpayer + QStringLiteral("aa1_Familienstand"), DatenTyp(1));
        activeCase()->setValue(taxpayer + QStringLiteral("aa1_VerheiratetSeit"), DatenTyp(QDate(2005, 6, 1)));
        activeCase()->setValue(taxpayer + QStringLiteral("aa1_beideEintragen"), DatenTyp(true));
        activeCase()->setValue(taxpayer + QStringLiteral("aa1_Veranlagungsart"), DatenTyp(8));
    }

private slots:
    // The fixture comes first, then the mode, then the window, so that the window is built with
    // the fixture and the mode in place. Tests that need another mode set it afterwards, and the
    // next row starts with EST again.
    void init()
    {
        ModeFixture::startWith();
        KvoServices::vn_resetNotAvailableLog();
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        m_window = std::make_unique<UtilityWindow>();
    }

    // Runs after a failed row too. A failing QCOMPARE returns from the test function at once, so
    // what must not leak into the next row is put back here. The banking component is taken out,
    // then the window goes while the fixture is still up.
    void cleanup()
    {
        Bank001::setBankingComponent(nullptr);
        m_window.reset();
        ModeFixture::cleanUp();
    }

    // The help file and page of a topic: named before the first ";", else
    // chosen by the legal texts' prefixes in any letter case, else the
    // specialist help.
    void helpTopics_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("page");
        QTest::newRow("laws") << "gesetze/estg.html" << "gesetze.xml" << "gesetze/estg.html";
        QTest::newRow("laws in capitals") << "GESETZE/EStG.html" << "gesetze.xml" << "GESETZE/EStG.html";
        QTest::newRow("rulings") << "Urteile/u1.html" << "urteile.xml" << "Urteile/u1.html";
        QTest::newRow("instructions") << "verwaltungsanweisungen/v.html" << "verwaltungsanweisungen.xml"
                                      << "verwaltungsanweisungen/v.html";
        QTest::newRow("federal court") << "bfh/b.html" << "bfh.xml" << "bfh/b.html";
        QTest::newRow("other page") << "tech/index.html" << "fachhilfe_est.xml" << "tech/index.html";
        // Three parts: the first is the file, the second the page, and the third is dropped. With
        // a file named, the prefix of the page no longer matters.
        QTest::newRow("file;page;rest") << "a.xml;tech/x.html;c" << "a.xml" << "tech/x.html";
    }

    void helpTopics()
    {
        QFETCH(QString, topic);
        QFETCH(QString, file);
        QFETCH(QString, page);
        // Sets the fallback for a topic with neither a file nor a known prefix. The row "other
        // page" gets its fachhilfe_est.xml from here and would otherwise depend on whatever the
        // global object held before.
        GetGlobal()->Setfachhilf_hlp(KVO::FenuHelp::getHelpFileName(KVO::FenuHelp::SpecialistHelp, 1));
        const WindowUtilities::HelpTopic help = WindowUtilities::helpTopic(topic);
        QCOMPARE(help.file, file);
        QCOMPARE(help.page, page);
    }

    // A page opens in the help window; a help file outside the help folder
    // is refused and logged.
    void helpWindow()
    {
        // The page begins with the prefix of the laws, which on its own would choose gesetze.xml.
        // The file named in front wins, as the next comparisons show.
        m_window->showHelp(QStringLiteral("fenuhilfe.xml;gesetze/estg.html"));
        vnHelpBrowser* browser = vnHelpBrowser::instance();
        QCOMPARE(browser->currentHelpFile(), QStringLiteral("fenuhilfe.xml"));
        QCOMPARE(browser->currentPage(), QStringLiteral("gesetze/estg.html"));
        QCOMPARE(browser->objectName(), QStringLiteral("vnHelpBrowser"));

        // Captured only from here on, after the page that opens, so the count of three below
        // belongs to the three refused topics alone.
        KvoPlatformApi::LogCapture log;
        // Three ways of leaving the plain file name: a step up, a subfolder, and an absolute path
        // with a drive letter. Each is refused although the page behind the semicolon has an
        // ordinary form, and the browser keeps the page it showed before.
        for (const QString& topic : {QStringLiteral("../fenuhilfe.xml;tech/index.html"),
                                     QStringLiteral("hilfe/fenuhilfe.xml;tech/index.html"),
                                     QStringLiteral("c:\\hilfe.xml;tech/index.html")})
            m_window->showHelp(topic);
        QCOMPARE(log.count(QStringLiteral("liegt nicht im Hilfeordner")), 3);
        QCOMPARE(browser->currentPage(), QStringLiteral("gesetze/estg.html"));

        // A help command shows its help file's start page.
        m_window->showHelp(CommandId::SpecialistHelp);
        QCOMPARE(browser->currentHelpFile(), KVO::FenuHelp::getHelpFileName(KVO::FenuHelp::SpecialistHelp, 1));
        QCOMPARE(browser->currentPage(), KVO::FenuHelp::startPage(browser->currentHelpFile()));
        browser->close();
    }

    // The context help goes to the open dialog, or without one to the
    // specialist help.
    void contextHelp()
    {
        m_window->showHelp(CommandId::ContextHelp);
        QCOMPARE(m_window->postedCommands(), QList<int>{CommandId::SpecialistHelp});

        // Pushed onto the stack by hand, which is enough to make it the open dialog for the help.
        // The filter has to be installed before showHelp, or the posted command would go unseen.
        auto* dialog = new zWinDialog(kPersonalData, 0);
        GetFensterStack(1)->push(dialog);
        CommandCollector collector;
        dialog->installEventFilter(&collector);
        m_window->showHelp(CommandId::ContextHelp);
        // The command is posted, not sent, so it reaches the dialog and the collector only when
        // its queue is delivered here.
        QCoreApplication::sendPostedEvents(dialog);
        QCOMPARE(collector.ids, QList<int>{CommandId::DialogHelp});
        // The recorded list still holds the command from the first half of the test. An unchanged
        // single entry therefore shows that the second request went to the dialog and not to the
        // window as well.
        QCOMPARE(m_window->postedCommands(), QList<int>{CommandId::SpecialistHelp});
        GetFensterStack(-1);
    }

    // "Hilfecenter aktualisieren" reads the help anew and shows the help
    // window's search with what it found, opening the window when needed.
    void helpCentreFromTheMenu()
    {
        m_window->UpdateHelpCenterFromMenu();
        // The pointer is tested before it is used, so a menu command that opened no window fails
        // the test instead of crashing it.
        vnHelpBrowser* browser = vnHelpBrowser::existing();
        QVERIFY(browser && browser->isVisible());
        QCOMPARE(browser->helpCenter()->currentIndex(), int(vnHelpCenter::Search));
        QVERIFY(browser->helpCenter()->statusText().contains(QStringLiteral("neu aufgebaut")));
        // The second run finds the window open already. Comparing the pointers shows that it is
        // used again and not replaced by another one.
        m_window->UpdateHelpCenterFromMenu();
        QCOMPARE(vnHelpBrowser::existing(), browser);
        browser->close();
    }

    // The print check: the printer options, the preview, the quick prints
    // (the spouse's only when both file), back to the default view.
    void printCheck_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QList<int>>("commands");
        // The lists are compared as a whole, so the order counts as much as the content: preview
        // first, default view last. A spouse's print in the joint case would fail just as a
        // missing one in the separate case would.
        QTest::newRow("joint") << false
                               << QList<int>{CommandId::FormPreview, CommandId::QuickPrintTaxpayer,
                                             CommandId::DefaultView};
        QTest::newRow("separate") << true
                                  << QList<int>{CommandId::FormPreview, CommandId::QuickPrintTaxpayer,
                                                CommandId::QuickPrintSpouse, CommandId::DefaultView};
    }

    void printCheck()
    {
        QFETCH(bool, separate);
        QFETCH(QList<int>, commands);
        // The filing has to be in the case before printTest runs, because that call decides
        // whether the spouse's print is among the commands. Without it the case stays as the
        // fixture made it, which is the joint row.
        if (separate)
            fileSeparately();
        KvoPlatformApi::LogCapture log;
        m_window->printTest();
        QCOMPARE(m_window->commands, commands);
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::Abgabeart, OptionSection::Printer).toInt(), 1);
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("AusdruckFinanzamt"), OptionSection::Printer).toInt(), 1);
        // The recording window runs no command, so no preview shows.
        QVERIFY(log.contains(QStringLiteral("printTest: Formularvorschau nicht angezeigt.")));
        QVERIFY(log.contains(QStringLiteral("printTest() ende")));
    }

    // The banking plug-in of the factory, and nothing for another class.
    void bankingPlugin()
    {
        // The factory is one shared object, so the plug-ins added here would be found by later
        // tests too; that is why the test ends with clear(). Four lookups cover the results: the
        // right class at 0, a plug-in of another class at 1, no plug-in at 2, and no factory at
        // all.
        KVO::BookingFactory* factory = KVO::BookingFactory::instance();
        factory->addPlugin(0, new KVO::TolmBankingPlugin);
        factory->addPlugin(1, new KVO::BookingPlugin(1));
        QVERIFY(vnFhoMainWindow::getTolmBankingPlugin(factory, 0));
        QVERIFY(!vnFhoMainWindow::getTolmBankingPlugin(factory, 1));
        QVERIFY(!vnFhoMainWindow::getTolmBankingPlugin(factory, 2));
        QVERIFY(!vnFhoMainWindow::getTolmBankingPlugin(nullptr, 0));
        factory->clear();
    }

    // One fly-out at a time: a new one replaces the open one, which goes
    // later (the request may come from inside it); the workshops' fly-out
    // points at its button, without one at the window.
    void toolbarFlyouts()
    {
        m_window->showAntragDialog();
        QList<vnToolbarOverlay*> open = overlays(m_window.get());
        QCOMPARE(open.size(), 1);
        // A QPointer becomes null by itself when its object is destroyed. That makes the two
        // stages visible: after the second request the old fly-out is hidden but still exists, and
        // once overlays() has delivered the deferred deletions it is gone. A plain pointer could
        // not be tested safely here.
        QPointer<vnToolbarOverlay> first = open.first();
        QCOMPARE(first->kind(), int(vnToolbarOverlay::Antrag));
        QCOMPARE(first->anchor(), m_window.get());

        m_window->showBuchungshilfenDialog();
        QVERIFY(first && !first->isVisible());
        open = overlays(m_window.get());
        QVERIFY(!first);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first()->kind(), int(vnToolbarOverlay::Buchungshilfen));

        // No child of the window bears the name "Workshops" yet, so this request takes the way
        // without a button and is anchored at the window. The same request is repeated below with
        // such a child.
        m_window->showWorkshopDialog();
        open = overlays(m_window.get());
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first()->anchor(), m_window.get());

        // The button is looked for by object name, so a bare widget with the right name is enough.
        // The window is its parent and deletes it.
        auto* target = new QWidget(m_window.get());
        target->setObjectName(QStringLiteral("Workshops"));
        m_window->showWorkshopDialog();
        open = overlays(m_window.get());
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first()->kind(), int(vnToolbarOverlay::Workshops));
        QCOMPARE(open.first()->anchor(), target);
    }

    // Every fly-out names commands of the command definition that a menu
    // may show; an entry runs as its menu entry (the import of receipts
    // posts its command), and the applications' fly-out lists the letters
    // of groups 1 and 2.
    void flyoutEntries()
    {
        const QHash<int, QStringList>& table = vnToolbarOverlay::commandKeys();
        // Goes through all fly-outs and all their keys. The null test stands first because an
        // unknown key yields no command to look at, and the key is printed on failure since the
        // position in the table would not tell which entry is wrong.
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            for (const QString& key : it.value()) {
                const vnCommandDef* command = vnCommandDefinition::instance().command(key);
                QVERIFY2(command && !command->internal && command->kind != vnCommandDef::List, qPrintable(key));
            }
        }

        // An entry's command goes to the application's main widget, so this window has to be
        // registered before the click. It is taken out again at the end, because cleanup destroys
        // the window and the application would keep a dangling pointer.
        vnCommonApplication::setMainWidget(m_window.get());
        m_window->showImportDialog();
        QList<vnToolbarOverlay*> open = overlays(m_window.get());
        QCOMPARE(open.size(), 1);
        // Stays null when no button has this caption; the check before the click turns a changed
        // caption into a failed test instead of a crash.
        QPushButton* receipts = nullptr;
        for (QPushButton* button : open.first()->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Belege aus dem Belegsammler …"))
                receipts = button;
        }
        QVERIFY(receipts);
        // The number of commands posted so far. Only the part of the list from this position on is
        // compared, so what opening the fly-out may have posted does not count against the click.
        const int before = m_window->postedCommands().size();
        receipts->click();
        QCOMPARE(m_window->postedCommands().mid(before), QList<int>{29});
        QVERIFY(overlays(m_window.get()).isEmpty());

        m_window->showAntragDialog();
        QStringList shown;
        for (QPushButton* button : overlays(m_window.get()).first()->findChildren<QPushButton*>())
            shown << button->text();
        // Both directions are checked in one comparison: a letter of kind 1 or 2 has to be shown,
        // and a letter of another kind must not be. The ampersand is doubled because a single one
        // in a button's text marks the shortcut letter, so a title "A & B" stands on the button as
        // "A && B".
        for (const KVO::Musterbrief& letter : KVO::HelpMBriefe::programLetters())
            QCOMPARE(shown.contains(QString(letter.title).replace(QLatin1Char('&'), QStringLiteral("&&"))),
                     letter.kind == 1 || letter.kind == 2);
        QVERIFY(shown.contains(QStringLiteral("Alle Musterbriefe …")));
        vnCommonApplication::setMainWidget(nullptr);
    }

    // The online storage's fly-out holds the online-service menu rather than
    // a notice: logged out, its log-in sends the cloud command.
    void onlineStorageFlyout()
    {
        // Has to exist before the fly-out opens, as it records the questions and notices that
        // would otherwise go to the user. The empty transcript below then proves that no notice
        // took the place of the menu.
        KvoServices::ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        m_window->showTolmCloudDialog();
        const QList<vnToolbarOverlay*> open = overlays(m_window.get());
        QCOMPARE(open.size(), 1);
        QVERIFY(script.transcript().isEmpty());
        QVERIFY(!log.contains(QStringLiteral("nicht verfügbar")));
        QStringList shown;
        for (const QLabel* label : open.first()->findChildren<QLabel*>())
            shown << label->text();
        QVERIFY(!shown.join(QLatin1Char(' ')).contains(QStringLiteral("späteren")));
        QPushButton* logIn = nullptr;
        for (QPushButton* button : open.first()->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Anmelden …"))
                logIn = button;
        }
        QVERIFY(logIn);
        logIn->click();
        // The click leaves the command in the window's queue; delivering it here is what fills
        // backstageCommands.
        m_window->flush();
        QCOMPARE(m_window->backstageCommands, QStringList{QStringLiteral("backstage.tolmcloud.anmelden")});
    }

    void navigationSteps_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("0") << 0 << QStringList{"openNext"};
        QTest::newRow("1") << 1 << QStringList{"openPrev"};
        QTest::newRow("2") << 2 << QStringList{"openNextIssue"};
        QTest::newRow("3") << 3 << QStringList{"openPrevIssue"};
        QTest::newRow("4") << 4 << QStringList{"openNextTheme"};
        QTest::newRow("5") << 5 << QStringList{"openPrevTheme"};
        // Not a matter of the lowest bits: 7 acts like 3, but 8, whose two lowest bits are those
        // of 0, does not act like 0 and makes no step.
        QTest::newRow("7 as 3") << 7 << QStringList{"openPrevIssue"};
        QTest::newRow("8 nothing") << 8 << QStringList();
    }

    void navigationSteps()
    {
        QFETCH(int, step);
        QFETCH(QStringList, calls);
        // Asked once before there is a navigation view. The request has to pass without effect and
        // must not be kept for later, since the comparison below allows just the one call made
        // after the view was set.
        m_window->nextDlg(NVOpenTyp(step));
        auto* view = new RecordingNaviView(m_window.get());
        m_window->setMainNaviView(view);
        m_window->nextDlg(NVOpenTyp(step));
        QCOMPARE(view->calls, calls);
    }

    // The topic of the form being edited stays in the main filter; the
    // navigation is rebuilt only when the filter changed.
    void ensureFilterKeepsTheEditedTopic()
    {
        vnMainWidgetFactory::getMainWidgetFactory()->openDialogByDlgPath(QStringLiteral("N[M]\\N0001"));
        QVERIFY(GetFensterStack(1)->GetTop());
        const int wages = int(mainFilterKeyMask(QStringLiteral("EA")));
        const int other = int(mainFilterKeyMask(QStringLiteral("KV")));
        // A condition of the test itself. Were one mask zero or both the same, combining them
        // would change nothing and the comparisons below would pass without proving anything.
        QVERIFY(wages != 0 && other != 0 && wages != other);

        activeCase()->setMainFilter(other);
        m_window->ensureFilter(true);
        // The topic is added to the filter, not put in its place. With masks of 4 for the filter
        // and 2 for the topic the result would be 6. The second call finds the bit set already, so
        // the filter stays at 6 and the count of rebuilds at 1.
        QCOMPARE(activeCase()->getMainFilter(), other | wages);
        QCOMPARE(m_window->naviUpdates, 1);
        m_window->ensureFilter(true);
        QCOMPARE(m_window->naviUpdates, 1);

        // Without a filter every topic shows already.
        activeCase()->clearMainFilter();
        // Adding the topic to a cleared filter would narrow the view down to that one topic. The
        // filter therefore has to keep its default value even though a dialog is open.
        m_window->ensureFilter(true);
        QCOMPARE(activeCase()->getMainFilter(), Steuer::getFilterDefaultValue());
        GetFensterStack(-1);
    }

    void visitedNodes()
    {
        // A leading minus sign is not part of the name: it is cut off and the node is stored with
        // true. A path without it is stored with false.
        m_window->addVisitedNode(QStringLiteral("-AA_[M]\\Aa0001_"));
        m_window->addVisitedNode(QStringLiteral("N_[M]\\N0001_"));
        QCOMPARE(activeCase()->visitedNodes().value(QStringLiteral("AA_[M]\\Aa0001_")), true);
        // The fallback of true is deliberate. A node that was never stored would read as true and
        // fail here, so only a stored false passes. The line above uses the opposite fallback for
        // the same reason.
        QCOMPARE(activeCase()->visitedNodes().value(QStringLiteral("N_[M]\\N0001_"), true), false);
        m_window->removeVisitedNode(QStringLiteral("N_[M]\\N0001_"));
        QCOMPARE(activeCase()->visitedNodes().size(), 1);
    }

    // The names as the table holds them, each matched by its lower-cased form.
    void specialActionNames()
    {
        const QStringList names = SpecialActions::names();
        QCOMPARE(names.size(), 38);
        // A set drops duplicates, so its size equals the number of names only if no two of them
        // differ in letter case alone. Two such names would collide in the lookup, and one of the
        // actions could not be reached.
        QSet<QString> lower;
        for (const QString& name : names)
            lower.insert(name.toLower());
        QCOMPARE(lower.size(), 38);
        QCOMPARE(names.first(), QStringLiteral("gotoLastForm"));
        QCOMPARE(names.last(), QStringLiteral("openpatternletter"));
    }

    // What a name posts to the main widget and which dialogs it opens; any
    // letter case, nothing for a padded or unknown name.
    void specialActions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("posted");
        QTest::addColumn<QStringList>("opened");
        // Named lists with a fixed type: the columns hold QList<int>, and QTest rejects a row
        // value whose type differs from that of its column.
        const QList<int> none;
        const QList<int> guide{CommandId::ToggleGuide};
        QTest::newRow("switch2Form") << "switch2Form" << QList<int>{CommandId::FormEntry} << QStringList();
        QTest::newRow("capitals") << "SWITCH2FORM" << QList<int>{CommandId::FormEntry} << QStringList();
        QTest::newRow("trailing space") << "switch2Form " << none << QStringList();
        QTest::newRow("leading space") << " switch2Form" << none << QStringList();
        QTest::newRow("with an argument") << "switch2Form(1)" << none << QStringList();
        QTest::newRow("unknown") << "switch3Form" << none << QStringList();
        QTest::newRow("switch2FORMandStart") << "switch2FORMandStart" << QList<int>{CommandId::FormEntry}
                                             << QStringList();
        QTest::newRow("interviewStarten") << "interviewStarten" << guide << QStringList();
        // The text arrives at the slot as the action passes it on. It is resolved to a real page
        // only by the framework's slot, which this window's own openDialog stands in front of.
        QTest::newRow("switch2InterviewandLastDLG") << "switch2InterviewandLastDLG" << guide << QStringList{"LASTDLG"};
        QTest::newRow("bearbeitungFortsetzen") << "bearbeitungFortsetzen" << none << QStringList{"LASTDLG"};
        QTest::newRow("BearbeitungStarten") << "BearbeitungStarten" << none << QStringList{kPersonalData};
        QTest::newRow("endInterviewandLastDLG") << "endInterviewandLastDLG" << guide << QStringList{kPersonalData};
        QTest::newRow("endInterviewandOptimize") << "endInterviewandOptimize" << guide << QStringList{"TRICKS[B]"};
        QTest::newRow("endInterviewandPrint") << "endInterviewandPrint" << guide << QStringList{"STEUER[M]"};
        QTest::newRow("vnPlanspielAn") << "vnPlanspielAn" << QList<int>{CommandId::PlanningOn} << QStringList();
    }

    void specialActions()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, posted);
        QFETCH(QStringList, opened);
        // Takes the questions and messages an action may raise. None of the names in the table is
        // to ask anything, so the transcript has to stay empty, for unknown names as well.
        ScriptedUserInteraction script;
        m_window->specialAction(name);
        // The dialogs open once the action has returned.
        QVERIFY(m_window->openedDialogs.isEmpty());
        m_window->flush();
        QCOMPARE(m_window->postedCommands(), posted);
        QCOMPARE(m_window->openedDialogs, opened);
        QCOMPARE(script.transcript().size(), 0);
    }

    // The navigation order switches, then the dialog opens at once.
    void orderSwitches_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("switch2SPandStart") << "switch2SPandStart" << "order 2" << kPersonalData;
        QTest::newRow("switch2HQandStart") << "switch2HQandStart" << "order 1" << kPersonalData;
        // No page opened yet: the mode's first page, the overview.
        QTest::newRow("switch2HQandLastDLG") << "switch2HQandLastDLG" << "order 1" << "UEBER[M]";
    }

    void orderSwitches()
    {
        QFETCH(QString, name);
        QFETCH(QString, call);
        QFETCH(QString, dialog);
        // Has to be set before the action, as the order is switched on the current view. The
        // window is its parent and frees it.
        auto* view = new RecordingNaviView(m_window.get());
        m_window->setMainNaviView(view);
        m_window->specialAction(name);
        QCOMPARE(view->calls, QStringList{call});
        // No flush() is needed first: these actions open the dialog themselves, so it is on the
        // stack when specialAction returns. The check for an open dialog guards the access to its
        // path in the next line.
        QVERIFY(GetFensterStack(1)->GetTop());
        QCOMPARE(GetFensterStack(1)->GetTop()->getDlgPath(), dialog);
        GetFensterStack(-1);
    }

    // The first dialog of editing by the active mode.
    void firstDialogOfTheMode_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<QString>("path");
        QTest::newRow("determination return") << quint32(0x8) << "GEF_AA[M]\\GEF0001";
        QTest::newRow("VAT return") << quint32(0x80) << "KONT[M]\\STAMM001";
        QTest::newRow("advance returns") << quint32(0x20000) << "KONT[M]\\STAMM001";
        QTest::newRow("mini-jobs") << quint32(0x100000) << "ZMM_PRIVAT[M]\\ZMM0001(16)";
        QTest::newRow("co-payment exemption") << quint32(0x80000) << "ZMZ[M]\\ZMZ0001[0]";
        QTest::newRow("forecast") << quint32(0x10000) << kPersonalData;
    }

    void firstDialogOfTheMode()
    {
        QFETCH(quint32, mode);
        QFETCH(QString, path);
        // Replaces the EST mode set in init. The table holds the plain number because the
        // enumeration would first have to be made known to the meta-type system to serve as a
        // column.
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        // Begins with a small letter, unlike the name in the specialActions table, and works
        // because names are matched without regard to case.
        m_window->specialAction(QStringLiteral("bearbeitungStarten"));
        m_window->flush();
        QCOMPARE(m_window->openedDialogs, QStringList{path});
    }

    // With the theme filter switched on, the income-tax family asks its
    // filter first, until the case's protocol notes that it ran; cancelled,
    // the action stops there. Other modes skip it and open their first
    // dialog.
    void themeFilterStep_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<bool>("ran");
        // Serves two comparisons: the number of transcript entries and, as 1 - messages, the
        // number of opened dialogs. One question means the action stopped there, so 1 - 1 leaves
        // no dialog; with no question 1 - 0 expects exactly one.
        QTest::addColumn<int>("messages");
        QTest::newRow("income tax") << quint32(0x1) << false << 1;
        QTest::newRow("income tax, filter ran") << quint32(0x1) << true << 0;
        QTest::newRow("determination return") << quint32(0x8) << false << 0;
    }

    void themeFilterStep()
    {
        QFETCH(quint32, mode);
        QFETCH(bool, ran);
        QFETCH(int, messages);
        KVO::Project::setCurrentModi(PROGRAM_MODE(mode));
        // The protocol entry stands for an earlier run of the filter. It has to be there before
        // the action starts, because the action looks it up to decide whether to ask.
        if (ran)
            ProjektIndex::activeIndex().GetProtokoll()->Add(Protokoll_::Themenfilter, 2018, QStringLiteral("4261412863"));
        vnOptionsGlobal::updateOptionData(DatenTyp(true), QStringLiteral("Themefilter"));
        // No answer is queued, so the filter's question counts as cancelled. That is why the first
        // row ends without a dialog.
        ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        m_window->specialAction(QStringLiteral("bearbeitungStarten"));
        m_window->flush();
        QCOMPARE(script.transcript().size(), messages);
        QVERIFY(!log.contains(QStringLiteral("ist in dieser Ausbaustufe nicht verfügbar")));
        QCOMPARE(m_window->openedDialogs.size(), 1 - messages);
    }

    // The check list's key follows the filing kind and is set only while
    // the page is shown; the owner follows the persons' filing.
    void filingCheckList_data()
    {
        QTest::addColumn<int>("filingKind");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<bool>("taxpayerChosen");
        QTest::addColumn<QString>("key");
        // 3 for both persons together, 1 for the taxpayer and 2 for the spouse. The choice between
        // 1 and 2 comes from taxpayerChosen and counts only with separate filing: the joint rows
        // have it at false and still expect 3, not 2.
        QTest::addColumn<int>("owner");
        QTest::newRow("printed") << 1 << false << false << "Abgabe_DruckCheckListe" << 3;
        QTest::newRow("electronic") << 2 << false << false << "Abgabe_ElsterCheckListe" << 3;
        QTest::newRow("electronic with signature") << 4 << false << false << "Abgabe_ElsterSignaturCheckListe" << 3;
        QTest::newRow("separate, taxpayer") << 1 << true << true << "Abgabe_DruckCheckListe" << 1;
        QTest::newRow("separate, spouse") << 1 << true << false << "Abgabe_DruckCheckListe" << 2;
    }

    void filingCheckList()
    {
        QFETCH(int, filingKind);
        QFETCH(bool, separate);
        QFETCH(bool, taxpayerChosen);
        QFETCH(QString, key);
        QFETCH(int, owner);
        // The filing kind and the chosen person are read from the printer options while the action
        // runs, so both have to be written before it.
        vnOptionsGlobal::updateOptionData(DatenTyp(filingKind), OptionKey::Abgabeart, OptionSection::Printer);
        vnOptionsGlobal::updateOptionData(DatenTyp(taxpayerChosen), OptionKey::AuswahlStpfl, OptionSection::Printer);
        if (separate)
            fileSeparately();
        // Also to be set beforehand: the window reads the options inside the action, and a key
        // missing here would be missing from the Shown entry, where value() would return 0.
        m_window->watchedOptions = QStringList{key, QStringLiteral("FormularApp::doNotUpdatePrinttitles")};
        m_window->specialAction(QStringLiteral("vnabgabecheckliste"));

        QCOMPARE(m_window->shownPages.size(), 1);
        const UtilityWindow::Shown shown = m_window->shownPages.first();
        QCOMPARE(shown.viewer, 18);
        QCOMPARE(shown.number, 29999);
        QCOMPARE(shown.owner, owner);
        QCOMPARE(shown.options.value(key), 1);
        QCOMPARE(shown.options.value(QStringLiteral("FormularApp::doNotUpdatePrinttitles")), 1);
        // Reads the key once more after the action. It was 1 during the call and has to be back at
        // 0, while the option for the print titles, checked next, keeps its 1.
        QCOMPARE(vnOptionsGlobal::getOptionData(key, OptionSection::Private).toInt(), 0);
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("FormularApp::doNotUpdatePrinttitles"),
                                                OptionSection::Private)
                     .toInt(),
                 1);
    }

    // The bank component's message is shown as written; a failure ends the
    // action, silently without a message.
    void bankBookings_data()
    {
        QTest::addColumn<bool>("fetched");
        QTest::addColumn<QString>("message");
        // The message has two roles: it is what the bank component writes and, if not empty, what
        // the first entry has to show. A successful fetch always adds the takeover's own notice,
        // hence two titles with a message and one without; a failed fetch gives one or none.
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("fetched, with a message") << true << "3 Umsätze <b>neu</b>" << QStringList{"Hinweis", "Hinweis"};
        QTest::newRow("fetched") << true << "" << QStringList{"Hinweis"};
        QTest::newRow("failed, with a message") << false << "Bank <i>nicht</i> erreichbar" << QStringList{"Fehler"};
        QTest::newRow("failed silently") << false << "" << QStringList();
    }

    void bankBookings()
    {
        QFETCH(bool, fetched);
        QFETCH(QString, message);
        QFETCH(QStringList, titles);
        // The lambda copies the row's values, so it does not depend on the locals of this
        // function. The component stays registered until cleanup removes it.
        Bank001::setBankingComponent([fetched, message](QString& text) {
            text = message;
            return fetched;
        });
        ScriptedUserInteraction script;
        KvoPlatformApi::LogCapture log;
        m_window->specialAction(QStringLiteral("importpelmoranzumsaetze"));
        QStringList shown;
        for (const KvoServices::TranscriptEntry& entry : script.transcript())
            shown << entry.title;
        QCOMPARE(shown, titles);
        if (!message.isEmpty()) {
            // The expected text is the escaped one: the angle brackets of the message have to
            // appear as characters and must not be taken as formatting. A message from outside
            // could otherwise change how the dialog looks.
            QCOMPARE(script.transcript().first().text, message.toHtmlEscaped());
        }
        // The bookings are taken over only after a successful fetch; the
        // takeover tells what it posted.
        QCOMPARE(!shown.isEmpty() && script.last().text.contains(QStringLiteral("Bankumsätze")), fetched);
    }

    // The retrieval set-up: without the service straight to the manual
    // set-up; an open retrieval assistant closes first.
    void retrievalSetUp()
    {
        ScriptedUserInteraction script;
        m_window->specialAction(QStringLiteral("openvasteinrichtung"));
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, KvoServices::AskKind::Dialog);
        QCOMPARE(script.last().title, QStringLiteral("Belegabruf einrichten"));

        // A plain dialog given the object name of the assistant. The window is its parent, so it
        // can be found among the window's children and is deleted with it.
        auto* assistant = new zWinDialog(QStringLiteral("VAST[M]"), 0, m_window.get());
        assistant->setObjectName(QStringLiteral("kvoVaStBelegabrufAssistent"));
        assistant->show();
        m_window->specialAction(QStringLiteral("openvastelstereinrichtung"));
        QVERIFY(!assistant->isVisible());
        // The transcript is not cleared between the actions: one entry from the first call and one
        // from this. The third action below closes the assistant too but adds nothing, so the
        // count stays at 2.
        QCOMPARE(script.transcript().size(), 2);

        // The retrieval service is not active: nothing to set up.
        assistant->show();
        m_window->specialAction(QStringLiteral("openastelstereinrichtung"));
        QVERIFY(!assistant->isVisible());
        QCOMPARE(script.transcript().size(), 2);
    }

    // Remember and discard the tax computation; hide the how-to video; the
    // tax meter opens as a fly-out; the form adjustment needs a case.
    void settingsAndViews()
    {
        ScriptedUserInteraction script;
        m_window->specialAction(QStringLiteral("vnTachoMerken"));
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("ZuduzuruzarRemember")).toInt(), 1);
        m_window->specialAction(QStringLiteral("vnTachoVerwerfen"));
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("ZuduzuruzarRemember")).toInt(), 0);
        m_window->specialAction(QStringLiteral("hideHowtoVideo"));
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("HowtoVideoInNew")).toInt(), 0);

        m_window->specialAction(QStringLiteral("vnTachoOpen"));
        // Looked up by object name as a child of the window. A null result means the action opened
        // no fly-out, so it is checked before close() is called on it.
        QWidget* meter = m_window->findChild<QWidget*>(QStringLiteral("TachoFlyout"));
        QVERIFY(meter);
        meter->close();

        // Covers everything up to here: storing, discarding, hiding the video and opening the
        // meter have to work without a word to the user. It also gives the counts below their
        // starting point of zero.
        QCOMPARE(script.transcript().size(), 0);
        // The form adjustment opens only for a case with a form.
        m_window->specialAction(QStringLiteral("openFormularjustierung"));
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Formularjustierung"));
        // Takes the case away for the last step. The form adjustment then has nothing to work on,
        // and the count staying at 1 shows that it neither opens nor reports anything.
        DeleteSteuerPtr(ProjektIndex::activeIndex());
        m_window->specialAction(QStringLiteral("openFormularjustierung"));
        QCOMPARE(script.transcript().size(), 1);
    }

    // Functions of the bookkeeping and the word processor that are not
    // built, not on this system, or need the bookkeeping this case has not,
    // say so.
    void notBuiltFunctions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        const QString later = QStringLiteral("ist in dieser Programmversion noch nicht verfügbar");
        const QString notHere = QStringLiteral("ist auf diesem System nicht verfügbar");
        QTest::newRow("contacts with Outlook") << "syncReb001ContactsWithOutlook" << notHere;
        QTest::newRow("appointments with Outlook") << "syncReb001AppointmentsWithOutlook" << notHere;
        const QString profitOnly = QStringLiteral("in der Einnahmen-Überschuss-Rechnung importiert");
        QTest::newRow("invoices from CSV") << "importrebcsv" << profitOnly;
        QTest::newRow("invoice kinds from CSV") << "importrebcsvart" << profitOnly;
        QTest::newRow("customers as CSV") << "exportRebCsvKundenFuerSerienbriefe"
                                          << QStringLiteral("erst, wenn die Buchhaltung eingerichtet ist");
    }

    void notBuiltFunctions()
    {
        QFETCH(QString, name);
        QFETCH(QString, said);
        ScriptedUserInteraction script;
        m_window->specialAction(name);
        // Exactly one message: the action has to say something, and it must not go on and raise a
        // second one. Only part of the text is compared, as the rest may differ from function to
        // function.
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY2(script.last().text.contains(said), qPrintable(script.last().text));
    }

    // The base document's actions work on the program's adapted-templates
    // folder: made from the delivered one, opened, reset after asking.
    void baseDocumentActions()
    {
        // Stands in for the installation and is removed with its contents when the test function
        // ends, so no installed template is touched.
        QTemporaryDir install;
        QDir().mkpath(install.filePath(QStringLiteral("resources/zusatz")));
        DocxPackage delivered;
        // The smallest content that serves here: the test follows where the file goes and never
        // looks into it.
        delivered.setPart(QStringLiteral("word/document.xml"), "<w:document/>");
        QVERIFY(delivered.save(install.filePath(QStringLiteral("resources/zusatz/BriefbogenWeb.docx")), nullptr));
        // Has to be set before the first action, which takes the delivered template from below
        // this folder. The variable belongs to the whole process, so it is removed again at the
        // end.
        qputenv("FENU_INSTALL_DIR", install.path().toLocal8Bit());
        const QString base = KVO::BaseDocument::path(KVO::BaseDocument::folder());
        // An adapted document left from an earlier run would make the check after createBaseDocx
        // pass even if nothing had been created.
        QFile::remove(base);
        QString opened;
        // Notes the path instead of starting a word processor, and returns true to report success.
        // It refers to a local variable, so it has to be taken out before the function ends.
        setRunFileOpenerForTests([&opened](const QString& path) {
            opened = path;
            return true;
        });
        ScriptedUserInteraction script;
        m_window->specialAction(QStringLiteral("createBaseDocx"));
        QVERIFY(QFileInfo(base).isFile());
        QVERIFY2(script.last().text.contains(QStringLiteral("angelegt")), qPrintable(script.last().text));
        m_window->specialAction(QStringLiteral("editBaseDocx"));
        QCOMPARE(opened, QFileInfo(base).absoluteFilePath());
        // The answer is laid ready before the action, since the question is asked and answered
        // inside the call.
        script.answerChoice(KVO::DialogButton::Yes);
        m_window->specialAction(QStringLiteral("restoreBaseDocx"));
        QVERIFY2(script.last().text.contains(QStringLiteral("Sicherung")), qPrintable(script.last().text));
        // Two files match the pattern: the fresh document and the backup of the one it replaced. A
        // reset that simply overwrote the document would leave one.
        QCOMPARE(QDir(QFileInfo(base).path()).entryList({QStringLiteral("Briefbogen*.docx")}, QDir::Files).size(), 2);
        setRunFileOpenerForTests(nullptr);
        qunsetenv("FENU_INSTALL_DIR");
    }

    // The sample letters' link runs only from the program's own pages.
    void patternLetterLink()
    {
        // One link for both halves of the test, so that the origin alone decides whether the
        // action runs.
        const QString link = QStringLiteral("slot:///main/specialAction(QString=openpatternletter)");
        ScriptedUserInteraction script;
        QVERIFY(!vnLinkDispatcher::dispatch(link, LinkOrigin::Outside));
        // An action that was started would arrive through the queue. Delivering it before the
        // comparison makes sure that the empty transcript means refused and not merely still
        // waiting.
        m_window->flush();
        QCOMPARE(script.transcript().size(), 0);

        QVERIFY(vnLinkDispatcher::dispatch(link, LinkOrigin::Program));
        // The accepted link only queues the action; the dialog shows up in the transcript after
        // this delivery.
        m_window->flush();
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, AskKind::Dialog);
        QCOMPARE(script.last().title, QStringLiteral("Musterbriefe"));
    }
};

// The moc file included below is needed because two classes with Q_OBJECT, UtilityWindow and
// UtilityTest, are defined in this source file and not in a header. Without it their meta-objects
// would be missing at link time.
FENU_TEST_MAIN(UtilityTest)
#include "tst_utility.moc"
