// The main window's command entry and its own switch.

#include "base/log/vnlog.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/mainwindow/viewcontrollerbase.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "imports/tree/vnimporttree.h"
#include "mainapp/fenu.h"
#include "mainapp/fenucmdmutex.h"
#include "mainapp/fenucmdroute.h"

#include <QApplication>

namespace {

// The command that the import tree dialog takes as "update yourself".
const unsigned importTreeUpdateCommand = 9998;
// Leaves the case; also posted after a refused password.
const unsigned kCloseCaseCommand = 3079;

bool isInputDialogCommand(unsigned short id)
{
    return (id >= 800 && id <= 868) || id == 911 || id == 912 || id == 914;
}

int baseCommand(vnFhoMainWindow& window, vnCommandEvt* evt)
{
    return window.vnSteuerMainWindow::command(evt);
}

} // namespace

int vnFhoMainWindow::command(vnCommandEvt* evt)
{
    if (const int result = commandFirst(evt))
        return result;
    const unsigned short id = evt->id();
    if (isInputDialogCommand(id)) {
        if (zWinDialog* dialog = GetFensterStack(1)->GetTop())
            dialog->command(evt);
        return 1;
    }
    if (const CommandRoute* route = ownCommandRoutes().find(id)) {
        if (route->handler)
            return route->handler(*this, evt);
        // Least form: the handler's part is not built yet.
        notAvailable(route->operation);
    }
    return baseCommand(*this, evt);
}

