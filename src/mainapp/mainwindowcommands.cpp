#include "mainapp/mainwindowcommands.h"
#include "mainapp/caseexitgate.h"

#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "core/case/fallinfo.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/commands/wmcommand.h"
#include "core/data/datentyp.h"
#include "core/global/fileversioninfo.h"
#include "core/global/globalinst.h"
#include "core/global/mandantglobal.h"
#include "core/ini/settingswriter.h"
#include "gui/widgets/backgroundread.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/project/project.h"
#include "mainapp/vers.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/guide/vnhelppage.h"
#include "gui/help/fenuhelp.h"
#include "gui/help/helppages.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/message/vnmessagebox.h"
#include "gui/style/vnicons.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "imports/plh/vnplhimport.h"
#include "imports/tree/vnimporttreedialog.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/inet/vninet.h"
#include "kvoservices/message/message.h"
#include "kvoservices/notavailable/notavailable.h"
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"
#include "mainapp/fenubackstage.h"
#include "mainapp/fenucmdmutex.h"
#include "mainapp/fenuinit.h"
#include "mainapp/fenuiosave.h"
#include "mandverw/mvmsg.h"
#include "plausi/kvoplausilisten.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

const char* const source = "mainapp/fenucmd";
// Lines of the start-page refresh's assertion, by the way the command took.
const int clientManagementRefreshLine = 1728;
const int windowRefreshLine = 1756;
const int handBackRefreshLine = 1825;
const int newCaseRefreshLine = 1560;
// The kind of case information stored for a new case.
const int caseStartInfo = 5;

// How long "Weitere Programme" waits for the option file's write: longer
// than a save waits for the settings folder's lock.
constexpr std::chrono::seconds kOptionFileWait{3};
// The dialog path of the booking-entry dialog.
const QLatin1String bookingDialog("BUCH010");
// The help file of the version pages: its base and the program's year.
const QLatin1String versionHelpFile("fhelpvers18.xml");

void killAllDialogs(vnEvent* evt)
{
    Verwaltung* stack = GetFensterStack(1);
    if (stack->GetTop())
        stack->KillAll(evt);
}

// Closes the open input dialogs for a command that leaves them behind; true
// when none stays open, so that the command goes on at once instead of
// waiting to be given again.
bool dialogsGaveWay(vnEvent* evt)
{
    killAllDialogs(evt);
    return !GetFensterStack(1)->GetTop();
}

struct SwitchRow
{
    unsigned short id;
    PROGRAM_MODE mode;
};

const SwitchRow switchRows[] = {
    {CommandId::SwitchToCoPaymentExemption, PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG},
    {CommandId::SwitchToMiniJobs, PROGRAM_MODE::MINIJOB},
    {CommandId::SwitchToIncomeTax, PROGRAM_MODE::EST},
    {CommandId::SwitchToReductionApplication, PROGRAM_MODE::FREIBETRAG},
    {CommandId::SwitchToDetermination, PROGRAM_MODE::GEF_ONLY},
    {CommandId::SwitchToUnnamed800, PROGRAM_MODE::UNNAMED_800},
    {CommandId::SwitchToTaxPlanning, PROGRAM_MODE::STEUERPLANUNG},
    {CommandId::SwitchToVat, PROGRAM_MODE::UST},
    {CommandId::SwitchToTradeTax, PROGRAM_MODE::GEWST},
    {CommandId::SwitchToProfitDetermination, PROGRAM_MODE::EUE},
    {CommandId::SwitchToUnnamed1000, PROGRAM_MODE::UNNAMED_1000},
    {CommandId::SwitchToClientList, PROGRAM_MODE::MANDANTEN},
    {CommandId::SwitchToIncomeTaxPreview, PROGRAM_MODE::EST_VORSCHAU},
    {CommandId::SwitchToGrossNet, PROGRAM_MODE::BRUTTO_NETTO},
    {CommandId::SwitchToVatAdvanceReturns, PROGRAM_MODE::UST_VA},
    {CommandId::SwitchToLogbook, PROGRAM_MODE::FAHRTENBUCH},
    // The first id of the range enters a mode the catalogue of modes does not name.
    {CommandId::SwitchRangeFirst, PROGRAM_MODE(0x40000)},
};

// The name of the mode a switch enters: its title, or for a mode without one
// in this edition the name of the command that asks for it.
QString switchedModeName(PROGRAM_MODE mode, unsigned short id)
{
    const QString title = vn_modi2ModiTitle_pur(mode);
    if (!title.isEmpty())
        return title;
    const vnCommandDef* command = vnCommandDefinition::instance().commandOfId(id);
    return command ? QString(command->text).remove(QLatin1Char('&')) : QString();
}

