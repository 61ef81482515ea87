#include "mainapp/viewcontroller.h"

#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontparser.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/commands/commandpayload.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/commands/wmcommand.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionui.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "elster/api/kvoelstercertificateinfo.h"
#include "elster/filing/vnabgabewizarddialog.h"
#include "elster/preview/kvoelstertaxgui.h"
#include "elster/history/prt.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnnavidefinition.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/print/epa.h"
#include "gui/print/formulardruck.h"
#include "gui/print/vnfviewtreenode.h"
#include "gui/print/vnprinterlist.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/style/vnicons.h"
#include "gui/viewer/formularapp.h"
#include "gui/viewer/vnformentryviewer.h"
#include "interview/formularinhalt.h"
#include "interview/personenlist.h"
#include "mainapp/fenu.h"
#include "mainapp/filingwizard/filingreturns.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizard.h"
#include "kvoservices/inet/vninet.h"
#include "taxobjects/tlohnsteuerbeide.h"
#include "taxobjects/zeigesteuer.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QStatusBar>
#include <QVariant>

namespace {

// The log names this source "mainapp\\fenucont" on purpose, unlike its file:
// the log keeps the source names its readers filter by.
const char* const kSource = "mainapp\\fenucont";
// Lines of the start-area assertions.
const int kCloseBackStageLine = 201;
const int kNoStartAreaLine = 207;
// How long the status bar says that a printout was recorded as a filing.
constexpr int kStatusMessageMs = 8000;

// The top dialog refused to store: the command is dropped.
const int kDropped = 42;
// The page of computation and filing ("Neue Abgabe" with its option on).
const QString kFilingPage = QStringLiteral("STEUER[M]");

// The question options: whether to check the input before filing, and the
// hint when a form joins the direct form entry.
const QString kInputCheckQuestion = QStringLiteral("Techhelp_GlobalPlausi");
const QString kFormEntryHint = QStringLiteral("TechhelpAddFormulardirekt");

// Modes in which the form viewer and the second form entry do nothing:
// profit determination, forecast, the co-payment add-on, logbook.
const unsigned long kNoFormViewerModes = PROGRAM_MODE::EUE | PROGRAM_MODE::EST_VORSCHAU
                                         | PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG | PROGRAM_MODE::FAHRTENBUCH;
// Computation modes that show the extra variants of the computation pages.
const unsigned long kDetailedComputation = 0x10;
// In the determination and planning modes nothing was remembered, and in
// mode 0x800 the detailed flag stays: the flag is left as it is.
const unsigned long kComputationFlagStays = PROGRAM_MODE::STEUERPLANUNG | PROGRAM_MODE::UNNAMED_800 | PROGRAM_MODE::GEF_ONLY;
// The computation's pages: the result, and the detailed one of the
// income-tax modes.
constexpr int kComputationPage = 2553;
constexpr int kDetailedComputationPage = 2554;
// The wage-tax reduction application's computation: the allowance.
constexpr int kReductionComputationPage = 2556;
// Flags of the form contents that choose a print variant of the profit
// determination (and of the household mini-jobs); the computation pages of
// the determination and of the planning years choose one too.
// The profit determination's variants are the accounts library's, which
// prints the evaluation they name.
enum PrintVariantFlag : unsigned long {
    VariantAnnexes = KontParser::kDruckAnlagen,
    VariantProfitDetermination = KontParser::kDruckEuer,
    VariantAccountSheets = KontParser::kDruckKontenblaetter,
    VariantHouseholdCheck = 0x20000000,
    VariantProfitForm = KontParser::kDruckFormular,
};
// The variants a new choice clears; the annexes' flag stays, so that a later
// print does not clear it.
const unsigned long kVariantFlags =
    VariantProfitDetermination | VariantAccountSheets | VariantHouseholdCheck | VariantProfitForm;
// Form pages of the planning years and of their comparison.
const int kPlanningYearsPage = 2522;
const int kPlanningComparisonPage = 2523;

// The identifier kind of a generic page command.
int pageKind(unsigned short id)
{
    if (CommandId::contains(CommandId::ViewPagesOfKindThree, id))
        return 3;
    return CommandId::contains(CommandId::ViewPagesOfKindOne, id) ? 1 : 2;
}

bool isGenericPage(unsigned short id)
{
    return CommandId::contains(CommandId::ViewRange, id);
}

bool isProfitPrintVariant(unsigned short id)
{
    return CommandId::contains(CommandId::ProfitPrintVariants, id);
}

vnFhoMainWindow* fhoWindow(vnCommonMainWindow* window)
{
    return qobject_cast<vnFhoMainWindow*>(window);
}

bool isTopDialogOfRecord(const QString& className)
{
    zWinDialog* top = GetFensterStack(1)->GetTop();
    DatenBase* record = top ? top->GetEditDatenPtr() : nullptr;
    return record && record->className() == className;
}

// The copy count is forced to one in the second product line, except for
// the dialogs of the VAT advance returns.
bool copyCountForced()
{
    return vnOptionsGlobal::isProg(QStringLiteral("NV*")) && !isTopDialogOfRecord(QStringLiteral("Va0000_"));
}

void storePrinterOption(const QString& key, int value)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(value), key, OptionSection::Printer);
}

