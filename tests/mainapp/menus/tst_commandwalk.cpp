// The command walk: every entry of the command definition that a user can
// reach (menus with their submenus, toolbars, ribbon tabs) and every tool of
// the navigation, in every mode of every edition, is invoked as a click
// would and must do something the user notices: open a window, ask or tell
// (through the user-interaction seam), change what the program shows or
// keeps, or answer from the ledger; and none answers with an internal page
// number ("Seite 2685"). Headless and without waiting on timers:
// posted events are delivered at once.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "programapplication.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/commands/wmcommand.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/menu/vnaction.h"
#include "gui/print/formdocumentview.h"
#include "gui/style/vnfontmanager.h"
#include "gui/viewer/formularapp.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/menu/vncommands.h"
#include "gui/navigation/vnnavidefinition.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMainWindow>
#include <QStatusBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>
#include <memory>

using FenuTest::RecordingWindow;

namespace {

// Delivers what was posted, and what that posted in turn, as the event loop
// would (without waiting for timers).
void deliverPosted()
{
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents();
}

// The editions by their start parameters.
struct Edition
{
    const char* name;
    QStringList arguments;
};

QList<Edition> editions()
{
    QList<Edition> list{
        {"Fahrtenbuch", {QStringLiteral("-edition=1"), QStringLiteral("-variant=1")}},
        {"Steuer", {QStringLiteral("-edition=2"), QStringLiteral("-variant=2")}},
        {"Lohnsteuer-Ermäßigung", {QStringLiteral("-edition=3"), QStringLiteral("-variant=3")}},
        {"Korvenna", {QStringLiteral("-edition=4"), QStringLiteral("-variant=4")}},
        {"Unternehmer", {QStringLiteral("-edition=6"), QStringLiteral("-variant=6"), QStringLiteral("-progid=HQ_FABU_EUR")}},
        {"Kasse", {QStringLiteral("-edition=18"), QStringLiteral("-variant=18"), QStringLiteral("-progid=HQ_KASSE_STD")}},
    };
    for (const char* subcode : {"NUV", "JEV", "MIVA", "PALUNDRIKOS", "OMRA", "DISCOUNTER", "VERLAG"})
        list.append({subcode,
                      {QStringLiteral("-edition=17"), QStringLiteral("-subcode=") + QLatin1String(subcode),
                       QStringLiteral("-variant=17"), QStringLiteral("-progid=NV_STD_") + QLatin1String(subcode)}});
    return list;
}

// The single modes of a mask, lowest first.
QList<unsigned long> modesOf(unsigned long mask)
{
    QList<unsigned long> modes;
    for (unsigned long bit = 1; bit != 0 && bit <= mask; bit <<= 1) {
        if (mask & bit)
            modes.append(bit);
    }
    return modes;
}

// The commands a user can reach now, as the program builds its bars: the
// entries of the menus with their submenus, of the toolbars and of the
// ribbon's tabs whose filters apply; lists and popup buttons (which only
// open a menu of other entries) are left out.
QStringList reachableCommands()
{
    const vnCommandDefinition& definition = vnCommandDefinition::instance();
    QStringList keys;
    const auto add = [&](const QString& key) {
        const vnCommandDef* command = definition.command(key);
        if (command && vnCommandDefinition::applies(*command) && !keys.contains(key)
            && (command->kind == vnCommandDef::Command || command->kind == vnCommandDef::Slot))
            keys.append(key);
    };
    const std::function<void(const QList<vnMenuItemDef>&)> items = [&](const QList<vnMenuItemDef>& list) {
        for (const vnMenuItemDef& item : list) {
            if (item.kind == vnMenuItemDef::Item)
                add(item.key);
            else if (item.kind == vnMenuItemDef::Submenu && vnCommandDefinition::applies(item.filter))
                items(item.items);
        }
    };
    for (const vnMenuDef& menu : definition.menus()) {
        if (vnCommandDefinition::applies(menu.filter))
            items(menu.items);
    }
    for (const vnToolbarDef& toolbar : definition.toolbars()) {
        if (vnCommandDefinition::applies(toolbar.filter))
            items(toolbar.items);
    }
    for (const vnRibbonTabDef& tab : definition.tabs()) {
        if (!vnCommandDefinition::applies(tab.filter))
            continue;
        for (const vnRibbonGroupDef& group : tab.groups) {
            if (vnCommandDefinition::applies(group.filter)) {
                for (const QString& key : group.items)
                    add(key);
            }
        }
    }
    return keys;
}

// What a widget shows: its text, the page it is at, where it is scrolled.
QString screenText(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text() + (button->isChecked() ? QStringLiteral("+") : QString());
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return text->toPlainText().left(400);
    if (auto* stack = qobject_cast<QStackedWidget*>(widget))
        return QString::number(stack->currentIndex());
    if (auto* tabs = qobject_cast<QTabWidget*>(widget))
        return QString::number(tabs->currentIndex());
    if (auto* bar = qobject_cast<QScrollBar*>(widget))
        return QString::number(bar->value()) + QLatin1Char('/') + QString::number(bar->maximum());
    if (auto* view = qobject_cast<QAbstractItemView*>(widget))
        return view->model() ? QString::number(view->model()->rowCount()) + QLatin1Char(':') + QString::number(view->currentIndex().row())
                             : QString();
    return QString();
}

// What the user can notice of the program.
struct Observation
{
    int asked = 0;
    QList<QPointer<QWidget>> windows;
    unsigned long mode = 0;
    QString topDialog;
    // Changes made to the case: a change is noticed even where the case
    // was changed before.
    int caseChanges = 0;
    Steuer* caseObject = nullptr;
    QString title;
    QStringList options;
    // What the window shows: its visible widgets, the viewer's page.
    QSet<QWidget*> shown;
    // What the visible widgets say and where they stand.
    QStringList screen;
    int viewId = 0;
    QString viewer;
    QString status;
    QWidget* focus = nullptr;
    // A larger or smaller font changes no text.
    QList<int> fonts;