// The sibling programs are files next to this program, without the other
// system's ending.
const QLatin1String quenz("Quenz2018");
const QLatin1String lindmar("Lindmar2018");

struct SiblingRow
{
    unsigned short id;
    QLatin1String file;
    PROGRAM_MODE mode;
};

const SiblingRow siblingRows[] = {
    {CommandId::SiblingIncomeTax, quenz, PROGRAM_MODE::EST},
    {CommandId::SiblingProfitDetermination, quenz, PROGRAM_MODE::EUE},
    {CommandId::SiblingDetermination, quenz, PROGRAM_MODE::GEF_ONLY},
    {CommandId::SiblingReductionApplication, lindmar, PROGRAM_MODE::FREIBETRAG},
    {CommandId::SiblingTaxPlanning, quenz, PROGRAM_MODE::STEUERPLANUNG},
    {CommandId::SiblingIncomeTaxPreview, quenz, PROGRAM_MODE::EST_VORSCHAU},
    {CommandId::SiblingLogbook, quenz, PROGRAM_MODE::FAHRTENBUCH},
    {CommandId::SiblingGrossNet, quenz, PROGRAM_MODE::BRUTTO_NETTO},
    {CommandId::SiblingTradeTax, quenz, PROGRAM_MODE::GEWST},
    {CommandId::SiblingVat, quenz, PROGRAM_MODE::UST},
    {CommandId::SiblingVatAdvanceReturns, quenz, PROGRAM_MODE::UST_VA},
};

} // namespace

int MainWindowCommands::base(vnCommandEvt* evt)
{
    return m_window.vnSteuerMainWindow::command(evt);
}

// Appends the standard booking templates or deletes all of them.
int MainWindowCommands::bookingTemplates(vnCommandEvt* evt)
{
    const bool append = evt->id() == CommandId::AppendBookingTemplates;
    const zWinDialog* top = GetFensterStack(1)->GetTop();
    if (top && top->getDlgPath().contains(bookingDialog)) {
        kvoMessageError(&m_window,
                        append ? QStringLiteral("Bitte schließen Sie erst alle Buchungsfenster, bevor Sie die "
                                                "Standardbuchungsvorlagen an die Liste der Buchungsvorlagen anfügen.")
                               : QStringLiteral("Bitte schließen Sie erst alle Buchungsfenster, bevor Sie die "
                                                "Buchungsvorlagen löschen."),
                        false, QStringLiteral("Fehler"));
        return 1;
    }
    const kvoMessageQuestion question(
        &m_window,
        append ? QStringLiteral("Sollen die Standardbuchungsvorlagen erneut an die Liste der Buchungsvorlagen angefügt "
                                "werden?\nDadurch werden keine Vorlagen gelöscht, es kann aber hinterher Vorlagen "
                                "doppelt geben. Deshalb sollten Sie nach dem Einfügen die Buchungsvorlagen überprüfen.")
               : QStringLiteral("Sollen wirklich alle Buchungsvorlagen (inklusive der von Ihnen selbst angelegten "
                                "Vorlagen) gelöscht werden?\n"),
        false, QStringLiteral("Frage"));
    if (!question.isYes())
        return 1;
    KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
    const int errorStyle = 8192;
    if (append) {
        int added = 0;
        {
            const KvoServices::WaitCursor wait;
            added = accounts ? accounts->refillBuchungsvorlagen() : 0;
        }
        if (added < 0)
            Hinweis(&m_window, KvoServices::MessageText(QStringLiteral("Für den Kontenplan %1 sind keine Buchungsvorlagen hinterlegt."))
                                   .arg(accounts->getKontenplanName()));
        else if (added == 0)
            vnError(&m_window, QStringLiteral("Es konnten keine Vorlagen angefügt werden."), false, QStringLiteral("Fehler"), errorStyle);
        else
            Hinweis(&m_window, QStringLiteral("Es wurden %1 Vorlagen in die Liste der Buchungsvorlagen eingefügt.\n Bitte prüfen "
                                              "Sie jetzt die Liste.")
                                   .arg(added));
        return 1;
    }
    if (accounts && accounts->deleteBuchungsvorlagen() != 0)
        Hinweis(&m_window, QStringLiteral("Die Buchungsvorlagen wurden gelöscht."));
    else
        vnError(&m_window, QStringLiteral("Es konnten keine Buchungsvorlagen gelöscht werden."), false, QStringLiteral("Fehler"),
                errorStyle);
    return 1;
}