// The "Printer" options from the flag word (EPA_::getOption).
void restorePrinterOptions(unsigned long flags)
{
    storePrinterOption(OptionKey::Abgabeart,
                       (flags & EPA_::AbgabeartElsterSignatur) ? 4 : (flags & EPA_::AbgabeartElster) ? 2 : 1);
    storePrinterOption(OptionKey::AuswahlStpfl, (flags & EPA_::AuswahlStpfl) ? 1 : 0);
    storePrinterOption(OptionKey::AuswahlGatte, (flags & EPA_::AuswahlGatte) ? 1 : 0);
    storePrinterOption(OptionKey::AusdruckEigeneUnterlagen, (flags & EPA_::AusdruckEigeneUnterlagen) ? 1 : 0);
    storePrinterOption(OptionKey::AusdruckFinanzamt, (flags & EPA_::AusdruckFinanzamt) ? 1 : 0);
    storePrinterOption(OptionKey::AusdruckMandant, (flags & EPA_::AusdruckMandant) ? 1 : 0);
}

// Files the returns of the persons chosen in the print dialog through ELSTER
// (kind 2 without, 4 with the chosen certificate) and shows each send
// report; toBatch puts them on the batch instead and offers to open it.
// False when a filing failed or was cancelled; the returns filed before it
// stay filed.
bool fileChosenReturns(QWidget* parent, int kind, bool toBatch)
{
    const ProjektIndex slot = ProjektIndex::activeIndex();
    const PersonenList* persons = PN(slot, 0);
    const bool separate = persons && persons->getBeideErklaerungenAbgabe();
    QList<int> owners;
    if (!separate)
        owners = {3};
    if (separate && vnOptionsGlobal::getBoolOption(OptionKey::AuswahlStpfl, OptionSection::Printer))
        owners.append(1);
    if (separate && vnOptionsGlobal::getBoolOption(OptionKey::AuswahlGatte, OptionSection::Printer))
        owners.append(2);
    const bool withCertificate = kind == 4;
    const ElsterAPI::CertificateConfiguration certificate =
        withCertificate ? kvoElsterCertificateInfo::getCertificateConfigurationFromOptions()
                        : ElsterAPI::CertificateConfiguration();
    for (int owner : owners) {
        const kvoElsterJahressteuerData data = FilingReturns::returnOf(owner, withCertificate);
        if (toBatch) {
            if (FilingReturns::storeOnBatch(parent, data).isEmpty())
                return false;
            continue;
        }
        if (!kvoElsterTaxGui(parent).send(data, certificate, false, false))
            return false;
        if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
            PostQtWmCommand(*mainWidget, owner == 2 ? CommandId::SendReportSpouse : CommandId::SendReportTaxpayer, 0);
    }
    if (toBatch)
        QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "showElsterStapelSuccessMessage",
                                  Qt::QueuedConnection);
    return true;
}

unsigned long computationMode(int which)
{
    ZeigeSteuer* computation = ProjektIndex::activeIndex().getSteuerberechnungPtr();
    return computation ? computation->getModus(which) : 0;
}

} // namespace

bool toggleFormViewer(ViewControllerBase* controller)
{
    if (controller && controller->existViewer(DocumentViewer)) {
        controller->deleteViewer(DocumentViewer);
    } else if (vn_isFormularerfassung()) {
        if (vnFhoMainWindow* window = fhoWindow(vnCommonApplication::commonMainWidget()))
            window->toggleFormularDirekt();
    } else if (controller && controller->existViewer(FormEntryViewer)) {
        controller->selectDefaultViewer(false, false);
    }
    return false;
}

void showViewerSeiten(ViewControllerBase* controller, declSlist<Identifikator>* idList, int viewerType, int commandId)
{
    const std::unique_ptr<declSlist<Identifikator>> list(idList);
    if (!controller) {
        vn_logAssert("mainapp\\fenucmd", 178, "%s",
                     "control && \"vnFhoMainWindow::showViewerSeiten : ViewController existiert nicht.\"");
        return;
    }
    if (!list)
        return;
    if (viewerType == FormViewer && commandId != 0)
        controller->setCurrentViewId(commandId);
    controller->selectViewer(ViewerType(viewerType), list.get(), nullptr, false, true);
}

void updateSteuerData(ViewControllerBase* controller)
{
    const ProjektIndex active = ProjektIndex::activeIndex();
    if (ZeigeSteuer* computation = active.getSteuerberechnungPtr())
        computation->setBerechnungNoetig(true);
    getLohnsteuerberechnungPtr(true, active);
    if (controller)
        controller->dropFInhalt();
    vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::TechhelpGlobalplausiNeedupdate);
    if (vnCommonMainWindow* window = vn_getCommonMainWindow())
        window->steuerData_has_changed();
}

int resetDefaultViewer(ViewControllerBase* controller, bool select)
{
    if (!controller)
        return 0;
    controller->setDefaultViewer(ViewerType(-1));
    if (select)
        controller->selectDefaultViewer(false, false);
    return 1;
}

ViewController::ViewController(vnCommonMainWindow* window) : ViewControllerBase(window)
{
}

ViewController::~ViewController() = default;

bool ViewController::handlesCommand(unsigned short id)
{
    using namespace CommandId;
    static constexpr Group ids{ChecklistPage, ChecklistPageFiling, FormEntryView, InterviewView, OverviewTaxpayerPage,
                               OverviewSpousePage, OverviewAllPage, DefaultView, FormPreview, ShowPageList,
                               PrintPageList, FormEntry, StartFilingBatch, FilingWizard, NewFiling, ClearFormContents,
                               ViewNothing, PrintDialogState, SelectInFormView, QuickPrintTaxpayer, QuickPrintSpouse,
                               NewWageTaxComputation, RefreshFormViews, ComputationPages, ComputationPagesDetailed,
                               DeterminationPages, PlanningPages, AnnexPlanningComparison, AnnexPlanningYears,
                               AssessmentDownloadBoth, AssessmentDownloadSpouse};
    return isGenericPage(id) || CommandId::contains(ids, id) || isProfitPrintVariant(id);
}

