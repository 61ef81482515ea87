/*
 * Takes the main window's messages, first by fixed system number and then by registered name, and
 * answers each with a result and, where asked for, a reply value in the event. dispatch either
 * finishes a message itself or passes it to registeredMessage, which hands on what it has not
 * finished to the base window. Requests of other programs lead to the window coming forward, a
 * notice, a queued opening of a case or the client management's link. The registered numbers, the
 * depth of message 19 and the notice's flag are plain statics shared by the whole process, which
 * suits calls from the GUI thread alone.
 */
#include "mainapp/fenuwindowmessages.h"

#include "base/log/vnlog.h"
#include "base/winapi/moduleregistry.h"
#include "core/case/casehandover.h"
#include "core/commands/wmcommand.h"
#include "core/errors/vnerrorexception.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/application/workinprogress.h"
#include "gui/help/fenuhelp.h"
#include "gui/mainwindow/autosave.h"
#include "gui/print/vnprinterlist.h"
#include "gui/viewer/formularapp.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/message/vnmessagebox.h"
#include "imports/plh/vnplhimport.h"
#include "mainapp/fenu.h"
#include "mainapp/fenuguiupdate.h"
#include "kvoservices/notavailable/notavailable.h"
#include "mandverw/mvmsg.h"
#include "peerlink/peerpath.h"
#include "peerlink/windowmessage.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/systemmsgbox.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QScopedValueRollback>

namespace WinApi = KvoPlatformApi::WinApi;

namespace {

// The window's status flag: connected to the client management, no case open.
const unsigned long waitingForClientManagement = 0x4000;
// The system command of the screen saver (masked with 0xFFF0).
const std::uint32_t screenSaverCommand = 0xF140;
// The form view that keys go on to.
const ViewerType formViewer = FormViewer;
// Modes without auto-save.
const unsigned long modesWithoutAutoSave = PROGRAM_MODE::MODUS_AUS_DATEI | PROGRAM_MODE::FAHRTENBUCH
                                           | PROGRAM_MODE::EST_VORSCHAU | PROGRAM_MODE::MANDANTEN | PROGRAM_MODE::EUE;
// Developer test flag of the module check.
const quint32 moduleCheckFlag = 4;

// The registered messages, each registered the first time it is needed.
enum class Registered { SetForeground, PlhForeground, MvForeground, OtherInstance, ConnectorMode, MvMessage };

// The enum value is the index into names, so both lists must keep the same order: MvForeground is
// 2 and picks "WM_MV_SETFORGROUNDWINDOW".
std::uint32_t numberOf(Registered message)
{
    static const char* const names[] = {
        "WM_VN_SETFORGROUNDWINDOW18",      "WM_PLH_SETFORGROUNDWINDOW18",        "WM_MV_SETFORGROUNDWINDOW",
        "WM_VN_GET_OTHER_INSTANCE_HWND18", "WM_VN_ISPLHCONNECTORMVMODE_MESSAGE", "WM_VN_MV_MESSAGE",
    };
    static std::uint32_t numbers[std::size(names)] = {};
    std::uint32_t& number = numbers[int(message)];
    // 0 stands for not yet registered, so a registration that yields 0 is tried again at the next
    // call.
    if (number == 0)
        number = WinApi::Gdi::registerWindowMessage(QLatin1String(names[int(message)]));
    return number;
}

// Nested handlings of message 19 (message boxes shown while handling it run
// their own event loops).
int& queryOpenDepth()
{
    static int depth = 0;
    return depth;
}

// Counts one handling of message 19 for as long as the object lives, so every way out of
// queryOpen, an exception included, counts down again. Copying is barred because a copy would
// count down without having counted up.
class QueryOpenScope
{
public:
    QueryOpenScope() { ++queryOpenDepth(); }
    ~QueryOpenScope() { --queryOpenDepth(); }
    QueryOpenScope(const QueryOpenScope&) = delete;
    QueryOpenScope& operator=(const QueryOpenScope&) = delete;
    // The object has already counted itself: the outermost handling sees depth 1 and gets false,
    // one nested in it sees 2 and gets true.
    bool reentered() const { return queryOpenDepth() > 1; }
};

// A module that a run may load only with one of the modes of the mask.
struct DelayLoadedModule
{
    const char* name;
    // A mask of modes joined by "or"; one of them having been active during the run is enough to
    // justify the module.
    unsigned long modes;
};
const DelayLoadedModule delayLoadedModules[] = {
    {"fkont18.dll",
     PROGRAM_MODE::UST_VA | PROGRAM_MODE::MANDANTEN | PROGRAM_MODE::EUE | PROGRAM_MODE::GEWST | PROGRAM_MODE::UST},
    {"ffabu18.dll", PROGRAM_MODE::FAHRTENBUCH},
    {"fmandmain18", PROGRAM_MODE::MANDANTEN},
};

} // namespace

