#include "mainapp/firstchancecommands.h"

#include "base/log/vnlog.h"
#include "core/case/casehandover.h"
#include "core/case/fallinfo.h"
#include "core/case/projektindex.h"
#include "core/commands/wmcommand.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/links/runfile.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/menu/vnaction.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnnavinode.h"
#include "gui/navigation/vnnavithemeview.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/dialogs/vnfalleigenschaften.h"
#include "gui/ribbon/vnbannerbar.h"
#include "gui/ribbon/vnribbonview.h"
#include "gui/ribbon/vntoolbar.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/inet/vninet.h"
#include "mainapp/fenu.h"
#include "mainapp/fenuiov1.h"
#include "mainapp/filter/themefilterentry.h"
#include "mainapp/opendialog/opendialogrules.h"
#include "mandverw/mvmsg.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QUrl>

namespace {

const char* const source = "mainapp/fenucmd2";
const int startPageRefreshLine = 1336;
const int interviewWhileFormAppLine = 104;
// Update flags: the check itself, the question step, the download step, the
// check's own run.
const int updateBase = 1;
const int updateQuestion = 0x800;
const int updateDownload = 0x400;
const int updateCheckRun = 0x8000;
// The test flag of the large test layout.
const quint32 largeTestLayoutFlag = 0x20000000;
// The navigation's two modes.
const int naviModeTree = 64;
const int naviModeThemes = 4;
// Case-properties kinds: plain, client management, help association.
const int propertiesPlain = 0;
const int propertiesClientManagement = 1;
const int propertiesConnector = 2;

} // namespace

// "Datenübernahme aus dem Vorjahr …": the takeover starts from last year's
// file, chosen first, as each mode's takeover start asks for it. Run on the
// open case itself it would take this year's case over as if it were last
// year's and mark its fields.
int FirstChanceCommands::dataTakeover(vnCommandEvt* evt)
{
    GetGlobal()->setDatenuebernahmeModus(2);
    return newCaseWithTakeover(evt);
}

// A new case with a data takeover (NewCaseWithTakeover, NewCaseOrTakeover,
// TakeoverFromSelection), by mode and by the link to the help association
// or the client management.
int FirstChanceCommands::newCaseWithTakeover(vnCommandEvt* evt)
{
    using namespace CommandId;
    const unsigned short id = evt->id();
    setPrivateOption(OptionKey::KeinFallAngelegt, DatenTyp(0));
    const ProjektIndex active = ProjektIndex::activeIndex();
    const PROGRAM_MODE mode = KVO::Project::getCurrentModi();
    const bool selectionModes = KVO::Project::isModiActive(PROGRAM_MODE::EST)
                                || KVO::Project::isModiActive(PROGRAM_MODE::FREIBETRAG)
                                || KVO::Project::isModiActive(PROGRAM_MODE::EST_VORSCHAU);
    int kind = 0;
    int value = 0;
    if (m_window.isPLHConnectedOrMVMode() && (id == NewCaseOrTakeover || id == TakeoverFromSelection)) {
        QString file;
        vnPlhImport* connector = vnPlhImport::instance();
        if (connector->isConnected()) {
            file = takeoverPeerFile(connector->getFilename(true, false, 0));
            if (GetGlobal()->isNUVVersion() && file.isEmpty())
                file = takeoverPeerFile(connector->getFilename(true, false, 1));
        } else {
            file = takeoverPeerFile(vn_mvGetOpenFilePath());
        }
        if (selectionModes)
            m_window.runDueAuswahlDialog(mode, file, kind, active, value, false);
        else
            m_window.startDueFromFile(evt);
        return 1;
    }
    if (KVO::Project::isModiActive(PROGRAM_MODE::GEWST | PROGRAM_MODE::UST)) {
        m_window.fOpen_Import_DUE_Eigene(evt);
        return 1;
    }
    // The profit determination's assistant builds a new case: the takeover
    // start asks about the open one first.
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
        m_window.startDueAuswahl(PROGRAM_MODE::EUE, QString());
        return 1;
    }
    if (KVO::Project::isModiActive(PROGRAM_MODE::UST_VA))
        return m_window.fOpen_Import_DUE_VA(evt);
    if (KVO::Project::isModiActive(PROGRAM_MODE::FAHRTENBUCH))
        return m_window.launchFabuDueassi(&m_window, 0, QString());
    if (KVO::Project::isModiActive(PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG | PROGRAM_MODE::MINIJOB))
        return m_window.fOpen_Import_DUE_ZM(evt);
    if (!vnPlhImport::instance()->isConnected() && selectionModes) {
        const bool noPresetFile = CaseHandOver::file().isEmpty();
        const bool selection = id == NewCaseOrTakeover
                               || (vnOptionsGlobal::isProg(QStringLiteral("NV*")) && id == TakeoverFromSelection
                                   && !KVO::Project::isModiActive(PROGRAM_MODE::FREIBETRAG));
        if (noPresetFile && selection) {
            m_window.runDueAuswahlDialog(mode, QString(), kind, active, value, false);
            return 1;
        }
    }
    m_window.startDueFromFile(evt);
    return 1;
}