    static Observation take(QWidget& window, const KvoServices::ScriptedUserInteraction& script)
    {
        Observation o;
        o.asked = script.transcript().size();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget != &window)
                o.windows.append(widget);
        }
        o.mode = KVO::Project::getCurrentModi();
        const zWinDialog* top = GetFensterStack(1)->GetTop();
        o.topDialog = top ? top->getDlgPath() : QString();
        o.caseObject = GetSteuerPtr(ProjektIndex::activeIndex());
        o.caseChanges = o.caseObject ? o.caseObject->SichernNoetig() : 0;
        o.title = window.windowTitle();
        for (QWidget* child : window.findChildren<QWidget*>()) {
            if (child->isVisible()) {
                o.shown.insert(child);
                o.screen.append(screenText(child));
            }
        }
        o.focus = QApplication::focusWidget();
        o.fonts = vn_getFontManager()->sizes();
        if (ViewControllerBase* controller = static_cast<vnFhoMainWindow&>(window).getViewControllerBase()) {
            o.viewId = controller->currentViewId();
            o.viewer = QString::number(int(controller->currentViewerType()));
            for (ViewerType type : {FormViewer, SecondFormEntryViewer}) {
                const FormularApp* app = controller->getFormularView(false, type);
                const vnFormPagesView* pages = app ? app->getFormView() : nullptr;
                if (!pages)
                    continue;
                o.viewer += QStringLiteral("|%1:%2").arg(int(type)).arg(pages->note());
                for (const Identifikator& page : pages->shownPages())
                    o.viewer += QLatin1Char(',') + QString::number(page.number());
                if (const FormDocumentView* document = pages->documentView())
                    o.viewer += QStringLiteral("@%1").arg(document->width());
            }
        }
        if (auto* main = qobject_cast<QMainWindow*>(&window); main && main->statusBar())
            o.status = main->statusBar()->currentMessage();
        for (const QString& section : {QString(), QString(OptionSection::Private), QString(OptionSection::Printer),
                                       QString(OptionSection::FileProperties)}) {
            if (vnOptionsDict* dict = vnOptionsGlobal::getOptionsDict(section)) {
                const QMap<QString, DatenTyp> values = dict->values();
                for (auto it = values.begin(); it != values.end(); ++it)
                    o.options.append(section + QLatin1Char('/') + it.key() + QLatin1Char('=') + it.value().toQString());
            }
        }
        return o;
    }

    bool newWindowSince(const Observation& before) const
    {
        for (const QPointer<QWidget>& widget : windows) {
            if (widget && !before.windows.contains(widget))
                return true;
        }
        return false;
    }

    bool differsFrom(const Observation& before) const
    {
        return asked != before.asked || newWindowSince(before) || mode != before.mode || topDialog != before.topDialog
               || caseChanges != before.caseChanges || caseObject != before.caseObject || title != before.title
               || options != before.options || shown != before.shown || screen != before.screen || viewId != before.viewId
               || viewer != before.viewer || status != before.status
               || focus != before.focus || fonts != before.fonts;
    }
};