bool WindowMessageDispatcher::passesWhileBusy(std::uint32_t message)
{
    using namespace KvoPlatformApi::WinApi;
    return message == WM_QUERYOPEN || message == WM_SETTINGCHANGE || message == WM_ACTIVATEAPP
        || message == WM_GETMINMAXINFO;
}

int WindowMessageDispatcher::dispatch(vnEvent* evt)
{
    switch (evt->message()) {
    case WinApi::WM_TIMER:
        // The tick is not finished here: after the auto-save step it still goes on to the base.
        autoSaveTick();
        break;
    case WinApi::WM_QUERYOPEN:
        // Answered here for good; the base does not see this message.
        return queryOpen();
    case WinApi::WM_GETMINMAXINFO:
        m_window.setMinimumSize(200, 200);
        return 0;
    case WinApi::WM_KEYDOWN:
    case WinApi::WM_KEYUP: {
        ViewControllerBase* control = m_window.getViewControllerBase();
        // The viewer's existence is asked first, so a key press without a form view does nothing
        // here. The form view gets its own posted event, and the original goes on to the base as
        // well.
        if (control && control->existViewer(formViewer)) {
            if (QWidget* formView = control->getFormularView(false, formViewer))
                PostQtEvent(*formView, evt->message(), evt->wParam(), evt->lParam());
        }
        break;
    }
    case WinApi::WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command internally, so they are masked off:
        // 0xF142 becomes 0xF140 and is still recognised. Returning here keeps the command from the
        // base.
        if ((evt->wParam() & 0xFFF0) == screenSaverCommand)
            return 0;
        break;
    default:
        break;
    }
    return registeredMessage(evt);
}

int WindowMessageDispatcher::queryOpen()
{
    const QueryOpenScope scope;
    // The question and the notice below run event loops in which message 19 can arrive again.
    // Refusing it at once prevents a second box on top of the first.
    if (scope.reentered())
        return 1;
    if (!m_window.isPLHConnectedOrMVMode())
        return 0;
    vnPlhImport* connector = vnPlhImport::instance();
    if (connector->isConnected() && connector->isLocked()) {
        // A hidden window is not used as the parent. No is both the default and the answer on
        // leaving, so only an explicit Yes ends the program.
        const int answer = KvoServices::Message::ask(
            m_window.isVisible() ? &m_window : nullptr, KvoServices::MessageIcon::Question,
            QStringLiteral("Steuerprogramm beenden?"),
            QStringLiteral("Möchten Sie das Steuerprogramm beenden?\n(Zum reaktivieren des Programms benutzen Sie "
                           "bitte\ndie entsprechende Funktion in der Plattform.)"),
            KVO::DialogButton::Yes | KVO::DialogButton::No, KVO::DialogButton::No, KVO::DialogButton::No);
        if (answer != KVO::DialogButton::Yes)
            return 1;
        vn_quitApplication();
    }
    // Both are needed to refuse: client management mode and the waiting flag, which
    // registeredMessage clears when the client management brings the window forward.
    if (!(m_window.isMVMode() && m_window.isFlag(waitingForClientManagement)))
        return 0;
    const kvoMessageHinweis notice(
        &m_window,
        QStringLiteral("<b>Keine Datei geöffnet</b><p>$TR(Den_PROGNAMEN) ist noch mit der Mandantenverwaltung "
                       "verbunden. Um mit $TR(dem_PROGNAMEN) weiterzuarbeiten, erstellen oder öffnen Sie Dateien "
                       "über die Mandantenverwaltung.</p>"),
        false, QStringLiteral("Hinweis"));
    return 1;
}

