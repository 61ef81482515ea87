#include "mainapp/windowservices.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/model/datenbase.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/programvariant.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/ribbon/vnribbonviewbase.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "mainapp/fenu.h"
#include "peerlink/windowmessage.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "ztools/zapp/zapph/vnevent.h"

#include <functional>

namespace {

const char* const kSource = "mainapp\\fenu";
// The second product line's program variant.
constexpr int kSecondProductLine = 17;

// The navigation order the form entry returns to; the program's own at
// first.
int& orderBeforeFormEntry()
{
    static int order = vnNaviView::OwnOrder;
    return order;
}

} // namespace

void WindowServices::toggleFormularDirekt()
{
    m_window.closeSearchLists();
    if (GetGlobal()->isNUVVersion()) {
        ViewControllerBase* control = m_window.getViewControllerBase();
        if (!control) {
            vn_logAssert(kSource, __LINE__, "%s", "control");
            return;
        }
        if (control->existViewer(FormEntryViewer)) {
            control->deleteViewer(FormEntryViewer);
            vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), OptionKey::Formularerfassung);
        } else {
            vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), OptionKey::Formularerfassung);
            control->setCurrentViewId(CommandId::FormEntryView);
            control->selectViewer(FormEntryViewer, nullptr, nullptr, false, true);
        }
        return;
    }
    int order = vnNaviView::FormsAlone;
    if (vn_isFormularerfassung())
        order = orderBeforeFormEntry();
    else
        orderBeforeFormEntry() =
            vn_getOrderMode() == QLatin1String("sp") ? vnNaviView::OtherOrder : vnNaviView::OwnOrder;
    // Without the navigation's tree on screen the form entry switches all the same.
    if (vnNaviView* navigation = vn_getNaviView())
        navigation->setOrderModeById(order);
    else
        vnNaviView::applyOrderMode(order);
    // Both ways: the ribbon greys out or offers what the form entry refuses.
    vn_updateRibbonView();
}

bool WindowServices::isTTGelesen(const QString& path, const QString& name)
{
    if (path.isEmpty() || name.isEmpty()) {
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("vnCommonMainWindow::isTTGelesen() Bitte Pfad und Name angeben."));
        return false;
    }
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    return steuer && steuer->getPlausiIgnoreState(name, path);
}

void WindowServices::toggleTTGelesenState(const QString& path, const QString& name)
{
    if (path.isEmpty() || name.isEmpty()) {
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("vnCommonMainWindow::toggleTTGelesenState() Bitte Pfad und Name angeben."));
        return;
    }
    const bool read = !m_window.isTTGelesen(path, name);
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
        steuer->setPlausiIgnoreState(name, path, read);
}

int WindowServices::clearFlagAllChilds(unsigned long flags, int)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer || !(flags & kTakeoverMark))
        return 0;
    int cleared = 0;
    const std::function<void(DatenBase*)> clear = [&](DatenBase* record) {
        if (record->storedEditingStatus() == DatenBase::TakenOver) {
            record->setEditingStatus(0, 0);
            ++cleared;
        }
        for (DatenBase* child : record->children())
            clear(child);
    };
    clear(steuer);
    if (cleared > 0) {
        steuer->SetSichernNoetig();
        m_window.updateNaviTree();
    }
    return cleared;
}

void WindowServices::setEditingStatusForAllChilds(const QString& dlgPath, int status)
{
    vnNaviView* navigation = vn_getNaviView();
    const vnNaviTreeBase_* tree = navigation ? navigation->getTree() : nullptr;
    const vnNaviNode* node = tree && !dlgPath.isEmpty() ? tree->getNode(dlgPath) : nullptr;
    if (!node) {
        Hinweis(&m_window,
                KvoServices::MessageText(QStringLiteral("Bitte wählen Sie zuerst in der Navigation ein Thema aus.")));
        return;
    }
    // A topic that is a page of its own (the overview) has none to mark.
    if (node->childCount() == 0) {
        vn_statusHint(&m_window, QStringLiteral("Das Thema \"%1\" hat keine Seiten zum Markieren. Bitte wählen Sie in "
                                                "der Navigation ein Thema mit Formularen.")
                                     .arg(node->getTitle()));
        return;
    }
    if (status == DatenBase::TakenOver)
        navigation->setEditingStatusForAllChildsToGeneratedOrVast(node);
    else
        navigation->setEditingStatusForAllChildsToFilled(node);
    // The marks are kept with the case: they are a change to save.
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
        steuer->SetSichernNoetig();
    vn_statusHint(&m_window, QStringLiteral("Die Seiten des Themas \"%1\" sind als %2 markiert.")
                                 .arg(node->getTitle(), status == DatenBase::TakenOver ? QStringLiteral("übernommen")
                                                                                        : QStringLiteral("ausgefüllt")));
}

void WindowServices::afterResize(int width)
{
    const quint32 flags = vn_getTestFlags();
    if (!(flags & kDefaultSizesTestFlag) || width <= kDefaultSizesMinWidth)
        return;
    const quint32 remaining = flags & ~kDefaultSizesTestFlag;
    vn_setTestFlags(remaining);
    FenuIni().writeInt(QStringLiteral("TestFlags"), int(remaining), true);
    m_window.selectDefaultViewer(false);
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    if (vnCentralWidget* central = factory ? factory->getCentralWidget(true) : nullptr)
        central->setDefaultSizes();
}

bool WindowServices::isCommandAllowed(int commandId)
{
    ViewControllerBase* control = m_window.getViewControllerBase();
    if (commandId != CommandId::GuideAndMainFilter || !control)
        return true;
    // Our view controller keeps a viewer it made behind the one it shows:
    // the direct form entry refuses while it is the viewer shown.
    const bool formEntryShown =
        control->existViewer(DirectFormEntryViewer) && control->currentViewerType() == DirectFormEntryViewer;
    const bool refused = formEntryShown
                         || (program_is() != kSecondProductLine && vn_isBackStageActive())
                         || vn_isFormularerfassung()
                         || (!KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL)
                             && !KVO::Project::isModiActive(PROGRAM_MODE::FREIBETRAG));
    return !refused;
}

long WindowServices::handleActivateApp(vnEvent* evt)
{
    if (!evt || evt->message() != KvoPlatformApi::WinApi::WM_ACTIVATEAPP)
        vn_logAssert(kSource, __LINE__, "%s", "Ev->getMsgID() == WM_ACTIVATEAPP");
    return m_window.vnSteuerMainWindow::handleActivateApp(evt);
}

void WindowServices::showPrintDialog(const QString& who)
{
    const QString person = who.toLower();
    const int taxpayer = person == QLatin1String("frau") ? 0 : 1;
    const int spouse = person == QLatin1String("mann") ? 0 : 1;
    vnOptionsGlobal::updateOptionData(DatenTyp(taxpayer), OptionKey::AuswahlStpfl, OptionSection::Printer);
    vnOptionsGlobal::updateOptionData(DatenTyp(spouse), OptionKey::AuswahlGatte, OptionSection::Printer);
    PostQtWmCommand(m_window, CommandId::StartFilingBatch, 0);
}

void WindowServices::showFirstPlausi()
{
    if (zWinDialog* top = GetFensterStack(1)->GetTop())
        top->slot_showFirstPlausi();
}
