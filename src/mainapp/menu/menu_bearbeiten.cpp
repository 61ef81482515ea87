#include "mainapp/menu/menu_bearbeiten.h"

#include "accounts/eur/eurmodule.h"
#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/ribbon/vnbannerbar.h"
#include "gui/ribbon/vnribbonview.h"
#include "gui/ribbon/vnsearchline.h"
#include "mainapp/fenu.h"
#include "mainapp/filter/filterdlgpur.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QLineEdit>
#include <QStackedWidget>

namespace {

const char* const kSource = "mainapp/menu/menu_bearbeiten";
const char* const kEueAssertion = "KVO::Project::isModiActive( PROGRAM_MODE::EUE )";
// The tax year from which the year-end closing is one call with its steps.
constexpr int kNewClosingYear = 2010;
// The steps of that closing (the accounts library's).
constexpr int kClosingSteps = 63;
// What updateGui refreshes after the closing and after a filter changed.
constexpr int kAfterClosing = 24;
constexpr int kAfterFilter = 256;
// The overview page that a form under it is reopened as.
const QString kOverviewPage = QStringLiteral("UEBER[M]\\Y70");

struct RootDialog
{
    int id;
    int area;
    int rootId;
};

// The entries of the bookkeeping's navigation areas.
constexpr RootDialog kRootDialogs[] = {
    {1228, 0x3200, 0x3220}, {1230, 0x3200, 0x3240}, {1237, 0x3200, 0x3280}, {1239, 0x3200, 0x3260},
    {1240, 0x3200, 0x32a0}, {1241, 0x3200, 0x32b0}, {1231, 0x3300, 0x3360}, {1232, 0x3300, 0x3370},
    {1235, 0x3300, 0x3310}, {1236, 0x3300, 0x3320}, {1242, 0x3600, 0x3610}, {1243, 0x3600, 0x3620},
    {1244, 0x3600, 0x3630}, {1246, 0x3600, 0x3640}, {1247, 0x3600, 0x3650},
};

QLineEdit* ribbonSearchEdit()
{
    vnRibbonView* ribbon = vnRibbonView::getInstance();
    vnRibbonTabWidget* tabs = ribbon ? ribbon->getTabWidget() : nullptr;
    auto* stacked = tabs ? tabs->findChild<QStackedWidget*>() : nullptr;
    auto* page = stacked ? qobject_cast<vnRibbonTabView*>(stacked->currentWidget()) : nullptr;
    vnSearchLine* search = page ? page->getSearchLine() : nullptr;
    return search ? search->getEditLine() : nullptr;
}

// The window's own search line sits in its banner bar.
QLineEdit* windowSearchEdit()
{
    vnBannerBar* banner = vn_getBannerBar(1);
    auto* search = banner ? banner->findChild<vnSearchLine*>() : nullptr;
    return search ? search->getEditLine() : nullptr;
}

} // namespace

bool EditMenu::rootDialogOf(int id, int* area, int* rootId)
{
    for (const RootDialog& entry : kRootDialogs) {
        if (entry.id == id) {
            *area = entry.area;
            *rootId = entry.rootId;
            return true;
        }
    }
    return false;
}

void EditMenu::activated(int id)
{
    int area = 0;
    int rootId = 0;
    if (rootDialogOf(id, &area, &rootId)) {
        openRootDialog(area, rootId);
        return;
    }
    switch (id) {
    case CommandId::FocusSearchLine:
        focusSearchLine();
        break;
    case CommandId::ReopenLastChangedForm:
        reopenLastChangedForm();
        break;
    case CommandId::DataTakeover:
        // The command's one route, which asks for last year's file.
        SendQtWmCommand(m_window, CommandId::DataTakeover, 0);
        break;
    case CommandId::UnmarkedTopics:
    case CommandId::UnexpectedEditCommand:
        // The first-chance dispatch takes 1210 before it gets here.
        vn_logAssert(kSource, 393, "%s", "0");
        break;
    case CommandId::YearEndClosing:
        yearEndClosing();
        break;
    case CommandId::LockBookings:
        lockBookings();
        break;
    case CommandId::GuideAndMainFilter:
        themeFilterAndReopen();
        break;
    case CommandId::ClearFilters:
        clearFiltersAndReopen();
        break;
    default:
        break;
    }
}

void EditMenu::focusSearchLine()
{
    const bool ribbon = vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_FEAT_RIBBON"));
    const bool toolbar = vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_FEAT_TOOLBAR"));
    QLineEdit* edit = nullptr;
    if (ribbon && !toolbar)
        edit = ribbonSearchEdit();
    else if (!ribbon)
        edit = windowSearchEdit();
    if (!edit) {
        vn_statusHint(&m_window, QStringLiteral("In dieser Ansicht gibt es keine Suchzeile."));
        return;
    }
    edit->selectAll();
    edit->setFocus();
}