bool ViewController::saveTopDialog()
{
    Verwaltung* stack = GetFensterStack(1);
    // The work area keeps the path of the last dialog itself when it opens
    // one (vnMainWidgetFactory), so nothing is taken from a protocol here.
    return !stack->GetTop() || stack->saveTop(false, false, true, false);
}

void ViewController::showPage(int number)
{
    if (vnFhoMainWindow* window = fhoWindow(m_window))
        window->showViewerSeite(new Identifikator(number, 0, 3, 1, 0, 0), FormViewer, 0);
}

void ViewController::leaveStartArea()
{
    if (!caseIsOpen())
        return;
    if (vnOptionsGlobal::isComponent(ComponentSwitch::Toolbar)) {
        if (vnRibbonToolbarView* toolbar = vnRibbonToolbarView::getInstance())
            QMetaObject::invokeMethod(toolbar, "showTab", Qt::QueuedConnection, Q_ARG(int, 1));
    } else if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)
               || vnOptionsGlobal::isComponent(ComponentSwitch::Backstage)) {
        QWidget* mainWidget = vnCommonApplication::commonMainWidget();
        if (mainWidget && mainWidget->inherits("vnFhoMainWindow"))
            QMetaObject::invokeMethod(mainWidget, "closeBackStage");
        else
            kvo_logAssert(kSource, kCloseBackStageLine,
                          QStringLiteral("vnFhoMainWindow::closeBackStage sollte ausgefuehrt werden"));
    } else {
        kvo_logAssert(kSource, kNoStartAreaLine, QStringLiteral("Keine Option Toolbar/Ribbon/Backstage"));
    }
}

int ViewController::command(vnCommandEvt* evt)
{
    const unsigned short id = evt->id();
    if (isGenericPage(id)) {
        if (!saveTopDialog())
            return kDropped;
        if (vnFhoMainWindow* window = fhoWindow(m_window))
            window->showViewerSeite(new Identifikator(id, 0, 3, pageKind(id), 0, 0), FormViewer, CommandId::ShowPageList);
        return 1;
    }
    switch (id) {
    case CommandId::ChecklistPage:
    case CommandId::ChecklistPageFiling:
    case CommandId::OverviewTaxpayerPage:
    case CommandId::OverviewSpousePage:
    case CommandId::OverviewAllPage: {
        if (!saveTopDialog())
            return kDropped;
        const int page = id == CommandId::OverviewTaxpayerPage  ? 2685
                         : id == CommandId::OverviewSpousePage ? 2686
                         : id == CommandId::OverviewAllPage    ? 29950
                                                                : 29999;
        showPage(page);
        return 1;
    }
    case CommandId::FormEntryView:
    case CommandId::InterviewView:
        return viewCommand(id);
    case CommandId::DefaultView: {
        const ViewerType before = currentViewerType();
        selectDefaultViewer(false, false);
        if (currentViewerType() == before)
            vn_statusHint(m_window, QStringLiteral("Die Standardansicht ist schon geöffnet."));
        return 1;
    }
    case CommandId::FormPreview:
    case CommandId::FormEntry:
        return formViewerCommand(id);
    case CommandId::ShowPageList:
        return showPageList(evt);
    case CommandId::PrintPageList:
        return printPageList(evt);
    case CommandId::NewFiling:
        // The page of computation and filing where the mode's navigation
        // has it; the wage-tax reduction application goes to its printout.
        if (vnOptionsGlobal::getBoolOption(QStringLiteral("NeueAbgabe"), OptionSection::Private)
            && !vnNaviDefinition::instance().isOutsideMode(KVO::Project::getCurrentModi(), kFilingPage)) {
            leaveStartArea();
            openDialog(kFilingPage);
            return 1;
        }
        evt->setId(CommandId::StartFilingBatch);
        return filingCommand(evt);
    case CommandId::StartFilingBatch:
        return filingCommand(evt);
    case CommandId::FilingWizard:
        return filingWizardCommand();
    case CommandId::ClearFormContents:
        clearFInhalt();
        return 1;
    case CommandId::ViewNothing:
        return 1;
    case CommandId::ThemeBar:
        return toggleThemeBar();
    case CommandId::PrintDialogState:
        m_printDialogActive = evt->parameter() != 0;
        m_printDialogCommand = evt->parameter() != 0 ? int(evt->parameter()) : int(CommandId::StartFilingBatch);
        return 1;
    case CommandId::SelectInFormView:
        return selectInFormView(evt);
    case CommandId::QuickPrintTaxpayer:
    case CommandId::QuickPrintSpouse:
        return quickPrint(id);
    case CommandId::NewWageTaxComputation:
        ProjektIndex::activeIndex().deleteSteuerberechnungPtr();
        getLohnsteuerberechnungPtr(true, ProjektIndex::activeIndex());
        return 1;
    case CommandId::RefreshFormViews:
        if (m_formView)
            m_formView->updateFormularInhalt(getFInhalt(true), nullptr, nullptr, QString());
        if (m_secondView && m_secondView->formularApp())
            m_secondView->refreshPage();
        return 1;
    case CommandId::ComputationPages:
    case CommandId::ComputationPagesDetailed:
    case CommandId::DeterminationPages:
    case CommandId::PlanningPages:
        return computationPages(id);
    case CommandId::AnnexPlanningComparison:
        return annexPage(kPlanningComparisonPage);
    case CommandId::AnnexPlanningYears:
        return annexPage(kPlanningYearsPage);
    case CommandId::AssessmentDownloadBoth:
    case CommandId::AssessmentDownloadSpouse:
        return KVO::BescheidpruefungWizard::downloadElsterBescheid(id == CommandId::AssessmentDownloadBoth ? 3 : 2) ? 1 : 0;
    default:
        if (isProfitPrintVariant(id))
            return filingCommand(evt);
        return ViewControllerBase::command(evt);
    }
}

