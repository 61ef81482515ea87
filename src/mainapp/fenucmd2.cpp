// The main window's first-chance commands: the ids that must not reach the
// window's own switch or the framework's base class, and the id ranges of
// the view controller, the tools and the planning mode.

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "core/script/vnexecute.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/viewcontrollerbase.h"
#include "mainapp/fenu.h"
#include "mainapp/fenucmdroute.h"

namespace {

const char* const source = "mainapp/fenucmd2";
// Lines of the missing-view-controller assertion, by where the id came from.
const int explicitViewIdLine = 315;
const int viewRangeLine = 1282;
const int themeBarLine = 337;

// Test flag that lets a sample case be saved.
const quint32 saveSampleCaseFlag = 4;
// The year-end closing of the accounts is done.
const int yearEndClosed = 2;

bool inRange(unsigned short id, unsigned short first, unsigned short last)
{
    return first <= id && id <= last;
}

// Save (3063) and save as (3064) are refused for a sample case and for the
// profit determination after its year-end closing.
bool saveIsRefused()
{
    if (vnOptionsGlobal::getBoolOption(QStringLiteral("Musterfall"), QStringLiteral("FileProperties"))
        && !(vn_getTestFlags() & saveSampleCaseFlag))
        return true;
    return KVO::Project::isModiActive(PROGRAM_MODE::EUE)
           && vn_execute(QStringLiteral("getKont(JAHRESABSCHLUSS)")) == yearEndClosed;
}

// Puts the filing into the batch and starts it (3065) from the start page.
int fileIntoBatchCommand(vnFhoMainWindow&, vnCommandEvt*)
{
    if (!vnOptionsGlobal::isProg(QStringLiteral("HQ*")))
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QStringLiteral("STEUER[M]")),
                                                       QStringLiteral("dlgPathtoLoadAfterBackStage"),
                                                       QStringLiteral("Private"));
    const QString printer = QStringLiteral("Printer");
    if (vnOptionsGlobal::isOptionData(DatenTyp(1), QStringLiteral("Abgabeart"), printer))
        vnOptionsGlobal::updateOptionData(DatenTyp(2), QStringLiteral("Abgabeart"), printer);
    vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("AbagabeTOStapel"), printer);
    if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
        PostQtWmCommand(*mainWidget, 3065, 0);
    return 1;
}

} // namespace

int vnFhoMainWindow::commandFirst(vnCommandEvt* evt)
{
    if (const CommandRoute* route = firstChanceRoutes().find(evt->id())) {
        if (route->handler)
            return route->handler(*this, evt);
        // Least form: the handler's part is not built yet. The id is this
        // switch's all the same: no later handler may take it.
        notAvailable(route->operation);
        return 1;
    }
    return commandFirstByRange(evt);
}