// A command to invoke as a click would, and how it is named in a failure.
struct Walk
{
    QString what;
    std::function<void()> invoke;
};

// One run of an edition in one mode: the window as the program makes it.
class Run
{
public:
    Run(const Edition& edition, unsigned long mode) : m_edition(edition), m_mode(mode) { start(); }
    ~Run() { stop(); }

    RecordingWindow& window() { return *m_window; }

    // Back to the state the walk starts each command in; a command that
    // left the mode, the case or the window makes a new run.
    void restore(const Observation& baseline)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != m_window.get() && widget->isVisible() && !baseline.windows.contains(widget))
                widget->close();
        }
        if (baseline.topDialog.isEmpty())
            GetFensterStack(1)->KillAll();
        m_window->statusBar()->clearMessage();
        restoreFonts(baseline.fonts);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (KVO::Project::getCurrentModi() != m_mode || !GetSteuerPtr(ProjektIndex::activeIndex())) {
            // Back as the start page's "Neu" comes back: the mode with a new
            // case; a new run only when that does not bring it back.
            m_window->slotHandleModiSelection(PROGRAM_MODE(m_mode), CommandId::NewCase, QString());
            deliverPosted();
        }
        if (KVO::Project::getCurrentModi() != m_mode || !GetSteuerPtr(ProjektIndex::activeIndex())) {
            stop();
            start();
        }
        // What the restore posted (a blank dialog area filled again) happens
        // now: left for later, it would count as the next command's effect.
        deliverPosted();
    }

    // Whether the invocation shows the user anything: a window, a question
    // or message, a change of what the window shows or the program keeps,
    // or an answer from the ledger. The state is restored afterwards.
    bool noticed(const std::function<void()>& invoke)
    {
        KvoServices::ScriptedUserInteraction script;
        const Observation before = Observation::take(*m_window, script);
        KvoServices::vn_resetNotAvailableLog();
        KvoPlatformApi::LogCapture log;
        invoke();
        deliverPosted();
        const Observation after = Observation::take(*m_window, script);
        const bool seen = after.differsFrom(before) || log.contains(QStringLiteral("in dieser Ausbaustufe nicht verfügbar"));
        m_pageNumber = pageNumberShown(after, script);
        restore(before);
        return seen;
    }

    // What the last invocation said with an internal page number in it
    // ("Seite 2685"), or empty.
    QString pageNumber() const { return m_pageNumber; }

    // The states a user meets besides the one after "Neu".
    enum State { AfterNew, FormOpen, FormView, StartPage };
    void enter(State state)
    {
        switch (state) {
        case AfterNew:
            GetFensterStack(1)->KillAll();
            m_window->closeBackStage();
            SendQtWmCommand(*m_window, CommandId::DefaultView, 0);
            break;
        case FormOpen:
            m_window->openDialog(QStringLiteral("DEFAULTDLG"));
            break;
        case FormView:
            SendQtWmCommand(*m_window, CommandId::FormPreview, 0);
            break;
        case StartPage:
            m_window->showBackStage();
            break;
        }
        deliverPosted();
    }