int ViewController::viewCommand(unsigned short id)
{
    const ViewerType type = id == CommandId::FormEntryView ? DirectFormEntryViewer : InterviewViewer;
    if (id == CommandId::FormEntryView) {
        vnOptionsGlobal::updateOptionData(DatenTyp(32), OptionKey::NaviMode);
        m_currentViewId = CommandId::FormEntryView;
    }
    if (!m_printDialogActive) {
        m_lastViewId = id;
        if (existViewer(type) && (type != InterviewViewer || currentViewerType() == InterviewViewer)) {
            tellViewShown();
            return 1;
        }
        selectViewer(type, nullptr, nullptr, false, true);
        if (id == CommandId::InterviewView) {
            if (vnNaviView* navigation = vn_getNaviView())
                navigation->updateTree();
        }
        return 1;
    }
    if (m_formView && m_formView->isActive())
        selectViewer(type, nullptr, nullptr, false, true);
    return handlePrintDialogMsg(false);
}

void ViewController::tellViewShown()
{
    vn_statusHint(m_window, QStringLiteral("Diese Ansicht ist schon geöffnet."));
}

int ViewController::formViewerCommand(unsigned short id)
{
    // Without the second form-entry viewer, and in a mode without a form
    // view, the forms are entered directly (the main window's form entry).
    if (id == CommandId::FormEntry
        && (!vnOptionsGlobal::getOption(OptionKey::Formularerfassung2) || KVO::Project::isModiActive(kNoFormViewerModes))) {
        vnFhoMainWindow* window = fhoWindow(m_window);
        if (vn_isFormularerfassung())
            tellViewShown();
        else if (window)
            window->toggleFormularDirekt();
        return 1;
    }
    if (KVO::Project::isModiActive(kNoFormViewerModes)) {
        vn_statusHint(m_window, QStringLiteral("In diesem Programmteil gibt es keine Formularansicht."));
        return 1;
    }
    vnFhoMainWindow* window = fhoWindow(m_window);
    if ((computationMode(0) & kDetailedComputation) || KVO::Project::isModiActive(PROGRAM_MODE::BRUTTO_NETTO)) {
        if (window)
            window->updateSteuerData();
    } else if (KVO::Project::isModiActive(PROGRAM_MODE::UST_VA) || KVO::Project::isModiActive(PROGRAM_MODE::MINIJOB)) {
        storePrinterOption(OptionKey::Abgabeart, 1);
        if (window)
            window->updateSteuerData();
    }
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    // Every form in the form entry already shown: nothing would change.
    if (id == CommandId::FormEntry && currentViewerType() == SecondFormEntryViewer && existViewer(SecondFormEntryViewer)
        && (!steuer || steuer->getMainFilter() == Steuer::kNoFilter)) {
        tellViewShown();
        return 1;
    }
    m_currentViewId = id;
    if (id == CommandId::FormEntry && steuer)
        steuer->clearMainFilter();
    selectViewer(id == CommandId::FormEntry ? SecondFormEntryViewer : FormViewer, nullptr, nullptr, false, true);
    if (m_printDialogActive)
        handlePrintDialogMsg(true);
    return 1;
}

int ViewController::showPageList(vnCommandEvt* evt)
{
    std::unique_ptr<declSlist<Identifikator>> list = CommandPayload<declSlist<Identifikator>>::take(evt->parameter());
    if (list) {
        if (vnFhoMainWindow* window = fhoWindow(m_window))
            window->showViewerSeiten(list.release(), FormViewer, CommandId::ShowPageList);
    }
    return 1;
}