int FirstChanceCommands::caseProperties(vnCommandEvt* evt)
{
    int kind = propertiesPlain;
    if (vnOptionsGlobal::isProg(QStringLiteral("*_MV*")) || m_window.isMVMode())
        kind = propertiesClientManagement;
    else if (vnPlhImport::instance()->isConnected())
        kind = propertiesConnector;
    const ProjektIndex active = ProjektIndex::activeIndex();
    vn_SaveFallInfo(QString(), 1, nullptr, active);
    const int page = evt->id() == CommandId::CasePropertiesSummary ? -3 : 0;
    vn_showFallEigenschaften(vnOptionsGlobal::getOptionsDict(OptionSection::FileProperties), true, kind, page,
                             &m_window, false);
    if (vnMainWidgetFactory* factory = m_window.mainWidgetFactory())
        factory->reloadHelpPage();
    return 1;
}

int FirstChanceCommands::separateOrMergeSpouses(vnCommandEvt* evt)
{
    m_window.toggleFormViewer();
    return m_window.TrennenZusammenfuehrenCommand(evt);
}

int FirstChanceCommands::toggleGuide(vnCommandEvt* evt)
{
    bool go = true;
    if (!vnOptionsGlobal::getBoolOption(OptionKey::Lotse) && isThemeFilterStepNeeded(ProjektIndex::activeIndex())) {
        if (m_window.filterDlgPurForCurrentMode(go, false))
            emit m_window.filterChanged();
    }
    if (go) {
        m_window.toggleLotse(evt->parameter() != 0);
        return 1;
    }
    if (vnToolBar* toolbar = vn_getToolBar(1)) {
        if (auto* interview = toolbar->findChild<vnAction*>(QStringLiteral("interview"))) {
            interview->setCheckable(true);
            interview->setChecked(false);
        }
    } else if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)) {
        if (vnRibbonView* ribbon = vnRibbonView::getInstance())
            ribbon->updateView();
    }
    return 1;
}

int FirstChanceCommands::updateFlags(unsigned short id, unsigned parameter)
{
    using namespace CommandId;
    int flags = updateBase;
    const int low = int(parameter & 0xFFu);
    if (id == UpdateCheckWithParameter && low != 0)
        flags = (low & ~1) | 1;
    if (id == UpdateCheckWithParameter || id == UpdateCheckQuestion)
        flags |= updateQuestion;
    else
        flags |= updateDownload;
    return flags;
}

