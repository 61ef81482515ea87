#include "mainapp/fenucmd.h"

#include "base/log/vnlog.h"
#include "core/case/fallinfo.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "imports/tree/vnimporttree.h"
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"
#include "mainapp/fenucmdmutex.h"
#include "mainapp/fenucmdroute.h"
#include "mainapp/fenuinit.h"
#include "mainapp/filter/filterdlgpur.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>

namespace {

const char* const source = "mainapp/fenucmd";
// The kind of case information stored for a new case.
const int caseStartInfo = 5;

int baseCommand(vnFhoMainWindow& window, vnCommandEvt* evt)
{
    return window.vnSteuerMainWindow::command(evt);
}

void setPrivateOption(const QString& key, int value)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(value), key, OptionSection::Private);
}

} // namespace

// A new case that the start page asked for ("fromBackstage" is "1"): the
// start page has asked every question already, so the new empty case is
// made in the current mode and the start page gives way to it. A new case
// asked for elsewhere needs the questions of leaving the open case, which
// are not built yet.
int CommandRouting::newCaseFromStartPage(vnFhoMainWindow& window, vnCommandEvt* evt)
{
    const vnFenuCommandMutex guard(&window, evt->id());
    if (guard.count() > 1)
        return 1;
    const QWidget* mainWidget = vnCommonApplication::commonMainWidget();
    const bool fromStartPage = mainWidget && mainWidget->property("fromBackstage").toString() == QLatin1String("1");
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!fromStartPage || (window.isCaseOpen() && steuer && steuer->SichernNoetig() != 0)) {
        window.notAvailable("dateiVerlassen");
        return 1;
    }
    window.setCaseOpen(true);
    setPrivateOption(OptionKey::UeberspringeFrageNachNeuemProjekt, 0);
    Verwaltung* stack = GetFensterStack(1);
    if (stack->GetTop())
        stack->KillAll(evt);
    if (KVO::Project::isModiActive(PROGRAM_MODE::EST | PROGRAM_MODE::EST_KORVENNA))
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::Lotse);
    if (steuer)
        steuer->ClearSichernNoetig();
    WindowLifeCycle(window).restartAutoSaveAndReleaseLock();
    // A new empty case in the active slot, the mode as it is.
    window.handelModiSelection(3, 0, 0, 0);
    if (!KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        vn_SaveFallInfo(QString(), caseStartInfo, nullptr, ProjektIndex::activeIndex());
    window.updateGui(14);
    window.showTabOrStartPage(1, "closeBackStage", source, __LINE__);
    window.resetDefaultViewer(false);
    const QVariant prefilled = window.property("newvast");
    if (prefilled.isValid() && prefilled.toBool()) {
        window.setProperty("newvast", false);
        PostQtWmCommand(window, CommandId::FetchPrefilledData);
    }
    return 1;
}

int CommandRouting::command(vnCommandEvt* evt)
{
    if (const int result = m_window.commandFirst(evt))
        return result;
    const unsigned short id = evt->id();
    if (CommandId::contains(CommandId::InputDialog, id)) {
        if (zWinDialog* dialog = GetFensterStack(1)->GetTop())
            dialog->command(evt);
        return 1;
    }
    if (const CommandRoute* route = ownCommandRoutes().find(id)) {
        if (route->handler)
            return route->handler(m_window, evt);
        m_window.notAvailable(route->operation);
    }
    return baseCommand(m_window, evt);
}