int ViewController::printPageList(vnCommandEvt* evt)
{
    std::unique_ptr<declSlist<Identifikator>> list = CommandPayload<declSlist<Identifikator>>::take(evt->parameter());
    if (!list)
        return 1;
    if (!saveTopDialog())
        return kDropped;
    // Decided once: the top dialog may change while the print runs.
    const bool forced = copyCountForced();
    const QString count = OptionKey::AusdruckAnzahl;
    const int remembered = vnOptionsGlobal::getOptionData(count, OptionSection::Printer).toInt();
    if (forced)
        storePrinterOption(count, 1);
    const unsigned long flags = getPrintInfo() ? getPrintInfo()->getOption(EPA_::AllOptionBits, true) : 0;
    storePrinterOption(OptionKey::AusdruckEigeneUnterlagen, 0);
    storePrinterOption(OptionKey::AusdruckFinanzamt, 0);
    storePrinterOption(OptionKey::AusdruckMandant, 0);
    const bool ok = print(PrintListViewer, nullptr, list.get());
    list.reset();
    if (forced)
        storePrinterOption(count, remembered);
    storePrinterOption(OptionKey::AusdruckEigeneUnterlagen, (flags & EPA_::AusdruckEigeneUnterlagen) ? 1 : 0);
    storePrinterOption(OptionKey::AusdruckFinanzamt, (flags & EPA_::AusdruckFinanzamt) ? 1 : 0);
    storePrinterOption(OptionKey::AusdruckMandant, (flags & EPA_::AusdruckMandant) ? 1 : 0);
    if (ok) {
        QWidget* mainWidget = vnCommonApplication::commonMainWidget();
        if (mainWidget) {
            bool isInt = false;
            mainWidget->property("PRINT_DLG_ID").toInt(&isInt);
            if (isInt)
                vnInet::callActionsAfterPrint();
            mainWidget->setProperty("PRINT_DLG_ID", QVariant());
        }
        if (m_printDialogCommand != 0 && m_printDialogActive)
            handlePrintDialogMsg(true);
    }
    return 1;
}

int ViewController::selectInFormView(vnCommandEvt* evt)
{
    const std::unique_ptr<Identifikator> id = CommandPayload<Identifikator>::take(evt->parameter());
    if (id && m_formView && m_formView->getFormView())
        m_formView->getFormView()->selection(*id);
    return 1;
}

int ViewController::annexPage(int page)
{
    vnFhoMainWindow* window = fhoWindow(m_window);
    if (window)
        window->updateSteuerData();
    getFInhalt(false);
    auto* content = dynamic_cast<FormularType*>(getPrintInfo()->getFInhalt(false));
    if (!content)
        return 1;
    FormularSeite* annexes = content->AllgAnlagen(3);
    annexes->delAnlage(page);
    annexes->insertAnlage(page, nullptr, 0);
    showPage(page);
    return 1;
}

bool ViewController::askInputCheckFirst()
{
    vnOption* option = vnOptionsGlobal::getOption(kInputCheckQuestion);
    const vnOptionUI* question = vnOptionsGlobal::getOptionUI(kInputCheckQuestion);
    if (!option || !question || option->dontAskAgain())
        return true;
    enum class Choice { Check, GoOn };
    KvoServices::SelectionMessage<Choice> box(
        vnCommonApplication::appMainWidget(false), question->getTitle(),
        QStringLiteral("<p style=\"line-height : 115%;\">") + question->getQuestion() + QStringLiteral("</p>"),
        {{Choice::Check, kvo_getPixmap(QStringLiteral("ICON_EINGABENPRUEFEN%5Bn_s32%5D"), 24, 0),
          QStringLiteral("$TR(Prüfung der Eingaben)"), QString()},
         {Choice::GoOn, kvo_getPixmap(QStringLiteral("ICON_VOR%5Bn_s32%5D"), 24, 0),
          QStringLiteral("Vorgang fortsetzen"), QString()}},
        KVO::DialogButton::Cancel, QString());
    box.setCheckBoxVisible(true);
    box.setCheckBoxChecked(false);
    box.setCheckBoxText(KvoServices::expandMessageMacros(question->getCheckText()));
    box.exec();
    const std::optional<Choice> answer = box.selectedValue();
    if (answer && box.checkBoxIsChecked()) {
        option->setData(DatenTyp(true));
        option->write();
    }
    if (answer == Choice::Check) {
        if (QWidget* main = vnCommonApplication::commonMainWidget())
            SendQtWmCommand(*main, CommandId::InputCheck, 0);
        return false;
    }
    return answer == Choice::GoOn;
}

int ViewController::filingCommand(vnCommandEvt* evt)
{
    const unsigned short id = evt->id();
    if (vnOptionsGlobal::getBoolOption(OptionKey::Lotse) && id != CommandId::StartFilingBatch) {
        kvoMessageError(nullptr,
                        KvoServices::MessageText(QStringLiteral("$TR(Der nuv-Lotse) ist aktiviert. Zum Ausführen der "
                                                                "gewählten Funktion müssen Sie $TR(den nuv-Lotsen) beenden.")),
                        false, KvoServices::expandMessageMacros(QStringLiteral("$TR(nuv-Lotse) aktiv")));
        return 1;
    }
    leaveStartArea();
    if (!saveTopDialog())
        return kDropped;
    if (vnOptionsGlobal::getBoolOption(QStringLiteral("AbgabeWizzard"))) {
        runFilingWizard(1);
        return 1;
    }
    if (!m_printDialogActive && vnOptionsGlobal::getBoolOption(OptionKey::TechhelpGlobalplausiNeedupdate)
        && !askInputCheckFirst())
        return 1;
    setReturnViewAndPrint(id, evt->parameter(), 0);
    return 1;
}

void ViewController::setReturnViewAndPrint(int id, unsigned parameter, int formViewerValue)
{
    if (computationMode(1) & kDetailedComputation) {
        if (vnFhoMainWindow* window = fhoWindow(m_window))
            window->updateSteuerData();
    }
    if (existViewer(DirectFormEntryViewer) && parameter != 0)
        m_returnViewId = CommandId::FormEntryView;
    else if ((existViewer(FormViewer) && parameter != 0) || existViewer(FormEntryViewer))
        m_returnViewId = formViewerValue;
    else
        m_returnViewId = m_lastViewId;
    printDialog(id);
}