// The update check: the question step reads the installed update
// information (vnUpdateProcess); updating is the system's package
// manager's, which every update command says.
int FirstChanceCommands::updateCheck(vnCommandEvt* evt)
{
    Verwaltung* stack = GetFensterStack(1);
    // The input dialogs close first (a print dialog stays); the command
    // goes on.
    if (zWinDialog* top = stack->GetTop()) {
        if (!top->inherits("PrtBase"))
            stack->KillAll(evt);
    }
    if (vn_isAnyTest())
        return 1;
    const int flags = updateFlags(evt->id(), evt->parameter());
    {
        const KvoServices::WaitCursor wait;
        m_window.setProperty("UpdateCheckDoAfterShowMW", true);
        if (flags & updateQuestion)
            vnInet::checkUpdateProcess(flags | updateCheckRun);
        m_window.setProperty("UpdateCheckDoAfterShowMW", false);
    }
    if (m_window.UpdateMyself(flags, false) != 0)
        PostQtWmCommand(m_window, CommandId::PrintDialogState, 0);
    else if (!KVO::Project::isModiActive(PROGRAM_MODE::MODUS_AUS_DATEI) && !vn_isBackStageActive())
        PostQtWmCommand(m_window, CommandId::DefaultView, 0);
    return 1;
}

int FirstChanceCommands::updateMyself(int flags)
{
    // The check said it already.
    if (flags & updateQuestion)
        return 0;
    kvoMessageHinweis(&m_window,
                      QStringLiteral("Das Programm wird über die Paketverwaltung Ihres Systems aktualisiert."), false,
                      QStringLiteral("Hinweis"));
    return 0;
}

bool FirstChanceCommands::runFile(const QString& address)
{
    return ::runFile(address, 0, QString());
}

int FirstChanceCommands::workshopElsterCertificate(vnCommandEvt*)
{
    // The page is one of the help's or a web page: the link handler opens both.
    const QString address = vn_translate(QStringLiteral("WORKSHOP_ELSTERZERTIFIKAT"));
    if (vnLinkDispatcher::dispatch(address, LinkOrigin::Program))
        return 1;
    const QString reason = QUrl(address).scheme() == QLatin1String("help")
                               ? QStringLiteral("Die Hilfe des Programms steht gerade nicht zur Verfügung.")
                               : QStringLiteral("Das Programm öffnet nur Seiten seiner Hilfe und Internetadressen.");
    kvoMessageError(&m_window,
                    KvoServices::MessageText(QStringLiteral("<p>Die Seite zum ELSTER-Zertifikat konnte nicht geöffnet "
                                                            "werden. ")
                                             + reason + QStringLiteral("</p><p>Die Adresse zum Kopieren:</p><p>%1</p>"))
                        .arg(address),
                    false, QStringLiteral("Fehler"));
    return 1;
}

int FirstChanceCommands::testLayoutLarge(vnCommandEvt*)
{
    if (QWidget* mainWidget = vnCommonApplication::appMainWidget(false))
        mainWidget->resize(1024, 742);
    const quint32 flags = vn_getTestFlags() | largeTestLayoutFlag;
    vn_setTestFlags(flags);
    FenuIni().writeInt(QStringLiteral("TestFlags"), int(flags));
    m_window.selectDefaultViewer(false);
    if (vnBannerBar* banner = vn_getBannerBar(1))
        banner->updatePos();
    return 1;
}

int FirstChanceCommands::selectDefaultViewer(vnCommandEvt*)
{
    m_window.selectDefaultViewer(false);
    vn_statusHint(&m_window, QStringLiteral("Die Standardansicht ist geöffnet."));
    return 1;
}

int FirstChanceCommands::toggleNaviMode(vnCommandEvt*)
{
    const auto viewKind = [this] {
        const vnNaviView* view = m_window.getMainNaviView();
        return view ? QByteArray(view->metaObject()->className()) : QByteArray();
    };
    const QByteArray before = viewKind();
    // The option store keeps no default apart from the value.
    if (const vnOption* option = vnOptionsGlobal::getOption(OptionKey::NaviMode)) {
        const int mode = option->data().toInt() == naviModeTree ? naviModeThemes : naviModeTree;
        vnOptionsGlobal::updateOptionData(DatenTyp(mode), OptionKey::NaviMode);
    }
    m_window.resetDefaultViewer(true);
    // Some program parts have one navigation only.
    if (viewKind() == before)
        vn_statusHint(&m_window, QStringLiteral("In diesem Programmteil gibt es nur diesen Navigationsmodus."));
    return 1;
}