// The cash book of the accounts module, when the case has one.
int MainWindowCommands::cashBook(vnCommandEvt* evt)
{
    KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
    if (!accounts)
        return 1;
    switch (evt->id()) {
    case CommandId::ExportCashBooks: accounts->exportKasse(); break;
    case CommandId::ImportCashBook: accounts->importKasse(); break;
    case CommandId::ExportCashBookings: accounts->exportKassenbuchungen(); break;
    case CommandId::ImportCashBookings: accounts->importKassenbuchungen(); break;
    case CommandId::CashBookClosing: accounts->kassenabschluss(); break;
    case CommandId::ReleaseCashBook: accounts->kasseFreigeben(); break;
    default: break;
    }
    return 1;
}

// The balances carried forward of the cash and bank accounts, or of all.
int MainWindowCommands::carryForwardBalances(vnCommandEvt* evt)
{
    if (KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false))
        accounts->saldoVortraegeNachtragen(evt->id() == CommandId::CarryForwardBalancesOfAllAccounts ? 1 : 0);
    return 1;
}

int MainWindowCommands::newEmptyCase(vnCommandEvt* evt)
{
    // "ohne Rückfrage" and "verwerfen" discard by their names: unsaved
    // changes are confirmed rather than offered for saving.
    const CaseExitGate::Kind kind = evt->id() == CommandId::NewEmptyCaseChecked ? CaseExitGate::Kind::AskToSave
                                                                              : CaseExitGate::Kind::ConfirmDiscard;
    const std::optional<CasePassage> passage = m_window.passCaseGate(kind, KvoServices::MessageText());
    if (!passage)
        return base(evt);
    QApplication::beep();
    m_window.restartModeSelection(*passage, false, false);
    return 1;
}

// Back to the client-management program (BackToClientManagement) or to the
// help association's platform (BackToPlatform).
int MainWindowCommands::backToClientManagement(vnCommandEvt* evt)
{
    const QString title = QStringLiteral("Neuer Mandant?");
    if (m_window.checkPlanspielModus(false))
        return 1;
    const std::optional<CasePassage> passage = m_window.passCaseGate();
    if (!passage)
        return base(evt);
    if (!passage->answered() && !m_window.isPLHConnectedOrMVMode()) {
        const vnError question(&m_window, QStringLiteral("Wollen Sie einen neuen Mandanten auswählen?"), false, title, 4);
        if (!question.isYes())
            return base(evt);
    }
    if (!dialogsGaveWay(evt))
        return 1;
    const ulong mode = KVO::Project::isModiActive(PROGRAM_MODE::FREIBETRAG) ? 2 : 1;
    if (m_window.isMVMode()) {
        vn_logInfo(QStringLiteral("vn_getCommonApplication()->saveSettings();"));
        if (vnCommonApplication* app = vn_getCommonApplication())
            app->saveSettings(false);
        m_window.handelModiSelection(*passage, 0, mode, 0, 2);
        m_window.showMinimized();
        GetMandantGlobal(-1);
        vn_neuesProjekt(ProjektIndex::activeIndex());
        m_window.setFlag(HiddenForClientManagement);
        vn_mvSetStatusBits(1);
        vn_mvSignalWaitEvent();
        m_window.refreshStartPage(0, "showBackStage", source, clientManagementRefreshLine);
        if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
            mainWidget->hide();
        return 1;
    }
    vn_neuesProjekt(ProjektIndex::activeIndex());
    if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)) {
        if (privateOption(OptionKey::UseStartcenter).toInt() == 0 && !m_window.isPLHConnectedOrMVMode())
            setPrivateOption(OptionKey::KeinFallAngelegt, DatenTyp(1));
        m_window.refreshStartPage(0, "showBackStage", source, windowRefreshLine);
    }
    vnPlhImport* connector = vnPlhImport::instance();
    if (connector->isConnected()) {
        try {
            connector->steuerdatenGeschlossen(QString(), 0);
            connector->Lock();
            m_window.close();
        } catch (const vnErrorException& error) {
            KvoServices::Message::message(&m_window, QStringLiteral("Fehler"),
                                          KvoServices::MessageText(QStringLiteral(
                                              "Der Datenaustausch mit PLH konnte nicht durchgeführt werden\n"
                                              "aufgrund folgenden Fehlers:\n%1"))
                                              .arg(error.text()));
        }
    }
    return 1;
}

