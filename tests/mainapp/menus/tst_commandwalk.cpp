// The command walk: every entry of the command definition that a user can
// reach (menus with their submenus, toolbars, ribbon tabs) and every tool of
// the navigation, in every mode of every edition, is invoked as a click
// would and must do something the user notices: open a window, ask or tell
// (through the user-interaction seam), change what the program shows or
// keeps, or answer from the ledger. Headless and without waiting on timers:
// posted events are delivered at once.
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/guide/vnhelppage.h"
#include "gui/help/vnhelpbrowser.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/menu/vnaction.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/menu/vncommands.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavidefinition.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <functional>
#include <memory>

using FenuTest::RecordingWindow;

namespace {

// Delivers what was posted, and what that posted in turn, as the event loop
// would (without waiting for timers).
void deliverPosted()
{
    for (int round = 0; round < 4; ++round)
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

// What the user can notice of the program.
struct Observation
{
    int asked = 0;
    QList<QPointer<QWidget>> windows;
    unsigned long mode = 0;
    QString topDialog;
    bool caseChanged = false;
    Steuer* caseObject = nullptr;
    QString title;
    QStringList options;
    // What the window shows: its visible widgets, the viewer's page.
    QSet<QWidget*> shown;
    int viewId = 0;
    QWidget* focus = nullptr;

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
        o.caseChanged = o.caseObject && o.caseObject->SichernNoetig();
        o.title = window.windowTitle();
        for (QWidget* child : window.findChildren<QWidget*>()) {
            if (child->isVisible())
                o.shown.insert(child);
        }
        o.focus = QApplication::focusWidget();
        if (ViewControllerBase* controller = static_cast<vnFhoMainWindow&>(window).getViewControllerBase())
            o.viewId = controller->currentViewId();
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
               || caseChanged != before.caseChanged || caseObject != before.caseObject || title != before.title
               || options != before.options || shown != before.shown || viewId != before.viewId
               || focus != before.focus;
    }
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
    static inline int restarts = 0;
    void restore(const Observation& baseline)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != m_window.get() && widget->isVisible() && !baseline.windows.contains(widget))
                widget->close();
        }
        GetFensterStack(1)->KillAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (KVO::Project::getCurrentModi() != m_mode || GetSteuerPtr(ProjektIndex::activeIndex()) != baseline.caseObject) {
            ++restarts;
            stop();
            start();
        }
    }

private:
    void start()
    {
        ModeFixture::startWith(m_edition.arguments);
        KVO::Project::setCurrentModi(m_mode);
        m_window = std::make_unique<RecordingWindow>(RecordingWindow::RunsAsTheProgram);
        vnCommonApplication::setMainWidget(m_window.get());
        m_window->show();
        m_window->doAfterShowMainWindow();
        QApplication::setActiveWindow(m_window.get());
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

    Edition m_edition;
    unsigned long m_mode;
    std::unique_ptr<RecordingWindow> m_window;
};

} // namespace

class CommandWalkTest : public QObject
{
    Q_OBJECT

private slots:
    // Every reachable command and every tool, in every mode of every
    // edition, does something the user notices.
    void noCommandIsSilent()
    {
        QElapsedTimer clock;
        clock.start();
        QStringList silent;
        int invoked = 0;
        for (const Edition& edition : editions()) {
            if (qEnvironmentVariableIsSet("WALK_EDITION") && qEnvironmentVariable("WALK_EDITION") != QLatin1String(edition.name)) continue;
            ModeFixture::startWith(edition.arguments);
            const QList<unsigned long> modes = modesOf(KVO::Project::getAvailibleModi());
            ModeFixture::cleanUp();
            QVERIFY2(!modes.isEmpty(), edition.name);
            for (unsigned long mode : modes) {
                if (qEnvironmentVariableIsSet("WALK_MODE") && qEnvironmentVariable("WALK_MODE").toULong(nullptr, 0) != mode) continue;
                QElapsedTimer modeClock; modeClock.start(); int restarts0 = Run::restarts;
                Run run(edition, mode);
                const QString where = QStringLiteral("%1, Modus 0x%2: ").arg(QLatin1String(edition.name)).arg(mode, 0, 16);
                const auto walk = [&](const QString& what, const std::function<void()>& invoke) {
                    KvoServices::ScriptedUserInteraction script;
                    const Observation before = Observation::take(run.window(), script);
                    KvoServices::vn_resetNotAvailableLog();
                    KvoPlatformApi::LogCapture log;
                    invoke();
                    deliverPosted();
                    const Observation after = Observation::take(run.window(), script);
                    if (!after.differsFrom(before) && !log.contains(QStringLiteral("in dieser Ausbaustufe nicht verfügbar")))
                        silent.append(where + what);
                    if (qEnvironmentVariableIsSet("WALK_DEBUG") && what.startsWith(qEnvironmentVariable("WALK_DEBUG") + QLatin1Char(' '))) {
                        qInfo() << where << what << "top" << before.topDialog << after.topDialog << "asked" << before.asked << after.asked << "windows" << before.windows.size() << after.windows.size();
                        for (const QString& line : log.lines()) qInfo() << "LOG" << line;
                        if (auto* f = vnMainWidgetFactory::getMainWidgetFactory()) qInfo() << "helppage" << (f->getHelpPage() ? f->getHelpPage()->getDlgPath() : QString("-"));
                        qInfo() << "browser" << vnHelpBrowser::existing();
                        qInfo() << "commands" << run.window().commands << vnCommonApplication::commonMainWidget() << &run.window();
                    }
                    ++invoked;
                    run.restore(before);
                };
                for (const QString& key : reachableCommands()) {
                    if (qEnvironmentVariableIsSet("WALK_ONLY") && !qEnvironmentVariable("WALK_ONLY").split(',').contains(key)) continue;
                    const vnCommandDef* command = vnCommandDefinition::instance().command(key);
                    walk(QStringLiteral("%1 (%2)").arg(key, command->text), [command] {
                        std::unique_ptr<vnAction> action(vnCommands::getInstance()->createAction(*command, nullptr));
                        action->trigger();
                    });
                }
                for (int id : vnNaviDefinition::instance().toolIds()) {
                    walk(QStringLiteral("Werkzeug %1").arg(id), [&run, id] { SendQtWmCommand(run.window(), unsigned(id), 0); });
                }
                qInfo("%s %lld ms restarts %d", qPrintable(where), modeClock.elapsed(), Run::restarts - restarts0);
            }
        }
        qInfo("%d Aufrufe in %lld ms", invoked, clock.elapsed());
        if (qEnvironmentVariableIsSet("WALK_REPORT")) { QFile f(qEnvironmentVariable("WALK_REPORT")); f.open(QIODevice::WriteOnly); f.write(silent.join(QLatin1Char('\n')).toUtf8()); }
        QVERIFY2(silent.isEmpty(), qPrintable(QStringLiteral("Ohne Wirkung:\n") + silent.join(QLatin1Char('\n'))));
        QVERIFY(invoked > 100);
    }
};

FENU_TEST_MAIN(CommandWalkTest)
#include "tst_commandwalk.moc"