int WindowMessageDispatcher::registeredMessage(vnEvent* evt)
{
    // The numbers are known only at run time, so a chain of comparisons stands in for a switch.
    // Branches that return have finished the message; the others act and then let the base have it
    // too.
    const std::uint32_t message = evt->message();
    if (message == numberOf(Registered::SetForeground)) {
        if (m_window.isPLHConnectedOrMVMode()) {
            showRunningProgramNotice();
        } else {
            vnCommonApplication::activateMainWidget();
            // The text is the path a second start was given; without one the window just comes
            // forward.
            if (evt->hasStringValue() && !evt->stringValue().isEmpty())
                openCaseOfSecondStart(evt->stringValue());
        }
    } else if (message == numberOf(Registered::PlhForeground)) {
        // Only a successful handover ends the message with 1; a failed one goes on to the base
        // like the notice's case.
        if (!vnPlhImport::instance()->isConnected())
            showRunningProgramNotice();
        else if (connectorForeground())
            return 1;
    } else if (message == numberOf(Registered::MvForeground)) {
        if (m_window.isMVMode()) {
            // Cleared before the window is shown, since queryOpen would answer a message 19 with
            // the notice while the flag is set.
            m_window.clearFlag(waitingForClientManagement);
            m_window.show();
            vnCommonApplication::activateMainWidget();
        } else {
            showRunningProgramNotice();
        }
    } else if (message == numberOf(Registered::OtherInstance)) {
        // The window id goes back in the reply, not into the sender's memory.
        evt->setReplyValue(QApplication::activeModalWidget() ? 0 : std::uint32_t(m_window.winId()));
        // With a modal dialog open the reply is 0 in place of the window id, yet the message still
        // counts as handled.
        return 1;
    } else if (message == numberOf(Registered::ConnectorMode)) {
        evt->setReplyValue(m_window.isPLHConnectedOrMVMode() ? 1 : 0);
        return 1;
    } else if (message == numberOf(Registered::MvMessage)) {
        return clientManagementMessage(evt);
    }
    // The qualified name calls the base's own dispatch; an unqualified call would pick an override
    // in the window, which could lead back here.
    return m_window.vnSteuerMainWindow::dispatch(evt);
}

bool WindowMessageDispatcher::connectorForeground()
{
    vnPlhImport* connector = vnPlhImport::instance();
    try {
        // Unlocked before the window is activated, because queryOpen asks about ending the program
        // while the connector is connected and locked.
        connector->unLock();
        vnCommonApplication::activateMainWidget();
        // The connector's client takes the open case's place: the gate
        // first; staying with the case answers the message all the same.
        const std::optional<CasePassage> passage = m_window.passCaseGate();
        if (!passage)
            return true;
        // The data is updated first, as the client's text and the mode read below come from the
        // same connector. The passage obtained from the gate is handed to the mode selection.
        connector->UpdatePersData(0, 0);
        emit m_window.signal_setMandantText(connector->getMandantInfo(0));
        m_window.handelModiSelection(*passage, 1, ulong(connector->getPlhModus()), -1, 0);
        return true;
    } catch (const vnErrorException& error) {
        // Only the fatal code is shown and ends the program; every other error just yields false,
        // and registeredMessage then passes the message to the base.
        if (error.errorCode() == kConnectorFatalError) {
            vn_showConnectorError(error);
            vn_quitApplication();
        }
    } catch (...) {
        // The connector's other failures leave the program as it is.
    }
    return false;
}

int WindowMessageDispatcher::clientManagementMessage(vnEvent* evt)
{
    MvMessage message;
    message.code = evt->wParam();
    message.value = evt->lParam();
    if (evt->hasStringValue())
        message.text = evt->stringValue();
    message.sender = evt->sender();
    const MvAnswer answer = vn_mvOnMessage(message);
    // The reply is optional, so a reply of 0 differs from none: without a value the event's reply
    // is left untouched.
    if (answer.replyValue)
        evt->setReplyValue(*answer.replyValue);
    return answer.result;
}

void WindowMessageDispatcher::showRunningProgramNotice()
{
    // Requests may come in a flood: one notice at a time, never one inside
    // another.
    static bool shown = false;
    if (shown)
        return;
    // Puts the flag back on every way out, so that an exception cannot suppress later notices.
    const QScopedValueRollback<bool> showing(shown, true);
    KvoPlatformApi::SystemMsgBox::information(nullptr, QStringLiteral("Hinweis"),
                                              QStringLiteral("Bitte beenden Sie zuerst das laufende Steuerprogramm."),
                                              2, 3);
}