private:
    // The font sizes are options of their own that no new case resets.
    static void restoreFonts(const QList<int>& sizes)
    {
        if (vn_getFontManager()->sizes() == sizes)
            return;
        vnFontManager* fonts = vn_getFontManager();
        for (int type = 0; type < sizes.size(); ++type) {
            const int steps = sizes[type] - fonts->fontSize(type);
            if (steps > 0)
                fonts->incFont(type, steps);
            else if (steps < 0)
                fonts->decFont(type, -steps);
        }
        fonts->setAppFonts();
        fonts->setKvoSdkFontScale();
    }

    void start()
    {
        ModeFixture::startWith(m_edition.arguments);
        ProgramTestApplication::instance()->initAllLocal();
        KVO::Project::setCurrentModi(m_mode);
        m_window = std::make_unique<RecordingWindow>(RecordingWindow::RunsAsTheProgram);
        vnCommonApplication::setMainWidget(m_window.get());
        m_window->show();
        m_window->doAfterShowMainWindow();
        QApplication::setActiveWindow(m_window.get());
        deliverPosted();
        // As after "Neu" on the start page: a new case of the mode.
        m_window->slotHandleModiSelection(PROGRAM_MODE(m_mode), CommandId::NewCase, QString());
        deliverPosted();
    }

    void stop()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != m_window.get())
                widget->close();
        }
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModeFixture::cleanUp();
    }

    static QString pageNumberShown(const Observation& after, const KvoServices::ScriptedUserInteraction& script)
    {
        static const QRegularExpression number(QStringLiteral("Seiten? \\d{3,}"));
        QStringList said{after.viewer, after.status};
        for (const auto& entry : script.transcript())
            said << entry.text;
        for (const QString& text : said) {
            if (number.match(text).hasMatch())
                return text;
        }
        return QString();
    }

    Edition m_edition;
    unsigned long m_mode;
    std::unique_ptr<RecordingWindow> m_window;
    QString m_pageNumber;
};

// One stop of the walk: an edition in one of its modes, with what is
// invoked there.
struct Stop
{
    int edition;
    unsigned long mode;
    QList<Walk> walks;
};

// Where the walk stops and what it invokes at each stop. A command behaves by
// mode and product line: it is walked once in each of them, an edition's own
// entries in that edition; a switch to another mode or program does the same
// from every mode, so it is walked once per product line.
void plan(QList<Stop>& stops)
{
    QSet<QString> walked;
    const QList<Edition> all = editions();
    for (int edition = 0; edition < all.size(); ++edition) {
        ModeFixture::startWith(all[edition].arguments);
        const bool secondLine = GetGlobal()->isNUVVersion();
        const QList<unsigned long> modes = modesOf(KVO::Project::getAvailibleModi());
        QVERIFY2(!modes.isEmpty(), all[edition].name);
        for (unsigned long mode : modes) {
            KVO::Project::setCurrentModi(mode);
            Stop stop{edition, mode, {}};
            const QString line = QStringLiteral("%1/").arg(secondLine);
            const QString modeLine = QStringLiteral("%1/").arg(mode) + line;
            for (const QString& key : reachableCommands()) {
                const vnCommandDef* command = vnCommandDefinition::instance().command(key);
                const bool anyMode = command->kind == vnCommandDef::Command
                                     && (CommandId::contains(CommandId::SwitchMode, command->id)
                                         || CommandId::contains(CommandId::StartSiblingProgram, command->id));
                if (!walked.contains((anyMode ? line : modeLine) + key)) {
                    walked.insert((anyMode ? line : modeLine) + key);
                    stop.walks.append({QStringLiteral("%1 (%2)").arg(key, command->text), [command] {
                                           std::unique_ptr<vnAction> action(
                                               vnCommands::getInstance()->createAction(*command, nullptr));
                                           action->trigger();
                                       }});
                }
            }
            for (int id : vnNaviDefinition::instance().toolIds()) {
                if (!walked.contains(modeLine + QString::number(id))) {
                    walked.insert(modeLine + QString::number(id));
                    stop.walks.append({QStringLiteral("Werkzeug %1").arg(id), [id] { vn_buildRootDialog(id, 1); }});
                }
            }
            if (!stop.walks.isEmpty())
                stops.append(stop);
        }
        ModeFixture::cleanUp();
    }
}