int ViewController::filingWizardCommand()
{
    if (!isElsterInstalled(true))
        return 1;
    if (!saveTopDialog())
        return kDropped;
    if (vnOptionsGlobal::getOption(QStringLiteral("AbgabeWizzard"))) {
        runFilingWizard(2);
        return 1;
    }
    setReturnViewAndPrint(CommandId::FilingWizard, 0, CommandId::FormPreview);
    return 1;
}

void ViewController::runFilingWizard(int mode)
{
    // The wizards file by themselves: nothing is left for the caller to post.
    vnAbgabeWizardDialog::start(vnCommonApplication::appMainWidget(false), mode);
    if (existViewer(FormEntryViewer))
        getFInhalt(true);
}

int ViewController::quickPrint(unsigned short id)
{
    const unsigned long flags = getPrintInfo() ? getPrintInfo()->getOption(EPA_::AllOptionBits, true) : 0;
    const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
    const bool both = persons && persons->getBeideErklaerungenAbgabe();
    QString text = QStringLiteral("<h4>Schnelldruck der Steuerformulare und Anlagen ");
    if (both)
        text += id == CommandId::QuickPrintSpouse ? QStringLiteral("für den Ehepartner") : QStringLiteral("für den Steuerpflichtigen");
    text += QStringLiteral("</h4>Hiermit starten Sie den Ausdruck der kompletten Steuererklärung (Steuerformulare und "
                           "Anlagen) in zweifacher Auswertung, d. h. eine vollständige Steuerakte für das Finanzamt und "
                           "eine vollständige Steuerakte für Ihre Unterlagen.<br /><br />Soll der Ausdruck auf den "
                           "Drucker <i>$NAME_DRUCKER</i> jetzt gestartet werden?");
    if (!vn_isAnyTest()) {
        const kvoMessageQuestion question(vnCommonApplication::appMainWidget(false), text, false, QStringLiteral("Frage"));
        if (question.isNo() || question.isCancel())
            return 0;
    }
    QCoreApplication::processEvents();
    if (!vnPrinterList::checkPrinter(vnPrinterList::getCurrentPrinter(), true, m_window))
        return 1;
    storePrinterOption(OptionKey::Abgabeart, 1);
    storePrinterOption(OptionKey::AuswahlStpfl, both && id == CommandId::QuickPrintSpouse ? 0 : 1);
    storePrinterOption(OptionKey::AuswahlGatte, both && id == CommandId::QuickPrintTaxpayer ? 0 : 1);
    storePrinterOption(OptionKey::AusdruckEigeneUnterlagen, 1);
    storePrinterOption(OptionKey::AusdruckFinanzamt, 1);
    storePrinterOption(OptionKey::AusdruckMandant, 0);
    {
        // A print dialog that may still be open does not choose the target.
        const EPA_::WithoutPrintDialog quiet(getPrintInfo());
        doPrint(nullptr);
    }
    restorePrinterOptions(flags);
    return 1;
}

int ViewController::computationPages(unsigned short id)
{
    if (!saveTopDialog())
        return kDropped;
    if (m_formView && m_formView->isActive())
        m_formView->setProperty("OpenById", QVariant());
    if (id == CommandId::PlanningPages || id == CommandId::DeterminationPages) {
        if (FormularTypeBase* content = getPrintInfo()->getFInhalt(false)) {
            content->clearFlag(kVariantFlags);
            content->setFlag(id == CommandId::PlanningPages ? VariantAccountSheets : VariantProfitDetermination);
        }
    }
    vnFhoMainWindow* window = fhoWindow(m_window);
    auto list = std::make_unique<declSlist<Identifikator>>();
    const unsigned long rememberedFlag = GetGlobal()->GetSteuerberechnungFlag();
    if (KVO::Project::isModiActive(PROGRAM_MODE::GEF_ONLY)) {
        if (window)
            window->updateSteuerData();
        // Made anew from the values just computed, as the planning's pages.
        if (auto* content = dynamic_cast<FormularType*>(getFInhalt(false))) {
            content->AllgAnlagen(3)->delAnlage(2499);
            content->AllgAnlagen(3)->insertAnlage(2499, nullptr, 0);
            list->append(new Identifikator(2499, 0, 3, 1, 0, 0));
        }
    } else if (KVO::Project::isModiActive(PROGRAM_MODE::STEUERPLANUNG)) {
        if (window)
            window->updateSteuerData();
        if (auto* content = dynamic_cast<FormularType*>(getFInhalt(false))) {
            for (int page : {kPlanningYearsPage, kPlanningComparisonPage}) {
                content->AllgAnlagen(3)->delAnlage(page);
                content->AllgAnlagen(3)->insertAnlage(page, nullptr, 0);
                list->append(new Identifikator(page, 0, 3, 1, 0, 0));
            }
        }
    } else {
        const unsigned long flag = id == CommandId::ComputationPagesDetailed ? rememberedFlag | kDetailedComputation : rememberedFlag;
        GetGlobal()->SetSteuerberechnungFlag(flag);
        const bool wageTaxReduction = KVO::Project::isModiActive(PROGRAM_MODE::FREIBETRAG);
        if (KVO::Project::isModiActive(PROGRAM_MODE::UNNAMED_800)
            || (!wageTaxReduction && (flag != rememberedFlag || computationMode(1) != rememberedFlag))) {
            if (window)
                window->updateSteuerData();
        }
        if (getPrintInfo()->getFInhalt(false)) {
            if (wageTaxReduction) {
                if (ZeigeLohnsteuer* wageTax = getLohnsteuerberechnungPtr(false, ProjektIndex::activeIndex()))
                    wageTax->setModus(0);
            } else if (KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL)) {
                if (ZeigeSteuer* computation = ProjektIndex::activeIndex().getSteuerberechnungPtr())
                    computation->setModus(GetGlobal()->GetSteuerberechnungFlag());
            }
        }
        // The detailed computation is a page of its own where the mode has
        // it ("Steuerberechnung im Einzelnen"); the reduction application
        // has its allowance.
        const Identifikator detailed(kDetailedComputationPage, 0, 3, 1, 0, 0);
        const FormularTypeBase* content = getPrintInfo()->getFInhalt(false);
        const bool ownPage = id == CommandId::ComputationPagesDetailed && content && content->findPage(detailed);
        const int page = wageTaxReduction ? kReductionComputationPage : ownPage ? kDetailedComputationPage : kComputationPage;
        list->append(new Identifikator(page, 0, 3, 1, 0, 0));
    }
    if (!list->isEmpty()) {
        if (window)
            window->showViewerSeiten(list.release(), FormViewer, id);
    } else if (m_formView && m_formView->isActive()) {
        deleteViewer(FormViewer);
    }
    if (id == CommandId::ComputationPagesDetailed && !KVO::Project::isModiActive(kComputationFlagStays))
        GetGlobal()->SetSteuerberechnungFlag(rememberedFlag);
    return 1;
}