void WindowMessageDispatcher::openCaseOfSecondStart(const QString& path)
{
    // Queued: the second start has its answer at once, and what follows
    // (the open with its questions, or a message) runs outside the link's
    // request; and only once no work runs, which even before its window
    // shows must not find its case replaced.
    const QPointer<vnFhoMainWindow> window(&m_window);
    WorkInProgress::whenIdle(
        &m_window,
        [window, path] {
            // The window may be destroyed between the request and this call; the QPointer is then
            // null. The path is captured by value, so it outlives the event that brought it.
            if (!window)
                return;
            QString reason;
            // The path is checked when it is about to be opened, not when it arrives, so a file
            // that changed during the wait is judged as it is now.
            if (!KvoPlatformApi::PeerLink::checkPeerPath(path, &reason)) {
                // The two-argument form of arg fills both places in one pass, so a "%1" inside the
                // reason or the path is not replaced.
                vn_logWarning(QStringLiteral("Fall eines zweiten Starts nicht geöffnet (%1): %2").arg(reason, path));
                kvoMessageError(window, KvoServices::MessageText(QStringLiteral("Die Datei „%1“ kann nicht geöffnet "
                                                                               "werden (%2)."))
                                            .arg(path)
                                            .arg(reason));
            } else if (QApplication::activeModalWidget()) {
                // The request is dropped, not queued again; the user has to repeat it after
                // closing the dialog.
                kvoMessageHinweis(window,
                                  KvoServices::MessageText(QStringLiteral("Die Datei „%1“ wird nicht geöffnet, solange "
                                                                          "ein Dialog offen ist. Bitte schließen Sie ihn "
                                                                          "und öffnen Sie die Datei noch einmal."))
                                      .arg(path));
            } else if (vnCommonApplication::openCaseFileArgument(window, path) && CaseHandOver::file().isEmpty()
                       && QFileInfo(window->getFName()) != QFileInfo(path)) {
                // Handed over to the mode selection, which let go of it
                // without opening it: the open case was kept at its save
                // question, or the file's password not given. The user
                // learns why the file they opened is not on screen.
                vn_logInfo(QStringLiteral("Fall eines zweiten Starts nicht geöffnet: %1").arg(path));
                // Shown only if the opening was accepted, the hand-over no longer holds a file and
                // the window's file is a different one. A file still waiting in the hand-over
                // gives no message.
                kvoMessageHinweis(window, KvoServices::MessageText(window->isCaseOpen()
                                                                       ? QStringLiteral("Die Datei „%1“ wurde nicht "
                                                                                        "geöffnet; der geöffnete Fall "
                                                                                        "bleibt.")
                                                                       : QStringLiteral("Die Datei „%1“ wurde nicht "
                                                                                        "geöffnet."))
                                              .arg(path));
            }
        });
}

int WindowMessageDispatcher::handleSettingChange(vnEvent* evt)
{
    // The event may be null. The text must be exactly "devices", and without a view controller the
    // printer list is not refreshed; the result is 0 in each case.
    if (evt && evt->message() == WinApi::WM_SETTINGCHANGE && m_window.getViewControllerBase()
        && evt->hasStringValue() && evt->stringValue() == QLatin1String("devices")) {
        vnPrinterList::updateInstance();
    }
    return 0;
}

void WindowMessageDispatcher::autoSaveTick()
{
    if (m_window.isPlanspielModus()
        || vnOptionsGlobal::getBoolOption(OptionKey::Musterfall, OptionSection::FileProperties))
        return;
    // Two conditions: some mode must be chosen, and none of the excluded modes may be active. With
    // no mode there is nothing to save.
    if (KVO::Project::getCurrentModi() != PROGRAM_MODE::KEIN_MODUS && !KVO::Project::isModiActive(modesWithoutAutoSave))
        AutoSave::autoSave(&m_window, 0);
}

void WindowMessageDispatcher::checkDelayLoadDlls()
{
    QString loaded;
    // No exceptions are counted here, so only the developer flag decides.
    if (!(vn_getTestFlags() & moduleCheckFlag) && WinApi::SI::getModuleHandle(QStringLiteral("DBGHELP.DLL")))
        loaded = QStringLiteral("DBGHELP.DLL");
    // Stops at the first hit, so the order of the table decides which module is reported, and a
    // hit on DBGHELP.DLL keeps the table from being searched at all.
    for (const DelayLoadedModule& module : delayLoadedModules) {
        if (!loaded.isEmpty())
            break;
        // Asks for modes that were active at some time in the run, so a module left loaded by an
        // earlier mode is not reported. The handle lookup finds modules already loaded and does
        // not load one itself.
        if (!KVO::Project::wasModiActive(module.modes) && WinApi::SI::getModuleHandle(QLatin1String(module.name)))
            loaded = QLatin1String(module.name);
    }
    if (!loaded.isEmpty())
        vn_logInfo(QStringLiteral("checkDelayLoadDlls: %1 ist geladen").arg(loaded));
}

void WindowMessageDispatcher::dllCheckTest(const QString& name)
{
    // Any other name does nothing. With this one a help search is run and its hits are dropped
    // when the method ends.
    if (name != QLatin1String("dllchk"))
        return;
    QList<KVO::FenuHelp::Hit> results;
    KVO::FenuHelp::find(QStringLiteral("Steuer"), &results, true, true, false, nullptr, QString());
}
