// The main window's first-chance commands: the ids that must not reach the
// window's own switch or the framework's base class, and the id ranges of
// the view controller, the tools and the planning mode.
#include "core/data/datentyp.h"
#include "mainapp/fenucmd.h"

#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "core/script/vnexecute.h"
#include "elster/retrieval/kvobelegabrufassistent.h"
#include "elster/filing/kvoelsterstapeldlg.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/message/vnmessagebox.h"
#include "gui/settings/vnprofilespropertiesdlg.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "kvoservices/dialog/dialoghelper.h"
#include "mainapp/elsterdokumente.h"
#include "mainapp/fenu.h"
#include "mainapp/fenucmdroute.h"
#include "mainapp/fenuiosave.h"
#include "mainapp/fenustartpage.h"
#include "mainapp/firstchancecommands.h"
#include "mainapp/windowservices.h"
#include "ztools/zapp/zapph/vncommandid.h"

namespace {

const char* const source = "mainapp/fenucmd2";
// Lines of the missing-view-controller assertion, by where the id came from.
const int explicitViewIdLine = 315;
const int viewRangeLine = 1282;
const int themeBarLine = 337;

// The year-end closing of the accounts is done.
const int yearEndClosed = 2;

// Save is refused for a sample case, which save as takes into a file of the
// user's own; both are refused for the profit determination after its
// year-end closing.
bool saveIsRefused(QWidget* window, bool saveAs)
{
    if (!saveAs && sampleCaseSaveRefused(window))
        return true;
    return KVO::Project::isModiActive(PROGRAM_MODE::EUE)
           && vn_execute(QStringLiteral("getKont(JAHRESABSCHLUSS)")) == yearEndClosed;
}

// Puts the filing into the batch and starts it from the start page.
int fileIntoBatchCommand(vnFhoMainWindow&, vnCommandEvt*)
{
    if (!vnOptionsGlobal::isProg(QStringLiteral("HQ*")))
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QStringLiteral("STEUER[M]")),
                                                       QStringLiteral("dlgPathtoLoadAfterBackStage"),
                                                       OptionSection::Private);
    const QString printer = OptionSection::Printer;
    if (vnOptionsGlobal::isOptionData(DatenTyp(1), OptionKey::Abgabeart, printer))
        vnOptionsGlobal::updateOptionData(DatenTyp(2), OptionKey::Abgabeart, printer);
    vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::AbgabeToStapel, printer);
    if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
        PostQtWmCommand(*mainWidget, CommandId::StartFilingBatch, 0);
    return 1;
}

} // namespace

int CommandRouting::commandFirst(vnCommandEvt* evt)
{
    if (const CommandRoute* route = firstChanceRoutes().find(evt->id())) {
        if (route->handler)
            return route->handler(m_window, evt);
        // The id is this switch's all the same: no later handler may take it.
        m_window.notAvailable(route->operation);
        return 1;
    }
    return commandFirstByRange(evt);
}