// The part of the walk one process takes, so that CTest runs the parts side
// by side: the stops are cut into pieces of a few dozen walks, each piece a
// run of its own, and each part takes its pieces (FenuTest::rowOfPart). The
// walks of one mode cost alike and differ much from mode to mode: dealt out
// this way, a costly mode's pieces go to different parts. Every process
// makes the same plan, so the parts together walk it whole.
QList<Stop> partOfWalk(const QList<Stop>& stops)
{
    const int pieceSize = 50;
    QList<Stop> mine;
    int piece = 0;
    for (const Stop& stop : stops) {
        for (int first = 0; first < stop.walks.size(); first += pieceSize) {
            if (FenuTest::rowOfPart(piece++))
                mine.append({stop.edition, stop.mode, stop.walks.mid(first, pieceSize)});
        }
    }
    return mine;
}

} // namespace

class CommandWalkTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("FenuTestRowsInParts", "noCommandIsSilent")

private slots:
    // Every reachable command and every tool, in every mode of every
    // edition, does something the user notices.
    void noCommandIsSilent()
    {
        QList<Stop> stops;
        plan(stops);
        if (QTest::currentTestFailed())
            return;
        int planned = 0;
        for (const Stop& stop : stops)
            planned += stop.walks.size();
        QVERIFY(planned > 1000);
        stops = partOfWalk(stops);

        const QList<Edition> all = editions();
        QStringList silent;
        QStringList numbered;
        for (const Stop& stop : stops) {
            const Edition& edition = all[stop.edition];
            Run run(edition, stop.mode);
            const QString where = QStringLiteral("%1, Modus 0x%2: ").arg(QLatin1String(edition.name)).arg(stop.mode, 0, 16);
            for (const Walk& walk : stop.walks) {
                // A command that leaves nothing to notice in the state
                // after "Neu" (a view already shown) gets the other
                // states a user meets.
                bool seen = run.noticed(walk.invoke);
                QString pageNumber = run.pageNumber();
                for (int state = Run::FormOpen; !seen && state <= Run::StartPage; ++state) {
                    run.enter(Run::State(state));
                    seen = run.noticed(walk.invoke);
                    pageNumber += run.pageNumber();
                    run.enter(Run::AfterNew);
                }
                if (!seen)
                    silent.append(where + walk.what);
                // A user cannot act on an internal page number.
                if (!pageNumber.isEmpty())
                    numbered.append(where + walk.what + QStringLiteral(": ") + pageNumber);
            }
        }
        QVERIFY2(silent.isEmpty(), qPrintable(QStringLiteral("Ohne Wirkung:\n") + silent.join(QLatin1Char('\n'))));
        QVERIFY2(numbered.isEmpty(),
                 qPrintable(QStringLiteral("Mit Seitennummer:\n") + numbered.join(QLatin1Char('\n'))));
    }
};

// The program's application object, so that the walk runs with the
// program's own start steps (its script functions among them).
FENU_PROGRAM_TEST_MAIN(CommandWalkTest)

#include "tst_commandwalk.moc"