bool ViewController::print(ViewerType type, declSlist<DruckSeite>* pages, declSlist<Identifikator>* ids)
{
    return ViewControllerBase::print(type, pages, ids);
}

FormularTypeBase* ViewController::getFInhalt(bool refresh)
{
    if (!refresh)
        refresh = m_formView && m_formView->needsRefresh();
    const QList<FormularApp*> views = m_window ? m_window->findChildren<FormularApp*>() : QList<FormularApp*>();
    // Made anew while the detailed computation shows (the case moved under
    // it), the contents stay detailed.
    const unsigned long flag = GetGlobal()->GetSteuerberechnungFlag();
    const bool detailed = refresh && currentViewId() == CommandId::ComputationPagesDetailed && m_formView
                          && m_formView->isActive() && !KVO::Project::isModiActive(kComputationFlagStays);
    if (detailed)
        GetGlobal()->SetSteuerberechnungFlag(flag | kDetailedComputation);
    // Refreshing the contents first: the views show them below.
    FormularTypeBase* result = ViewControllerBase::getFInhalt(refresh);
    if (detailed)
        GetGlobal()->SetSteuerberechnungFlag(flag);
    if (!refresh)
        return result;
    for (FormularApp* view : views) {
        if (!view->isActive()) {
            view->setNeedsRefresh(false);
            continue;
        }
        if (!m_formView)
            continue;
        const uint openById = m_formView->property("OpenById").toUInt();
        if (openById == CommandId::ElsterPreviewTaxpayer || openById == CommandId::ElsterPreviewSpouse)
            continue;
        declSlist<Identifikator> shown;
        for (const Identifikator& page : view->getLastPages())
            shown.append(new Identifikator(page));
        view->updateFormularInhalt(result, shown.isEmpty() ? nullptr : &shown, nullptr, QString());
    }
    return result;
}

// The theme bar on or off: the navigation shows the topics as a bar of
// buttons over the forms of the chosen one ("DlgViewer" 64), or as the tree.
// The navigation is made anew, on the page it showed.
int ViewController::toggleThemeBar()
{
    constexpr int kThemeBarViewer = 64;
    const bool toBar = vnOptionsGlobal::getOptionData(OptionKey::DlgViewer).toInt() != kThemeBarViewer;
    vnOptionsGlobal::updateOptionData(DatenTyp(toBar ? kThemeBarViewer : 0), OptionKey::DlgViewer);
    auto* window = qobject_cast<vnFhoMainWindow*>(m_window);
    if (!window)
        return 1;
    const vnNaviView* old = window->getMainNaviView();
    const QString shownPath = old ? old->selectedDlgPath() : QString();
    const bool visible = old && old->isVisible();
    window->deleteMainNaviView();
    window->createMainNaviView();
    if (vnNaviView* view = window->getMainNaviView()) {
        view->setVisible(visible);
        if (!shownPath.isEmpty())
            view->selectNode(shownPath);
    }
    window->statusBar()->showMessage(toBar ? QStringLiteral("Die Navigation zeigt die Themen als Leiste.")
                                           : QStringLiteral("Die Navigation zeigt die Themen als Baum."),
                                     kStatusMessageMs);
    return 1;
}