const CommandRouteTable& CommandRouting::ownCommandRoutes()
{
    using Window = vnFhoMainWindow;
    static const CommandRouteTable routes{
        {{CommandId::FocusSearchLine},
         "bearbeiten_activated",
         [](Window& window, vnCommandEvt* evt) {
             if (vnCommonApplication::appMainWidget(false) == QApplication::activeWindow())
                 window.bearbeiten_activated(CommandId::FocusSearchLine);
             return baseCommand(window, evt);
         }},
        {CommandId::EditMenu, "bearbeiten_activated",
         [](Window& window, vnCommandEvt* evt) {
             window.bearbeiten_activated(evt->id());
             return baseCommand(window, evt);
         }},
        {CommandId::CashBook, "kassenbuch", nullptr},
        // The dialog path travels as the event's text, never as an address.
        {CommandId::TakeOverFromProfit, "uebernahmeAusEUR",
         [](Window& window, vnCommandEvt* evt) {
             const QString dlgPath = evt->hasStringValue() ? evt->stringValue() : QString();
             QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "uebernahmeAusEUR",
                                       Qt::QueuedConnection, Q_ARG(int, evt->id()), Q_ARG(QString, dlgPath),
                                       Q_ARG(bool, evt->id() == CommandId::TakeOverFromProfitEmbedded));
             return baseCommand(window, evt);
         }},
        {{CommandId::TakeOverFromProfitForMoss},
         "uebernahmeAusEURfuerMOSS",
         [](Window& window, vnCommandEvt* evt) {
             QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "uebernahmeAusEURfuerMOSS",
                                       Qt::QueuedConnection);
             return baseCommand(window, evt);
         }},
        {{CommandId::AppendBookingTemplates, CommandId::DeleteBookingTemplates}, "buchungsvorlagen", nullptr},
        {{CommandId::UpdateProfitGui}, "updateEuerGui", nullptr},
        {{CommandId::BackToClientManagement, CommandId::BackToPlatform}, "zurueckZurMandantenverwaltung", nullptr},
        {{CommandId::ReturnFromClientManagement}, "rueckgabeAusMandantenverwaltung", nullptr},
        {{CommandId::UpdateTitleForAccountYear}, "updateTitleForAccountYear", nullptr},
        {{CommandId::CarryForwardBalances, CommandId::CarryForwardBalancesOfAllAccounts},
         "saldoVortraegeNachtragen",
         nullptr},
        {{CommandId::TakeOverTurnover}, "vn_umsatzUebernahme", nullptr},
        // Until the window's own quit is built, the program ends as when its
        // window closes: the quit preparation asks about unsaved data and may
        // keep it running.
        {{CommandId::Quit},
         "switchModeByCommand(Quit)",
         [](Window& window, vnCommandEvt*) {
             window.notAvailable("switchModeByCommand(Quit)");
             vn_quitApplication();
             return 1;
         }},
        {CommandId::SwitchMode, "switchModeByCommand", nullptr},
        {{CommandId::ReloadLastProject}, "reloadLastProject", nullptr},
        {{CommandId::NewCase}, "dateiVerlassen", &CommandRouting::newCaseFromStartPage},
        {CommandId::LeaveCaseCommands, "dateiVerlassen",
         [](Window& window, vnCommandEvt* evt) {
             const vnFenuCommandMutex guard(&window, evt->id());
             if (guard.count() > 1)
                 return 1;
             // CloseCase follows a refused password, which has already
             // discarded the case: nothing to tell the user then.
             window.notAvailable(evt->id() == CommandId::CloseCase ? "dateiVerlassen(CloseCase)" : "dateiVerlassen");
             return 1;
         }},
        // After an open or takeover command: back to the mode selection.
        {{CommandId::RestartModeSelection},
         "restartModeSelection",
         [](Window& window, vnCommandEvt*) {
             window.restartModeSelection(true, true);
             return 1;
         }},
        // The most recent case, or the file the mode selection handed over.
        {{CommandId::ReopenLastCase},
         "reopenHandedOverCase",
         [](Window& window, vnCommandEvt*) {
             window.reopenHandedOverCase();
             return 1;
         }},
        {CommandId::NewEmptyCase, "neueDateiErzeugen", nullptr},
        {CommandId::ThemeFilter, "filterDlgPurForCurrentMode",
         [](Window& window, vnCommandEvt*) {
             bool accepted = false;
             filterDlgPurForCurrentMode(&window, accepted, false);
             return 1;
         }},
        {CommandId::HelpForCommand, "vn_fenuHelp", nullptr},
        {{CommandId::ContextHelp}, "kontexthilfe", nullptr},
        {{CommandId::HelpVersionPage}, "versionsseiteDerHilfe", nullptr},
        {CommandId::Manual, "showManual", nullptr},
        {{CommandId::LegalSourcesFlyout}, "kvoUrteilFlyout", nullptr},
        {CommandId::UndoRedo, "undoRedo", nullptr},
        {CommandId::Calendar, "openKalender",
         [](Window& window, vnCommandEvt* evt) {
             window.openKalender(evt->id() == CommandId::CalendarTaxpayer ? BesitzerMann : BesitzerFrau);
             return 1;
         }},
        {{CommandId::Nothing}, "nichts", [](Window&, vnCommandEvt*) { return 1; }},
        {CommandId::StartSiblingProgram, "geschwisterprogrammStarten", nullptr},
        {{CommandId::UpdateImportTree},
         "vnImportTreeDialog",
         [](Window& window, vnCommandEvt*) {
             if (window.d->importTreeDialog)
                 PostQtWmCommand(*window.d->importTreeDialog, CommandId::ImportTreeDialogUpdate, 0);
             return 1;
         }},
        {CommandId::ViewControllerOwnSwitch, "ViewController::command",
         [](Window& window, vnCommandEvt* evt) {
             return window.m_viewController ? window.m_viewController->command(evt) : 1;
         }},
        {{CommandId::ImportFromOtherProgramsClosingDialogs},
         "importFromOtherPrograms",
         [](Window& window, vnCommandEvt* evt) {
             Verwaltung* stack = GetFensterStack(1);
             if (stack->GetTop())
                 stack->KillAll(evt);
             window.importFromOtherPrograms(CommandId::ImportFromOtherProgramsMenuEntry);
             return 1;
         }},
        {{CommandId::UpdateLastProject},
         "updateLastProject",
         [](Window& window, vnCommandEvt* evt) {
             window.updateLastProject(QString());
             return baseCommand(window, evt);
         }},
        {{CommandId::ElsterHelpPage}, "elsterHilfeseite", nullptr},
    };
    return routes;
}
