#include "mainapp/fenucmd.h"

#include "accounts/konten/umsatzuebernahme.h"
#include "core/case/projektindex.h"
#include "core/case/projektindexundoredo.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "imports/tree/vnimporttreedialog.h"
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"
#include "mainapp/spousecommands.h"
#include "mainapp/fenucmdroute.h"
#include "mainapp/helpcommands.h"
#include "mainapp/mainwindowcommands.h"
#include "mainapp/windowhooks.h"
#include "mainapp/fenuinit.h"
#include "mainapp/filter/filterdlgpur.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QStatusBar>

namespace {

int baseCommand(vnFhoMainWindow& window, vnCommandEvt* evt)
{
    return window.vnSteuerMainWindow::command(evt);
}

void reloadHelpPage(vnFhoMainWindow& window)
{
    if (vnMainWidgetFactory* factory = window.mainWidgetFactory())
        factory->reloadHelpPage();
}

} // namespace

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
    using Commands = MainWindowCommands;
    using Help = HelpCommands;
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
        {CommandId::CashBook, "kassenbuch", Commands::route<&Commands::cashBook>},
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
        {{CommandId::AppendBookingTemplates, CommandId::DeleteBookingTemplates},
         "buchungsvorlagen",
         Commands::route<&Commands::bookingTemplates>},
        {{CommandId::UpdateProfitGui}, "updateEuerGui",
         [](Window& window, vnCommandEvt*) {
             window.updateGui(8);
             const int result = window.updateEuerGui();
             reloadHelpPage(window);
             return result;
         }},
        {{CommandId::BackToClientManagement, CommandId::BackToPlatform},
         "zurueckZurMandantenverwaltung",
         Commands::route<&Commands::backToClientManagement>},
        {{CommandId::ReturnFromClientManagement},
         "rueckgabeAusMandantenverwaltung",
         Commands::route<&Commands::handBackFromClientManagement>},
        {{CommandId::UpdateTitleForAccountYear},
         "updateTitleForAccountYear",
         [](Window& window, vnCommandEvt*) { return window.updateTitleForAccountYear(); }},
        {{CommandId::CarryForwardBalances, CommandId::CarryForwardBalancesOfAllAccounts},
         "saldoVortraegeNachtragen",
         Commands::route<&Commands::carryForwardBalances>},
        {{CommandId::TakeOverTurnover},
         "vn_umsatzUebernahme",
         [](Window&, vnCommandEvt*) {
             vn_umsatzUebernahme(0, QString());
             return 1;
         }},
        {CommandId::SwitchMode, "switchModeByCommand", Commands::route<&Commands::switchModeOrQuit>},
        {{CommandId::ReloadLastProject},
         "reloadLastProject",
         [](Window& window, vnCommandEvt* evt) {
             window.reloadLastProject(evt->hasStringValue() ? evt->stringValue() : QString());
             return 1;
         }},
        {CommandId::LeaveCaseCommands, "dateiVerlassen", Commands::route<&Commands::leaveCase>},
        // After an open or takeover command: back to the mode selection.
        {{CommandId::RestartModeSelection},
         "restartModeSelection",
         [](Window& window, vnCommandEvt*) {
             if (const std::optional<CasePassage> passage = window.passCaseGate())
                 window.restartModeSelection(*passage, true, true);
             return 1;
         }},
        // The most recent case, or the file the mode selection handed over.
        {{CommandId::ReopenLastCase},
         "reopenHandedOverCase",
         [](Window& window, vnCommandEvt*) {
             window.reopenHandedOverCase();
             return 1;
         }},
        {CommandId::NewEmptyCase, "neueDateiErzeugen", Commands::route<&Commands::newEmptyCase>},
        {CommandId::ThemeFilter, "filterDlgPurForCurrentMode", Commands::route<&Commands::themeFilter>},
        {CommandId::HelpForCommand, "vn_fenuHelp", Help::route<&Help::helpForCommand>},
        {{CommandId::ContextHelp}, "kontexthilfe", Commands::route<&Commands::contextHelp>},
        {{CommandId::HelpVersionPage}, "versionsseiteDerHilfe", Commands::route<&Commands::helpVersionPage>},
        {CommandId::Manual, "showManual", Help::route<&Help::showManual>},
        {{CommandId::LegalSourcesFlyout}, "kvoUrteilFlyout", Help::route<&Help::legalSources>},
        {CommandId::UndoRedo, "undoRedo",
         [](Window& window, vnCommandEvt* evt) {
             const ProjektIndexUndoRedo* history = GetUndoRedo(ProjektIndex::activeIndex());
             if (!history || !history->isUndoRedoPossible())
                 window.statusBar()->showMessage(
                     GetSteuerPtr(ProjektIndex::activeIndex())
                         ? QStringLiteral("Rückgängig und Wiederherstellen sind ausgeschaltet.")
                         : QStringLiteral("Rückgängig und Wiederherstellen gibt es nur in einem offenen Fall."),
                     5000);
             else if (evt->id() == CommandId::Undo)
                 window.slotUndo();
             else
                 window.slotRedo();
             return baseCommand(window, evt);
         }},
        {CommandId::Calendar, "openKalender",
         [](Window& window, vnCommandEvt* evt) {
             if (evt->id() == CommandId::CalendarTaxpayer || !refuseWithoutSpouse(&window))
                 window.openKalender(evt->id() == CommandId::CalendarTaxpayer ? BesitzerMann : BesitzerFrau);
             return 1;
         }},
        {{CommandId::Nothing}, "nichts", [](Window&, vnCommandEvt*) { return 1; }},
        {{CommandId::ClosePopovers},
         "closePopups",
         [](Window& window, vnCommandEvt*) {
             WindowHooks(window).closeFlyouts();
             return 1;
         }},
        {CommandId::StartSiblingProgram,
         "geschwisterprogrammStarten",
         Commands::route<&Commands::startSiblingProgram>},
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
        {{CommandId::ElsterHelpPage}, "elsterHilfeseite", Commands::route<&Commands::elsterHelpPage>},
    };
    return routes;
}