// The client-management program hands the window back; the parameter is its
// client-management code.
int MainWindowCommands::handBackFromClientManagement(vnCommandEvt* evt)
{
    const quint32 code = evt->parameter();
    // The window comes back to a new case of the selection: the case left
    // for the client management was let go, and one opened since asks.
    const std::optional<CasePassage> passage = m_window.passCaseGate();
    if (!passage)
        return 1;
    if (code == 0) {
        GetMandantGlobal(-1);
        vn_neuesProjekt(ProjektIndex::activeIndex());
        vn_mvOnMessage(100, 0);
        if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
            mainWidget->show();
    }
    m_window.clearFlag(HiddenForClientManagement);
    if (HortelParameter* parameters = HortelParameter::getInstanz())
        parameters->setMVMode(int(code));
    m_window.handelModiSelection(*passage, 0, 1, 0, 2);
    const bool ribbon = vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon);
    if (ribbon && code == 1) {
        m_window.updateGui(22);
        m_window.resetDefaultViewer(false);
        m_window.refreshToolbarAndStartPage(1, "closeBackStage", source, handBackRefreshLine);
        return 1;
    }
    if (ribbon || code == 0) {
        setPrivateOption(OptionKey::KeinFallAngelegt, DatenTyp(1));
        setPrivateOption(OptionKey::UeberspringeFrageNachNeuemProjekt, DatenTyp(1));
        PostQtWmCommand(m_window, CommandId::CloseCase);
    }
    return 1;
}

void MainWindowCommands::guideOffWhenOn()
{
    if (!vnOptionsGlobal::getBoolOption(OptionKey::Lotse))
        return;
    m_window.toggleLotse(false);
    m_window.toggleLotse(false);
}

void MainWindowCommands::closeCloudCase()
{
    m_window.closeCloudFile();
    if (vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance()) {
        if (cloud->isLoggedIn())
            cloud->logout();
    }
}

bool MainWindowCommands::quitBoxShows() const
{
    return GetGlobal()->isNUVVersion() && !m_window.isPLHConnectedOrMVMode() && !vn_isBackStageActive();
}

MainWindowCommands::QuitBoxAnswer MainWindowCommands::askQuitBox()
{
    enum class Choices { BackToStart = 0, EndProgram = 1 };
    const bool startPageEdition
        = vnOptionsGlobal::isProg(QStringLiteral("NV_LOS*")) || vnOptionsGlobal::isProg(QStringLiteral("NV_FABU*"));
    const int iconSize = 24;
    const std::optional<Choices> answer = KvoServices::runSelectionMessage<Choices>(
        &m_window, QStringLiteral("Beenden"), QStringLiteral("<p>Was möchten Sie tun?</b>"), QString(),
        {{Choices::BackToStart, kvo_getPixmap(QStringLiteral("ICON_PROGRAMMAUSWAHL"), iconSize, 0),
          startPageEdition ? QStringLiteral("Zurück zur Startseite") : QStringLiteral("Zurück zur Programmauswahl"),
          QString()},
         {Choices::EndProgram, kvo_getPixmap(QStringLiteral("ICON_SCHLIESSEN"), iconSize, 0),
          QStringLiteral("Programm beenden"), QString()}},
        KVO::DialogButton::Cancel, QString());
    if (!answer)
        return QuitBoxAnswer::None;
    return *answer == Choices::EndProgram ? QuitBoxAnswer::EndProgram : QuitBoxAnswer::BackToStart;
}