const CommandRouteTable& vnFhoMainWindow::ownCommandRoutes()
{
    using Window = vnFhoMainWindow;
    static const CommandRouteTable routes{
        {{1200},
         "bearbeiten_activated",
         [](Window& window, vnCommandEvt* evt) {
             if (vnCommonApplication::appMainWidget(false) == QApplication::activeWindow())
                 window.bearbeiten_activated(1200);
             return baseCommand(window, evt);
         }},
        {{{1208, 1211}, 1216, 1217, 1228, {1230, 1232}, {1235, 1237}, {1239, 1244}, 1246, 1247, 1250, 1353, 1354},
         "bearbeiten_activated",
         [](Window& window, vnCommandEvt* evt) {
             window.bearbeiten_activated(evt->id());
             return baseCommand(window, evt);
         }},
        {{1213, 1214, 1215, 1245, 1248, 1249}, "kassenbuch", nullptr},
        // The dialog path travels as the event's text, never as an address.
        {{{1219, 1223}, 1225},
         "uebernahmeAusEUR",
         [](Window& window, vnCommandEvt* evt) {
             const QString dlgPath = evt->hasStringValue() ? evt->stringValue() : QString();
             QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "uebernahmeAusEUR",
                                       Qt::QueuedConnection, Q_ARG(int, evt->id()), Q_ARG(QString, dlgPath),
                                       Q_ARG(bool, evt->id() == 1225));
             return baseCommand(window, evt);
         }},
        {{1224},
         "uebernahmeAusEURfuerMOSS",
         [](Window& window, vnCommandEvt* evt) {
             QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "uebernahmeAusEURfuerMOSS",
                                       Qt::QueuedConnection);
             return baseCommand(window, evt);
         }},
        {{1227, 1258}, "buchungsvorlagen", nullptr},
        {{1251}, "updateEuerGui", nullptr},
        {{1253, 1306}, "zurueckZurMandantenverwaltung", nullptr},
        {{1254}, "rueckgabeAusMandantenverwaltung", nullptr},
        {{1256}, "updateTitleForAccountYear", nullptr},
        {{1259, 1261}, "saldoVortraegeNachtragen", nullptr},
        {{1260}, "vn_umsatzUebernahme", nullptr},
        {{1276, 1277, {1280, 1291}, 1294, 1295, 3068}, "switchModeByCommand", nullptr},
        {{1292}, "reloadLastProject", nullptr},
        {{1305, 1334, 1335, 3060, 3079},
         "dateiVerlassen",
         [](Window& window, vnCommandEvt* evt) {
             const vnFenuCommandMutex guard(&window, evt->id());
             if (guard.count() > 1)
                 return 1;
             // Least form: leaving the case (questions, save, mode selection)
             // is not built yet. 3079 follows a refused password, which has
             // already discarded the case: nothing to tell the user then.
             window.notAvailable("dateiVerlassen", evt->id() == kCloseCaseCommand
                                                       ? KvoServices::NotAvailableNotice::LogOnly
                                                       : KvoServices::NotAvailableNotice::TellUser);
             return 1;
         }},
        // After an open or takeover command: back to the mode selection.
        {{1314},
         "restartModeSelection",
         [](Window& window, vnCommandEvt*) {
             window.restartModeSelection(true, true);
             return 1;
         }},
        // The most recent case, or the file the mode selection handed over.
        {{1316},
         "reopenHandedOverCase",
         [](Window& window, vnCommandEvt*) {
             window.reopenHandedOverCase();
             return 1;
         }},
        {{{1317, 1319}}, "neueDateiErzeugen", nullptr},
        {{1350, 1351}, "filterDlgPurForCurrentMode", nullptr},
        {{{1601, 1605}, 1615, 1616, 1679, 1681, 1682}, "vn_fenuHelp", nullptr},
        {{1606}, "kontexthilfe", nullptr},
        {{1683}, "versionsseiteDerHilfe", nullptr},
        {{{1609, 1611}}, "showManual", nullptr},
        {{1622}, "kvoUrteilFlyout", nullptr},
        {{3004, 3005}, "undoRedo", nullptr},
        {{3032, 3045},
         "openKalender",
         [](Window& window, vnCommandEvt* evt) {
             window.openKalender(evt->id() == 3032 ? BesitzerMann : BesitzerFrau);
             return 1;
         }},
        {{3044}, "nichts", [](Window&, vnCommandEvt*) { return 1; }},
        {{{3085, 3092}, {3094, 3096}}, "geschwisterprogrammStarten", nullptr},
        {{3201},
         "vnImportTreeDialog",
         [](Window& window, vnCommandEvt*) {
             if (window.m_importTreeDialog)
                 PostQtWmCommand(*window.m_importTreeDialog, importTreeUpdateCommand, 0);
             return 1;
         }},
        {{3220, 3221},
         "ViewController::command",
         [](Window& window, vnCommandEvt* evt) {
             return window.m_viewController ? window.m_viewController->command(evt) : 1;
         }},
        {{3224},
         "importFromOtherPrograms",
         [](Window& window, vnCommandEvt* evt) {
             Verwaltung* stack = GetFensterStack(1);
             if (stack->GetTop())
                 stack->KillAll(evt);
             window.importFromOtherPrograms(1340);
             return 1;
         }},
        {{3228},
         "updateLastProject",
         [](Window& window, vnCommandEvt* evt) {
             window.updateLastProject(QString());
             return baseCommand(window, evt);
         }},
        {{3431}, "elsterHilfeseite", nullptr},
    };
    return routes;
}

void vnFhoMainWindow::refreshStartPage(int tab, const char* startPageOperation, const char* source, int line)
{
    updateGui(22);
    refreshToolbarAndStartPage(tab, startPageOperation, source, line);
}

void vnFhoMainWindow::refreshToolbarAndStartPage(int tab, const char* startPageOperation, const char* source,
                                                 int line)
{
    if (QObject* mainWidget = vnCommonApplication::commonMainWidget())
        QMetaObject::invokeMethod(mainWidget, "updateToolbar", Qt::QueuedConnection);
    if (vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_FEAT_TOOLBAR"))) {
        if (vnRibbonToolbarView* toolbar = vnRibbonToolbarView::getInstance())
            QMetaObject::invokeMethod(toolbar, "showTab", Qt::QueuedConnection, Q_ARG(int, tab));
    } else if (vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_FEAT_RIBBON"))
               || vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_FEAT_BACKSTAGE"))) {
        QMetaObject::invokeMethod(this, startPageOperation);
    } else {
        kvo_logAssert(source, line, QStringLiteral("Keine Option Toolbar/Ribbon/Backstage"));
    }
}