int ViewController::doPrint(declSlist<DruckSeite>* pages)
{
    std::unique_ptr<vnFviewTreeNode> built;
    vnFviewTreeNode* tree = getPrintInfo()->getTvData();
    if (!tree) {
        built.reset(vn_buildAndInitFviewTree(getFInhalt(false)));
        tree = built.get();
    }
    if (!tree) {
        kvoMessageHinweis(m_window, QStringLiteral("Es sind keine Formulare zum Drucken vorhanden."));
        return 0;
    }
    // From the print dialog the return is filed through ELSTER first, when
    // the dialog's filing kind says so; nothing is printed after a failed
    // filing.
    const int kind = getPrintInfo()->printDialog()
                         ? vnOptionsGlobal::getOptionData(OptionKey::Abgabeart, OptionSection::Printer).toInt()
                         : 1;
    const bool filed = kind == 2 || kind == 4;
    // "In den ELSTER-Stapel legen" (1415) asks for this print dialog's
    // filing alone, whatever its kind.
    const bool toBatch = getPrintInfo()->printDialog()
                         && vnOptionsGlobal::getBoolOption(OptionKey::AbgabeToStapel, OptionSection::Printer);
    if (toBatch)
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::AbgabeToStapel, OptionSection::Printer);
    if (filed && !fileChosenReturns(getPrintInfo()->printDialog(), kind, toBatch))
        return 0;
    declSlist<DruckSeite> own;
    if (!pages)
        pages = &own;
    const int state = property("vnAbgabeAgent::doPrint:ftv_elstate").toString() == QLatin1String("ftv_Unbekannt") ? 0 : 1;
    if (pages->isEmpty())
        tree->getSelected(pages, 0, 3, state, false, true, 0);
    int result = pages->isEmpty() ? -1 : (print(FormViewer, pages, nullptr) ? 1 : 0);
    if (filed && result == -1)
        result = 1;
    // Only the tax office's copy is a filing on paper: it alone is recorded,
    // which changes the case; other copies leave it as it was. An e-filing
    // is recorded as the filing it is, so its printout is no second one.
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (result == 1 && !filed && steuer && FormularDruck::copyLines().contains(FormularTypeBase::taxOfficeCopyLine())) {
        kvoAbgabeDaten submission;
        steuer->Prt()->saveAbgabe(submission);
        if (m_window)
            m_window->statusBar()->showMessage(
                QStringLiteral("Der Ausdruck für das Finanzamt ist als Abgabe vermerkt; der Vermerk wird mit dem Fall gespeichert."),
                kStatusMessageMs);
    }
    if (result != 0) {
        vnInet::callActionsAfterPrint();
        if (isTopDialogOfRecord(QStringLiteral("Va0000_"))) {
            vnCommandEvt evt(vnCommonApplication::commonMainWidget(), 0, 6);
            GetFensterStack(1)->GetTop()->command(&evt);
        }
    }
    if (FormularTypeBase* content = getPrintInfo()->getFInhalt(false)) {
        if (content->getFlags() & 0x80000000ul)
            content->setFlag(0x40);
    }
    return result;
}

int ViewController::printDialog(int commandId)
{
    m_printDialogCommand = commandId != 0 ? commandId : int(CommandId::StartFilingBatch);
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        deleteViewer(FormViewer);
        KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
        if (accounts)
            accounts->SetFormular(-1);
        if (FormularTypeBase* content = getFInhalt(false)) {
            content->clearFlag(kVariantFlags);
            switch (commandId) {
            case CommandId::PrintProfitDetermination:
                content->setFlag(VariantProfitDetermination);
                break;
            case CommandId::PrintProfitAnnexes:
                content->setFlag(VariantAnnexes);
                break;
            case CommandId::PrintAccountSheets:
                content->setFlag(VariantAccountSheets);
                break;
            case CommandId::PrintProfitForm:
                content->setFlag(VariantProfitForm);
                break;
            case CommandId::PrintHouseholdCheck:
                content->setFlag(VariantHouseholdCheck);
                getPrintInfo()->setFormularSatz(EPA_::HouseholdMiniJobForms);
                break;
            default:
                break;
            }
            if (accounts)
                accounts->SetFormular(int(content->getFlags() & (kVariantFlags | VariantAnnexes)));
        }
        if (commandId == CommandId::PrintProfitForm) {
            FormularTypeBase* content = getPrintInfo()->getFInhalt(true);
            if (content && !content->check(2161, 9, 1)) {
                kvoMessageWarnung(m_window,
                                  QStringLiteral("Bitte erfassen Sie in dem nachfolgenden Dialog zuerst Ihre Daten der "
                                                 "Einnahmen-Überschuss-Rechnung entweder manuell oder übernehmen Sie "
                                                 "die Daten aus den Einnahmen/Ausgaben."),
                                  false, QStringLiteral("Achtung"));
                openDialog(QStringLiteral("KONT_EUER[M]\\EUR0001"));
                return 0;
            }
        }
    }
    if (KVO::Project::isModiActive(PROGRAM_MODE::FAHRTENBUCH)) {
        deleteViewer(FormViewer);
        if (FormularTypeBase* content = getPrintInfo()->getFInhalt(true))
            content->clearFlag(0x4000000);
    }
    if (KVO::Project::isModiActive(PROGRAM_MODE::MINIJOB))
        getPrintInfo()->setFormularSatz(EPA_::HouseholdMiniJobForms);
    return ViewControllerBase::printDialog(-1);
}

void ViewController::dropFInhalt()
{
    clearFInhalt();
}

int ViewController::addFormDirect(declSlist<Identifikator>* ids, vnFviewTreeNode* node)
{
    const int result = selectFormularViewer(ids, node, DirectFormEntryViewer);
    m_returnViewId = m_lastViewId;
    // The hint is shown once.
    vnOption* option = vnOptionsGlobal::getOption(kFormEntryHint);
    const vnOptionUI* hint = vnOptionsGlobal::getOptionUI(kFormEntryHint);
    if (option && hint && !option->dontAskAgain()) {
        const vnOptionBoxGlobal box(m_window, option, hint->getQuestion(), true, vnOptionBoxBase::Ok);
        option->setData(DatenTyp(true));
        option->write();
    }
    return result;
}