// Program switch (the switch ids) and the end of the program (Quit).
int MainWindowCommands::switchModeOrQuit(vnCommandEvt* evt)
{
    // A switch that cannot happen says why before anything of the open case
    // is touched.
    if (evt->id() != CommandId::Quit && evt->parameter() == 0) {
        const PROGRAM_MODE mode = modeOfSwitchCommand(evt->id());
        if (mode == KVO::Project::getCurrentModi() && !m_window.isMVMode()) {
            vn_statusHint(&m_window, QStringLiteral("Dieser Programmteil ist schon geöffnet."));
            return 1;
        }
        if (!KVO::Project::isModiAvailible(mode)) {
            kvoMessageHinweis(&m_window,
                              KvoServices::MessageText(QStringLiteral("Der Programmteil „%1“ gehört nicht zu dieser "
                                                                      "Ausgabe des Programms."))
                                  .arg(switchedModeName(mode, evt->id())),
                              false, QStringLiteral("Programmteil wechseln"));
            return 1;
        }
    }
    if (m_window.d->importTreeDialog) {
        m_window.d->importTreeDialog->close(false);
        m_window.d->importTreeDialog = nullptr;
    }
    m_window.checkPlanspielModus(true);
    if (m_window.isPlanspielModus())
        return 1;
    const bool quit = evt->id() == CommandId::Quit;
    // The save question is asked while the forms are still open with what
    // the user entered; its answer holds for every step of this command,
    // the window's close included.
    std::optional<CasePassage> passage;
    if (!m_window.isFlag(EndChosen)) {
        passage = m_window.passCaseGate();
        if (!passage) {
            guideOffWhenOn();
            return 1;
        }
    }
    const HeldPassage::Hold hold = m_window.holdCasePassage(passage);
    if (!dialogsGaveWay(evt))
        return 1;
    const bool hadFile = !m_window.getFName(0).isEmpty();
    if (quit && !m_window.isFlag(EndChosen)) {
        // The box comes before the case is closed: a box closed without an
        // answer leaves the open case as it was.
        const bool withBox = quitBoxShows();
        const QuitBoxAnswer answer = withBox ? askQuitBox() : QuitBoxAnswer::EndProgram;
        if (answer == QuitBoxAnswer::None) {
            guideOffWhenOn();
            return 1;
        }
        closeCloudCase();
        if (hadFile)
            vnInet::callActionsOnProjectEnd();
        if (answer == QuitBoxAnswer::BackToStart) {
            // The case's end was announced above.
            m_window.setFName(QString());
            // The user chose to leave the case: the close asks no more.
            setPrivateOption(OptionKey::UeberspringeFrageNachNeuemProjekt, DatenTyp(1));
            m_window.handCasePassageTo(CommandId::CloseCase, *passage);
            PostQtWmCommand(m_window, CommandId::CloseCase);
            return 1;
        }
        if (withBox)
            m_window.setFlag(EndChosen);
        vnInet::callActionsOnEnd();
    } else {
        closeCloudCase();
    }
    if (m_window.m_viewController)
        m_window.m_viewController->deleteViewer(AllPageViewers);
    if (!quit) {
        // After the end was chosen once, the switch passes the gate anew.
        if (const std::optional<CasePassage> switching = passage ? passage : m_window.passCaseGate())
            switchModeByCommand(*switching, evt);
        return 1;
    }
    // The window's close passes the gate with this command's passage, then
    // tears down.
    vn_quitApplication();
    return 1;
}

PROGRAM_MODE MainWindowCommands::modeOfSwitchCommand(unsigned short id)
{
    for (const SwitchRow& row : switchRows) {
        if (row.id == id)
            return row.mode;
    }
    return PROGRAM_MODE::KEIN_MODUS;
}

bool MainWindowCommands::switchModeByCommand(const CasePassage& passage, vnCommandEvt* evt)
{
    const unsigned short id = evt->id();
    if (id < CommandId::SwitchRangeFirst || id > CommandId::SwitchRangeLast)
        return false;
    const PROGRAM_MODE mode = modeOfSwitchCommand(id);
    // Without a case file to load, the switch takes the start page's way of
    // "Neu": a new case of the mode with its own navigation and first page.
    if (evt->parameter() == 0 && mode != KVO::Project::getCurrentModi() && KVO::Project::isModiAvailible(mode)) {
        BackstageCommands(m_window).newCase(mode);
        return KVO::Project::getCurrentModi() == mode;
    }
    const bool switched = m_window.switchModeTo(passage, mode, 0);
    if (switched)
        m_window.updateGui(24);
    if (evt->parameter() != 0)
        PostQtWmCommand(m_window, CommandId::LoadCaseFile, evt->parameter());
    return switched;
}

// Leaves the open case with a question: back to the start (LeaveCase), an
// import of form values (ImportFromOnlineProduct, ImportFromOtherProgram:
// with a case open the user chooses a new case or the open one), a new case
// (NewCase) or close the case (CloseCase).
int MainWindowCommands::leaveCase(vnCommandEvt* evt)
{
    using namespace CommandId;
    const unsigned short id = evt->id();
    const vnFenuCommandMutex guard(&m_window, id);
    if (guard.count() > 1)
        return 1;
    // With the ribbon the program selection is the start page.
    if (id == LeaveCase && vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)) {
        if (m_window.passCaseGate())
            m_window.showBackStage();
        return 1;
    }
    if (m_window.checkPlanspielModus(false)) {
        kvoPlausilistenFlyout::kill();
        return 1;
    }
    // An import never replaces the open case unasked: the user chooses a new
    // case or the open one.
    const bool import = id == ImportFromOnlineProduct || id == ImportFromOtherProgram;
    if (import && !noCaseYet()) {
        switch (askImportTarget(id)) {
        case ImportTarget::Cancelled: return 1;
        case ImportTarget::OpenCase: importIntoOpenCase(id); return 1;
        case ImportTarget::NewCase: break;
        }
    }
    const std::optional<CasePassage> passage = passLeavingQuestions(id, import);
    if (!passage)
        return 1;
    killAllDialogs(evt);
    m_window.setCaseOpen(true);
    vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::TechhelpGlobalplausiNeedupdate);
    if (vnCommonApplication* app = vn_getCommonApplication())
        app->saveSettings(false);
    if (!m_window.getFName(0).isEmpty())
        vnInet::callActionsOnProjectEnd();
    if (id == CloseCase)
        m_window.closeCloudFile();
    if ((id == NewCase || id == CloseCase) && KVO::Project::isModiActive(PROGRAM_MODE::EST | PROGRAM_MODE::EST_KORVENNA))
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::Lotse);
    // The input-check list is the left case's.
    kvoPlausilistenFlyout::kill();
    if (id == LeaveCase)
        m_window.restartModeSelection(*passage, true, false);
    else
        replaceCase(*passage, id, import);
    return 1;
}