const CommandRouteTable& vnFhoMainWindow::firstChanceRoutes()
{
    using Window = vnFhoMainWindow;
    static const CommandRouteTable routes{
        {{29},
         "importFromOtherPrograms",
         [](Window& window, vnCommandEvt*) {
             window.importFromOtherPrograms(29);
             return 1;
         }},
        {{1205, 1210, 1212, {1330, 1333}, 1337, 1390},
         "Aufruf_von_Tools",
         [](Window& window, vnCommandEvt* evt) {
             window.Aufruf_von_Tools(evt);
             return 1;
         }},
        {{1209}, "doDatenuebernahme", nullptr},
        {{1252}, "importMandantenStammdaten", nullptr},
        {{1307}, "checkNewBelegeFromServer", nullptr},
        {{1308, 1313}, "fallEigenschaften", nullptr},
        {{1310, 1311, 1338}, "neuerFallMitDatenuebernahme", nullptr},
        {{1312}, "TrennenZusammenfuehrenCommand", nullptr},
        {{1315, 3061},
         "fOpen",
         [](Window& window, vnCommandEvt* evt) {
             vnOptionsGlobal::updateOptionData(DatenTyp(0), QStringLiteral("KeinFallAngelegt"),
                                               QStringLiteral("Private"));
             window.fOpen(evt, 1, ProjektIndex::activeIndex(), 0, QString());
             return 1;
         }},
        {{1339}, "stapelDatenuebernahme", nullptr},
        {{1373, {1376, 1380}, 1409, 1411, 1944, 1945, {3010, 3012}, {3015, 3017}, 3019, {3065, 3067}, {3069, 3071},
          {3204, 3206}, 3215, 3226, 3227, 3231, 3232, 3251, 3252, 8800, 8816, 8824, 9088, 9096, 9280, 9328, 9336,
          12384, 12416, 12480, 12672, 12688, 13648, 16784},
         "ViewController::command",
         [](Window& window, vnCommandEvt* evt) { return window.viewControllerCommand(evt, explicitViewIdLine); }},
        {{1412}, "toggleLotse", nullptr},
        {{1413},
         "ThemeBar",
         [](Window& window, vnCommandEvt* evt) {
             // The second product line's theme bar belongs to its navigation
             // view; while there is no such view the command is done.
             if (GetGlobal()->isNUVVersion())
                 return 1;
             return window.viewControllerCommand(evt, themeBarLine);
         }},
        {{1415}, "ElsterStapel", fileIntoBatchCommand},
        {{{1416, 1418}}, "kvoElsterStapelDlg", nullptr},
        {{1419},
         "closeBackStage",
         [](Window& window, vnCommandEvt*) {
             window.closeBackStage(QStringLiteral("STEUER[M]"));
             return 1;
         }},
        {{1423, 1424, {1430, 1432}, {1436, 1441}, 8832, 8968, 8976, 8984, 8992, 9000, 9008},
         "elsterBelegabruf",
         nullptr},
        {{1582}, "clearFlagAllChilds", nullptr},
        {{{1584, 1587}}, "updateCheck", nullptr},
        {{1591, 1596}, "vnProfilesPropertiesDlg", nullptr},
        {{1595}, "workshopElsterZertifikat", nullptr},
        {{1946},
         "testLayout",
         [](Window&, vnCommandEvt*) {
             if (QWidget* mainWidget = vnCommonApplication::appMainWidget(false)) {
                 mainWidget->move(0, 0);
                 mainWidget->resize(800, 574);
             }
             return 1;
         }},
        {{1947}, "testLayoutGross", nullptr},
        {{1951}, "selectDefaultViewer", nullptr},
        {{1952}, "naviMode", nullptr},
        {{3063, 3064},
         "save",
         [](Window& window, vnCommandEvt* evt) {
             if (!saveIsRefused()) {
                 const ProjektIndex active = ProjektIndex::activeIndex();
                 if (evt->id() == vnProjectMainWindow::kSaveCommand)
                     window.save(evt, active, 0, QString());
                 else
                     window.saveAs(evt, active, 0, QString());
             }
             return 1;
         }},
        {{3253},
         "setMainCaption",
         [](Window& window, vnCommandEvt*) {
             window.setMainCaption();
             return 1;
         }},
        {{3258}, "kontoDatenbankKomprimieren", nullptr},
    };
    return routes;
}

int vnFhoMainWindow::commandFirstByRange(vnCommandEvt* evt)
{
    const unsigned short id = evt->id();
    if (inRange(id, 2000, 2492) || inRange(id, 2495, 2996))
        return viewControllerCommand(evt, viewRangeLine);
    if (inRange(id, 4096, 24575) && Aufruf_von_Tools(evt) != 0)
        return 1;
    if (inRange(id, 3020, 3022))
        return endPlanspielModus(evt, 0);
    if (id == 1336) {
        // Least form: the open dialog is not built yet.
        notAvailable("OpenDialog");
        return 1;
    }
    return 0;
}

int vnFhoMainWindow::viewControllerCommand(vnCommandEvt* evt, int line)
{
    if (m_viewController)
        return m_viewController->command(evt);
    vn_logAssert(source, line, "%s", "control && \"vnFhoMainWindow::commandFirst : ViewController existiert nicht!\"");
    return 1;
}

int vnFhoMainWindow::Aufruf_von_Tools(vnCommandEvt*)
{
    // Least form: no tool is built yet, so no id is a tool's and the command
    // goes on to the next handler.
    notAvailable("Aufruf_von_Tools", KvoServices::NotAvailableNotice::LogOnly);
    return 0;
}

int vnFhoMainWindow::endPlanspielModus(vnCommandEvt*, int)
{
    // Least form: the planning mode is not built yet; it never is on, so
    // there is nothing to end.
    notAvailable("endPlanspielModus", KvoServices::NotAvailableNotice::LogOnly);
    return 1;
}