const CommandRouteTable& CommandRouting::firstChanceRoutes()
{
    using Window = vnFhoMainWindow;
    using Commands = FirstChanceCommands;
    static const CommandRouteTable routes{
        {{CommandId::ImportFromOtherPrograms},
         "importFromOtherPrograms",
         [](Window& window, vnCommandEvt*) {
             window.importFromOtherPrograms(CommandId::ImportFromOtherPrograms);
             return 1;
         }},
        {CommandId::ToolCalls, "Aufruf_von_Tools",
         [](Window& window, vnCommandEvt* evt) {
             window.Aufruf_von_Tools(evt);
             return 1;
         }},
        {{CommandId::DataTakeover}, "doDatenuebernahme", Commands::route<&Commands::dataTakeover>},
        {{CommandId::ImportClientMasterData}, "importMandantenStammdaten",
         [](Window& window, vnCommandEvt* evt) { return window.importMandantenStammdaten(evt); }},
        {{CommandId::CheckNewDocumentsFromServer}, "checkNewBelegeFromServer",
         [](Window&, vnCommandEvt*) {
             kvoBelegabrufAssistent::checkNewBelegeFromServer(KvoServices::DialogHelper::getDialogParent());
             return 1;
         }},
        {CommandId::CasePropertiesPages, "fallEigenschaften", Commands::route<&Commands::caseProperties>},
        {CommandId::NewCaseWithTakeoverCommands,
         "neuerFallMitDatenuebernahme",
         Commands::route<&Commands::newCaseWithTakeover>},
        {{CommandId::SeparateOrMergeSpouses},
         "TrennenZusammenfuehrenCommand",
         Commands::route<&Commands::separateOrMergeSpouses>},
        {CommandId::OpenCaseCommands,
         "fOpen",
         [](Window& window, vnCommandEvt* evt) {
             vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::KeinFallAngelegt, OptionSection::Private);
             return window.fOpen(evt, 1, ProjektIndex::activeIndex(), 0, QString());
         }},
        {{CommandId::BatchTakeover},
         "stapelDatenuebernahme",
         [](Window& window, vnCommandEvt* evt) { return window.stapelDatenuebernahme(evt); }},
        {CommandId::ViewControllerCommands, "ViewController::command",
         [](Window& window, vnCommandEvt* evt) {
             return CommandRouting(window).viewControllerCommand(evt, explicitViewIdLine);
         }},
        {{CommandId::ToggleGuide}, "toggleLotse", Commands::route<&Commands::toggleGuide>},
        {{CommandId::ThemeBar},
         "ThemeBar",
         [](Window& window, vnCommandEvt* evt) {
             return CommandRouting(window).viewControllerCommand(evt, themeBarLine);
         }},
        {{CommandId::FilingIntoBatch}, "ElsterStapel", fileIntoBatchCommand},
        {CommandId::FilingBatchSelection, "kvoElsterStapelDlg",
         [](Window&, vnCommandEvt* evt) {
             kvoElsterStapelDlg::showDlg(vnCommonApplication::appMainWidget(false),
                                         evt->id() == CommandId::FilingBatchNotPrinted ? QStringLiteral("selectNotPrinted")
                                         : evt->id() == CommandId::FilingBatchNotSent  ? QStringLiteral("selectNotSent")
                                                                                       : QStringLiteral("selectNone"));
             return 1;
         }},
        {{CommandId::CloseStartPage},
         "closeBackStage",
         [](Window& window, vnCommandEvt*) {
             if (!StartPageDisplay(window).isShown())
                 vn_statusHint(&window, QStringLiteral("Die Startseite ist nicht geöffnet: Sie sind bereits in Ihrem Fall."));
             else
                 window.closeBackStage(QStringLiteral("STEUER[M]"));
             return 1;
         }},
        {CommandId::FetchDocuments, "elsterBelegabruf",
         [](Window& window, vnCommandEvt* evt) { return ElsterDocumentCommands(window).command(evt->id()); }},
        {{CommandId::ClearFlagAllChilds},
         "clearFlagAllChilds",
         [](Window& window, vnCommandEvt*) {
             const int cleared = WindowServices(window).clearFlagAllChilds(WindowServices::kTakeoverMark, 0);
             // A case without marks changes nothing: the bar says so.
             vn_statusHint(&window, cleared > 0
                                        ? QStringLiteral("Bearbeitungsmarken zurückgesetzt: %1.").arg(cleared)
                                        : QStringLiteral("Der Fall hat keine Bearbeitungsmarken."));
             return 1;
         }},
        {CommandId::UpdateCheck, "updateCheck", Commands::route<&Commands::updateCheck>},
        {CommandId::ProfileProperties, "vnProfilesPropertiesDlg",
         [](Window& window, vnCommandEvt* evt) {
             vnProfilesPropertiesDlg::showCategory(&window, evt->id() == CommandId::ProfilePropertiesCertificate
                                                                ? vnProfilesPropertiesDlg::kZertifikat
                                                                : vnProfilesPropertiesDlg::kMitwirkung);
             return 1;
         }},
        {{CommandId::WorkshopElsterCertificate},
         "workshopElsterZertifikat",
         Commands::route<&Commands::workshopElsterCertificate>},
        {{CommandId::TestLayout},
         "testLayout",
         [](Window&, vnCommandEvt*) {
             if (QWidget* mainWidget = vnCommonApplication::appMainWidget(false)) {
                 mainWidget->move(0, 0);
                 mainWidget->resize(800, 574);
             }
             return 1;
         }},
        {{CommandId::TestLayoutLarge}, "testLayoutGross", Commands::route<&Commands::testLayoutLarge>},
        {{CommandId::SelectDefaultViewer}, "selectDefaultViewer", Commands::route<&Commands::selectDefaultViewer>},
        {{CommandId::ToggleNaviMode}, "naviMode", Commands::route<&Commands::toggleNaviMode>},
        {CommandId::SaveCommands, "save",
         [](Window& window, vnCommandEvt* evt) {
             if (!saveIsRefused(&window, evt->id() == CommandId::SaveCaseAs)) {
                 const ProjektIndex active = ProjektIndex::activeIndex();
                 if (evt->id() == CommandId::SaveCase)
                     window.save(evt, active, 0, QString());
                 else
                     window.saveAs(evt, active, 0, QString());
                 if (vnMainWidgetFactory* factory = window.mainWidgetFactory())
                     factory->reloadHelpPage();
             }
             return 1;
         }},
        {{CommandId::SetMainCaption},
         "setMainCaption",
         [](Window& window, vnCommandEvt*) {
             window.setMainCaption();
             return 1;
         }},
        {{CommandId::CompressAccountsDatabase},
         "kontoDatenbankKomprimieren",
         [](Window& window, vnCommandEvt*) {
             KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
             KontoDB* db = accounts && accounts->hasDatabase() ? accounts->GetDBConnectKonto_Ptr() : nullptr;
             qint64 before = 0;
             qint64 after = 0;
             if (db && db->compress(&before, &after))
                 Hinweis(&window, QStringLiteral("Die Kontendatenbank wurde komprimiert: von %1 KB auf %2 KB.")
                                      .arg((before + 1023) / 1024)
                                      .arg((after + 1023) / 1024));
             else
                 Hinweis(&window, QStringLiteral("Dieser Fall hat keine Kontendatenbank."));
             return 1;
         }},
    };
    return routes;
}

int CommandRouting::commandFirstByRange(vnCommandEvt* evt)
{
    const unsigned short id = evt->id();
    if (CommandId::contains(CommandId::ViewRange, id))
        return viewControllerCommand(evt, viewRangeLine);
    if (CommandId::contains(CommandId::ToolRange, id) && m_window.Aufruf_von_Tools(evt) != 0)
        return 1;
    if (CommandId::contains(CommandId::PlanningMode, id))
        return m_window.endPlanspielModus(evt, 0);
    if (id == CommandId::OpenDialog)
        return FirstChanceCommands(m_window).openDialog(evt);
    return 0;
}

int CommandRouting::viewControllerCommand(vnCommandEvt* evt, int line)
{
    if (m_window.m_viewController)
        return m_window.m_viewController->command(evt);
    vn_logAssert(source, line, "%s", "control && \"vnFhoMainWindow::commandFirst : ViewController existiert nicht!\"");
    return 1;
}