// The gate, and without unsaved data the question whether to leave at all.
std::optional<CasePassage> MainWindowCommands::passLeavingQuestions(unsigned short id, bool import)
{
    using namespace CommandId;
    if (noCaseYet())
        setPrivateOption(OptionKey::UeberspringeFrageNachNeuemProjekt, DatenTyp(1));
    const KvoServices::MessageText lead
        = m_window.d->cloudLogoutPending
              ? KvoServices::MessageText(QStringLiteral("Mit der Abmeldung wird die Datei auf diesem Gerät geschlossen."))
              : KvoServices::MessageText();
    const std::optional<CasePassage> passage = m_window.passCaseGate(CaseExitGate::Kind::AskToSave, lead);
    if (!passage) {
        m_window.d->cloudLogoutPending = false;
        return std::nullopt;
    }
    if (passage->answered())
        return passage;
    if (!(id == LeaveCase && GetGlobal()->isNUVVersion()) && !import) {
        const QWidget* mainWidget = vnCommonApplication::commonMainWidget();
        const bool fromStartPage = mainWidget && mainWidget->property("fromBackstage").toString() == QLatin1String("1");
        if (!fromStartPage && privateOption(OptionKey::UeberspringeFrageNachNeuemProjekt).toInt() == 0) {
            const QString title = id == CloseCase ? QStringLiteral("Datei schließen?") : QStringLiteral("Neue Datei anlegen?");
            const vnError question(&m_window, leaveQuestion(id), false, title, 4);
            if (!question.isYes())
                return std::nullopt;
        }
    }
    setPrivateOption(OptionKey::UeberspringeFrageNachNeuemProjekt, DatenTyp(0));
    return passage;
}