// The open dialog's own kind: cases, sample cases and takeovers, as its
// menu entry says.
int FirstChanceCommands::openDialog(vnCommandEvt*)
{
    m_window.showOpenDialog(KVO::Project::getCurrentModi(), OpenDialogRules::OpenKind, false);
    return 1;
}

void FirstChanceCommands::startFromBackstageAfterLoad(int& kind)
{
    m_window.slotUpdateSaveButton();
    setPrivateOption(OptionKey::KeinFallAngelegt, DatenTyp(0));
    m_window.updateGui(22);
    m_window.updateGui(150);
    if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)) {
        m_window.refreshToolbarAndStartPage(1, "closeBackStage", source, startPageRefreshLine);
    } else if (vnOptionsGlobal::isComponent(ComponentSwitch::Backstage) && vn_isBackStageActive()) {
        if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory()) {
            factory->closeBackStage();
            if (QWidget* mainWidget = vnCommonApplication::commonMainWidget())
                mainWidget->setProperty("musterfallFromBackstage", false);
        }
    }
    if (kind == 1)
        m_window.setProperty("mustervast", true);
    else if (kind == 2)
        m_window.setProperty("musterbescheid", true);
    m_window.resetDefaultViewer(false);
    m_window.rebuildNaviView();
}

void FirstChanceCommands::startInterview()
{
    if (vn_isTest(QStringLiteral("GUITEST")) || vn_isSubTest(QStringLiteral("GUI")))
        return;
    const bool guide = vnOptionsGlobal::getBoolOption(OptionKey::Lotse);
    vnMainWidgetFactory* factory = m_window.mainWidgetFactory();
    if (factory && factory->getFormularApp()) {
        kvo_logAssert(source, interviewWhileFormAppLine,
                      QStringLiteral("Kein Interview möglich, wenn fApp noch aktiv ist!"));
        return;
    }
    vnNaviView* view = m_window.getMainNaviView();
    const QString selected = view ? view->selectedDlgPath() : QString();
    if (vnToolBar* toolbar = vn_getToolBar(1)) {
        for (vnAction* action : toolbar->findChildren<vnAction*>()) {
            if (action->commandId() == CommandId::ToggleGuide) {
                action->setCheckable(true);
                action->setChecked(guide);
            }
        }
    }
    if (qobject_cast<vnNaviThemeView*>(view))
        m_window.rebuildNaviView();
    else
        m_window.updateNaviTree();
    if (GetFensterStack(1)->GetTop())
        return;
    if (guide) {
        m_window.openDialog(QStringLiteral("AA[M]\\AA0001"));
        return;
    }
    if (GetGlobal()->isNUVVersion() && selected == QLatin1String("PILOT[M]")) {
        m_window.openDialog(QStringLiteral("STEUER[M]"));
        return;
    }
    vnNaviTreeBase_* tree = vn_getNaviTree();
    const vnNaviNode* node = tree && !selected.isEmpty() ? tree->getNode(selected) : nullptr;
    if (node) {
        const vnNaviNode* top = node;
        while (top->getParent() && top->getLevel() > 0)
            top = top->getParent();
        if (top->getLevel() == 0 && !top->isVisible())
            m_window.openDialog(top->getDlgPath());
        return;
    }
    const vnNaviNode* about = tree ? tree->getNode(QStringLiteral("UEBER[M]")) : nullptr;
    m_window.openDialog(about && about->isVisible() ? QStringLiteral("UEBER[M]") : QStringLiteral("AA[M]"));
}