void EditMenu::reopenLastChangedForm()
{
    const Protokoll_* protocol = ProjektIndex::activeIndex().GetProtokoll();
    const QString dlgPath = protocol ? protocol->lastChangedDialog() : QString();
    if (dlgPath.isEmpty()) {
        vn_statusHint(&m_window, QStringLiteral("In diesem Fall wurde noch keine Seite bearbeitet."));
        return;
    }
    GetFensterStack(1)->KillAll();
    m_window.openDialog(dlgPath);
}

void EditMenu::yearEndClosing()
{
    if (!KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        vn_logAssert(kSource, 281, "%s", kEueAssertion);
    QWidget* mainWidget = vnCommonApplication::appMainWidget(false);
    KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
    if (accounts && accounts->getSteuerjahr() < kNewClosingYear) {
        if (ShowEUEJADialog(mainWidget) == 0)
            return;
        GetFensterStack(1)->KillAll();
        if (accounts->toggleJahresabschluss())
            m_window.updateGui(kAfterClosing);
    } else if (accounts) {
        vn_eurJahresabschluss(kClosingSteps, QString());
    }
    m_window.updateEuerGui();
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
        factory->reloadHelpPage();
}

void EditMenu::lockBookings()
{
    if (!KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        vn_logAssert(kSource, 313, "%s", kEueAssertion);
    kvo_eurFestschreibung(vnCommonApplication::appMainWidget(false));
}

void EditMenu::openRootDialog(int area, int rootId)
{
    GetGlobal()->SetAktuellerBereich(area);
    GetFensterStack(1)->KillAll();
    if (const vnNaviBaseNode* node = vnDialogFactory::getDialogFactory()->naviRootNode(nullptr, rootId, 1))
        m_window.openRootDialogByFactory(node);
}

QString EditMenu::navigationDlgPath()
{
    // A theme bar answers with the form chosen under its topic.
    const vnNaviView* view = vn_getNaviView();
    return view ? view->selectedDlgPath() : QString();
}

void EditMenu::reopenQueued(const QString& dlgPath)
{
    QMetaObject::invokeMethod(vnCommonApplication::commonMainWidget(), "openDialog", Qt::QueuedConnection,
                              Q_ARG(QString, dlgPath));
}

void EditMenu::themeFilterAndReopen()
{
    if (vnOptionsGlobal::getBoolOption(OptionKey::Lotse))
        return;
    const bool hadTopDialog = GetFensterStack(1)->GetTop() != nullptr;
    QString dlgPath = navigationDlgPath();
    m_window.closePopups(-1);
    bool accepted = false;
    const bool changed = filterDlgPur(&m_window, KVO::Project::getCurrentModi(), accepted, false, true);
    if (changed) {
        emit m_window.filterChanged();
        m_window.updateGui(kAfterFilter);
        m_window.updateNaviTree();
    }
    if (!hadTopDialog) {
        if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
            factory->reloadHelpPage();
    }
    const vnNaviView* view = vn_getNaviView();
    vnNaviTreeBase_* tree = view ? view->getTree() : nullptr;
    if (!changed || dlgPath.isEmpty() || !tree || !tree->showInMainFilter(dlgPath, true))
        return;
    if (dlgPath == kOverviewPage)
        dlgPath = dlgPath.section(QLatin1Char('\\'), 0, 0);
    reopenQueued(dlgPath);
}

void EditMenu::clearFiltersAndReopen()
{
    const QString dlgPath = navigationDlgPath();
    m_window.closePopups(-1);
    bool filtered = false;
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex())) {
        filtered = steuer->getMainFilter() != Steuer::kNoFilter || steuer->getSubFilter() != Steuer::kNoFilter;
        if (filtered)
            m_window.setEditMenuFlag(1);
        steuer->clearMainFilter();
        steuer->clearSubFilter();
    }
    if (KVO::Project::isModiActive(PROGRAM_MODE::FREIBETRAG))
        GetGlobal()->SetWelcherFreibetrag(0);
    emit m_window.filterChanged();
    m_window.updateGui(kAfterFilter);
    m_window.updateNaviTree();
    if (!dlgPath.isEmpty())
        reopenQueued(dlgPath);
    if (!filtered)
        vn_statusHint(&m_window, QStringLiteral("Es ist kein Themenfilter gesetzt: alle Themen werden angezeigt."));
}