// The open case, left, makes way for a new case (NewCase, an import) or for
// none (CloseCase).
void MainWindowCommands::replaceCase(const CasePassage& passage, unsigned short id, bool import)
{
    using namespace CommandId;
    const bool closing = id == CloseCase;
    const bool nuv = GetGlobal()->isNUVVersion();
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
        steuer->ClearSichernNoetig();
    WindowLifeCycle(m_window).restartAutoSaveAndReleaseLock();
    const int useStartCenter = privateOption(OptionKey::UseStartcenter).toInt();
    if (closing && !m_window.isMVMode())
        setPrivateOption(OptionKey::KeinFallAngelegt, DatenTyp(1));
    m_window.handelModiSelection(passage, 3, 0, 0, 0);
    if (nuv && KVO::Project::isModiActive(PROGRAM_MODE::FREIBETRAG) && !vnOptionsGlobal::getBoolOption(OptionKey::Lotse)
        && !closing)
        m_window.updateGui(8);
    if (closing)
        m_window.handelModiSelection(passage, 99, 0, -1, 0);
    if (!KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        vn_SaveFallInfo(QString(), caseStartInfo, nullptr, ProjektIndex::activeIndex());

    QWidget* mainWidget = vnCommonApplication::commonMainWidget();
    if (closing) {
        if (useStartCenter == 0) {
            m_window.updateGui(110);
            if (!m_window.isMVMode())
                m_window.showBackStageQueued();
            if (mainWidget)
                QMetaObject::invokeMethod(mainWidget, "backstageAction", Qt::QueuedConnection,
                                          Q_ARG(QString, QStringLiteral("Backstage.ShowNew")));
        } else {
            GetGlobal()->ClearRebuildGUI();
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            QWidget* help = m_window.findWidgetByName(QStringLiteral("vnHelpBrowser"), Qt::FindChildrenRecursively);
            if (help && help->isVisible())
                help->close();
            if (mainWidget && !m_window.property("projectloadedByAppleEvent").toBool())
                QMetaObject::invokeMethod(mainWidget, "showBackStageQueued");
            emit m_window.dateiClosed();
        }
        return;
    }

    m_window.updateGui(14);
    m_window.showTabOrStartPage(1, "closeBackStage", source, newCaseRefreshLine);
    m_window.resetDefaultViewer(false);
    if (id == NewCase) {
        if (useStartCenter == 0)
            openModeAssistantOnce(mainWidget);
        const QVariant prefilled = m_window.property("newvast");
        if (prefilled.isValid() && prefilled.toBool()) {
            m_window.setProperty("newvast", false);
            PostQtWmCommand(m_window, FetchPrefilledData);
        }
    } else if (import) {
        importIntoOpenCase(id);
    }
}

MainWindowCommands::ImportTarget MainWindowCommands::askImportTarget(unsigned short id)
{
    const KvoServices::MessageText text(QStringLiteral("<p>") + leaveQuestion(id)
                                        + QStringLiteral("</p><p>Mit „Nein“ übernehmen Sie die Daten in die geöffnete "
                                                         "Datei.</p>"));
    const vnError question(&m_window, text, false, QStringLiteral("Neue Datei anlegen?"), 3 | 0x20);
    if (question.isYes())
        return ImportTarget::NewCase;
    return question.isNo() ? ImportTarget::OpenCase : ImportTarget::Cancelled;
}

// The import of the form values runs after the command, in the case that is
// open then.
void MainWindowCommands::importIntoOpenCase(unsigned short id)
{
    const int importId = id == CommandId::ImportFromOnlineProduct ? 51 : 50;
    QMetaObject::invokeMethod(&m_window, "importFromOtherPrograms", Qt::QueuedConnection, Q_ARG(int, importId));
}

QString MainWindowCommands::leaveQuestion(unsigned short id)
{
    using namespace CommandId;
    switch (id) {
    case NewCase:
        return QStringLiteral("Möchten Sie eine neue Datei bearbeiten?");
    case CloseCase:
        return QStringLiteral("Möchten Sie die aktuelle Datei schließen?");
    case ImportFromOnlineProduct:
        return QStringLiteral("Möchten Sie die Daten von Quindor in eine neue Datei importieren?");
    case ImportFromOtherProgram:
        return QStringLiteral("Möchten Sie die Daten aus einem anderen Steuer-Programm in eine neue Datei importieren?");
    default:
        break;
    }
    const bool startPageEdition = vnOptionsGlobal::isProg(QStringLiteral("HQ_FABU"))
                                  || vnOptionsGlobal::isProg(QStringLiteral("DU_ROZEZOZI"))
                                  || vnOptionsGlobal::isProg(QStringLiteral("HQ_RNGEHT"));
    return startPageEdition ? QStringLiteral("Möchten Sie zur Startseite zurückkehren?")
                            : QStringLiteral("Möchten Sie in die Programmauswahl wechseln?");
}

// The profit determination's and the determination return's start
// assistant, once per run of the window.
void MainWindowCommands::openModeAssistantOnce(QWidget* mainWidget)
{
    const bool profit = KVO::Project::isModiActive(PROGRAM_MODE::EUE);
    if (!profit && !KVO::Project::isModiActive(PROGRAM_MODE::GEF_ONLY))
        return;
    const char* const property = profit ? "eurAssiCalled" : "gefAssiCalled";
    const QVariant called = m_window.property(property);
    if (called.isValid() && called.toBool())
        return;
    m_window.setProperty(property, true);
    if (!profit)
        PostQtWmCommand(m_window, CommandId::GuideAndMainFilter);
    else if (mainWidget)
        QMetaObject::invokeMethod(mainWidget, "openDialog", Qt::QueuedConnection,
                                  Q_ARG(QString, QStringLiteral("KONT[M]\\STAMM001[0]")));
}

int MainWindowCommands::themeFilter(vnCommandEvt*)
{
    if (KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL_FREIBETRAG) && m_window.m_viewController) {
        GetFensterStack(1)->KillAll();
        m_window.m_viewController->deleteViewer(CentralViewer);
    }
    bool go = true;
    m_window.filterDlgPurForCurrentMode(go, true);
    emit m_window.filterChanged();
    m_window.updateGui(8);
    m_window.updateNaviTree();
    return 1;
}

int MainWindowCommands::contextHelp(vnCommandEvt*)
{
    if (quint32(KVO::Project::getCurrentModi()) & quint32(PROGRAM_MODE::MODUS_AUS_DATEI)) {
        KVO::FenuHelp::call(QString(), 2, QStringLiteral("start/inhalt_tech.html"));
        return 1;
    }
    if (zWinDialog* dialog = GetFensterStack(1)->GetTop()) {
        PostQtWmCommand(*dialog, CommandId::DialogHelp, 0);
        return 1;
    }
    // The page of a topic on screen has the topic's help.
    const vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    const vnHelpPage* page = factory ? factory->getHelpPage() : nullptr;
    const QString help = page ? KVO::HelpPages::pageOfDialogPath(page->getDlgPath()) : QString();
    if (!help.isEmpty()) {
        KVO::FenuHelp::call(QString(), 2, help);
        return 1;
    }
    // Nothing on screen names a page: the help of the command.
    PostQtWmCommand(m_window, CommandId::SpecialistHelp, 0);
    return 1;
}

int MainWindowCommands::helpVersionPage(vnCommandEvt*)
{
    QString page;
    if (const FileVersionInfo* version = GetGlobal()->exeFileVersionData())
        page = QStringLiteral("vers/%1%2.html")
                   .arg(version->getFileMajorVersion())
                   .arg(version->getFileMinorVersion(), 2, 10, QLatin1Char('0'));
    // Without a page of its own the version's notes are on the overview.
    if (!KVO::FenuHelp::isHelpPage(page))
        page = QStringLiteral("vers/index.html");
    KVO::FenuHelp::call(versionHelpFile, 2, page);
    return 1;
}

int MainWindowCommands::elsterHelpPage(vnCommandEvt* evt)
{
    KVO::FenuHelp::call(GetGlobal()->Getfenu_hlp(), 2, QStringLiteral("tech/elster.html"));
    return base(evt);
}

MainWindowCommands::SiblingProgram MainWindowCommands::siblingProgram(unsigned short id)
{
    for (const SiblingRow& row : siblingRows) {
        if (row.id == id)
            return {row.file, quint32(row.mode)};
    }
    return {QString(), 0};
}

QString MainWindowCommands::siblingProgramPath(const QString& executableDir, const QString& starterFile,
                                               unsigned short id)
{
    QString path = executableDir + QDir::separator();
    const QStringList parts = QFileInfo(starterFile).baseName().split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (parts.size() == 2)
        path += parts.first() + QLatin1Char('_');
    return path + siblingProgram(id).file;
}

// Starts the sibling program without a shell; the command goes on to the
// base class either way.
int MainWindowCommands::startSiblingProgram(vnCommandEvt* evt)
{
    const unsigned short id = evt->id();
    const QString program
        = siblingProgramPath(QCoreApplication::applicationDirPath(), GetGlobal()->starterFilename(), id);
    // Named as its menu entry names it: some modes have no title of their own.
    const vnCommandDef* entry = vnCommandDefinition::instance().commandOfId(id);
    const QString name = entry ? QString(entry->text).remove(QLatin1Char('&')) : QString();
    if (!QFileInfo(program).isExecutable()) {
        kvoMessageError(&m_window,
                        KvoServices::MessageText(QStringLiteral("Das Programm „%1“ ist auf diesem Computer nicht installiert. "
                                                                "Denselben Programmteil öffnen Sie in diesem Programm über "
                                                                "„Datei“ › „Programmteil wechseln“."))
                            .arg(name)
                            .withFileName(program),
                        false, QStringLiteral("Weitere Programme"));
        return base(evt);
    }
    // The sibling reads the same option file as it starts: on the medium
    // first.
    vnOptionsGlobal::store().writePending();
    // Waited for behind the window: on a busy disk the write takes its time.
    const QString optionFile = vnOptionsGlobal::store().path();
    bool written = false;
    runBehindWindow(QStringLiteral("Die Einstellungen werden geschrieben …"),
                    QStringLiteral("Die Einstellungen werden noch geschrieben: bitte warten Sie einen Moment."),
                    [&written, &optionFile] { written = SettingsWriter::waitFor(optionFile, kOptionFileWait); });
    if (!written)
        vn_logWarning(QStringLiteral("Weitere Programme: %1 noch nicht geschrieben, %2 liest die Einstellungen davor")
                          .arg(optionFile, program));
    if (!QProcess::startDetached(program, QStringList()))
        kvoMessageError(&m_window,
                        KvoServices::MessageText(QStringLiteral("Das Programm „%1“ konnte nicht gestartet werden: das "
                                                                "System hat den Start abgelehnt."))
                            .arg(name)
                            .withFileName(program),
                        false, QStringLiteral("Fehler"));
    return base(evt);
}
