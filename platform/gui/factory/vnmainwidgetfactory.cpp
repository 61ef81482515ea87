/*
 * Keeps the dialog area, the window stack of case slot 1 and the case's last dialog path in step.
 * An opening resolves the path, lets the open dialog store, empties the stack, builds the new
 * dialog, pushes and shows it, records its path and announces it. A dialog area that goes blank is
 * filled by a queued call, which holds can put off. The form entry is not kept here but looked up
 * in the window's view controller on each call.
 */
#include "gui/factory/vnmainwidgetfactory.h"
#include "core/data/datentyp.h"
#include "gui/guide/vnhelppage.h"
#include "gui/navigation/vnnavitree.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/tools/vntoolframe.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/viewer/vnformentryviewer.h"

#include <QApplication>
#include <QMainWindow>
#include <algorithm>

namespace {

// The case property that keeps the case's last dialog.
const QString lastDialogKey = QStringLiteral("LASTDLG");
// The viewers of the form entry.
const ViewerType kFormEntryViewers[] = {DirectFormEntryViewer, FormEntryViewer, SecondFormEntryViewer};

using KvoPlatformApi::OptionStore;

} // namespace

// The window becomes the parent, and the form entry functions reach the view controller through
// it. With a window that is no vnCommonMainWindow they find none.
vnMainWidgetFactory::vnMainWidgetFactory(QMainWindow* window)
    : QObject(window), vnLatestInstance<vnMainWidgetFactory>(this), m_central(new vnCentralWidget(window))
{
    window->setCentralWidget(m_central);
    // The side panel follows the pages: tips pages bring their tool.
    connect(this, &vnMainWidgetFactory::dialogOpened, m_central->toolFrame(), &vnToolFrame::pageOpened);
    // Later: the step that emptied the area may be about to fill it.
    connect(m_central, &vnCentralWidget::dialogAreaChanged, this, &vnMainWidgetFactory::fillBlankDialogArea,
            Qt::QueuedConnection);
}

void vnMainWidgetFactory::fillBlankDialogArea()
{
    // Checked when the queued call runs, not when it was asked for, since a dialog may have opened
    // or the case may have gone in between. Several queued calls do no harm: once one has filled
    // the area, the others find it no longer blank.
    if (m_blankAreaHolds == 0 && m_central->isDialogAreaBlank() && GetSteuerPtr(ProjektIndex::activeIndex())
        && !GetFensterStack(1)->GetTop())
        openDialogByDlgPath(QStringLiteral("LASTDLG"));
}

// A null factory is allowed; the hold then does nothing.
vnMainWidgetFactory::BlankAreaHold::BlankAreaHold(vnMainWidgetFactory* factory) : m_factory(factory)
{
    if (m_factory)
        ++m_factory->m_blankAreaHolds;
}

// Holds may nest: with two alive the counter goes from 2 to 1 to 0, and only the last one asks for
// the filling. The guarded pointer turns null with the factory, so a hold may outlive it.
vnMainWidgetFactory::BlankAreaHold::~BlankAreaHold()
{
    // Later, as the area's own change asks for it.
    if (m_factory && --m_factory->m_blankAreaHolds == 0)
        QMetaObject::invokeMethod(m_factory, &vnMainWidgetFactory::fillBlankDialogArea, Qt::QueuedConnection);
}

FormularApp* vnMainWidgetFactory::getFormularApp() const
{
    vnFormEntryViewer* viewer = formEntryViewer();
    return viewer ? viewer->formularApp() : nullptr;
}

vnFormEntryViewer* vnMainWidgetFactory::formEntryViewer() const
{
    const auto* window = qobject_cast<const vnCommonMainWindow*>(parent());
    ViewControllerBase* controller = window ? window->getViewControllerBase() : nullptr;
    if (!controller)
        return nullptr;
    // The first of the three types whose widget is a form entry viewer wins. The cast passes null
    // on, so a type without a widget is just skipped.
    for (const ViewerType type : kFormEntryViewers) {
        if (auto* viewer = qobject_cast<vnFormEntryViewer*>(controller->getViewerWidget(false, type)))
            return viewer;
    }
    return nullptr;
}

void vnMainWidgetFactory::closeWidget()
{
    const auto* window = qobject_cast<const vnCommonMainWindow*>(parent());
    if (ViewControllerBase* controller = window ? window->getViewControllerBase() : nullptr) {
        // Asked for all three types, whether or not a viewer of that type was opened.
        for (const ViewerType type : kFormEntryViewers)
            controller->deleteViewer(type);
    }
}

vnHtmlView* vnMainWidgetFactory::getBackStageWidget() const
{
    return m_central->startPage();
}

void vnMainWidgetFactory::showBackStage()
{
    m_central->showStartPage();
}

void vnMainWidgetFactory::closeBackStage()
{
    m_central->showDialogs();
}

bool vnMainWidgetFactory::isBackStageActive() const
{
    return m_central->isStartPageActive();
}

void vnMainWidgetFactory::killAll()
{
    GetFensterStack(1)->KillAll();
}

QString vnMainWidgetFactory::getLastDlgPath() const
{
    return vnOptionsGlobal::getOptionData(lastDialogKey, OptionStore::filePropertiesSection()).toQString();
}

QString vnMainWidgetFactory::resolvePath(const QString& dlgPath) const
{
    // The recursion is one step deep: "LASTDLG" without a stored path becomes "DEFAULTDLG", which
    // ends at the dialog factory. Any other text, a stored path included, is taken as it is.
    if (dlgPath == QLatin1String("LASTDLG")) {
        const QString last = getLastDlgPath();
        return last.isEmpty() ? resolvePath(QStringLiteral("DEFAULTDLG")) : last;
    }
    if (dlgPath == QLatin1String("DEFAULTDLG"))
        return vnDialogFactory::getDialogFactory()->defaultDialogPath();
    return dlgPath;
}

zWinDialog* vnMainWidgetFactory::openDialogByDlgPath(const QString& dlgPath)
{
    const QString path = resolvePath(dlgPath);
    if (path.isEmpty()) {
        vn_logWarning(QStringLiteral("Kein Dialog zum Pfad \"%1\"").arg(dlgPath));
        return nullptr;
    }
    return openDialogSubByDlgPath(path);
}

zWinDialog* vnMainWidgetFactory::openDialogSubByDlgPath(const QString& path)
{
    // Tested before anything closes, so an unknown path leaves the open dialog untouched.
    if (!vnDialogFactory::getDialogFactory()->hasDialog(path)) {
        vn_logWarning(QStringLiteral("Kein Dialog zum Pfad \"%1\"").arg(path));
        return nullptr;
    }
    // The new dialog takes the place of the open one, which stores first;
    // when the user stays to correct an entry, it stays.
    Verwaltung* stack = GetFensterStack(1);
    if (!stack->leaveTop())
        return nullptr;
    // This can leave the area blank for a moment. The filling it sets off is queued and later
    // finds the new dialog on the stack.
    stack->KillAll();
    zWinDialog* dialog = vnDialogFactory::getDialogFactory()->buildDialog(path, m_central->dialogArea());
    // A builder may return null for a known path. Unlike at the returns above, the former dialog
    // is already closed here.
    if (!dialog) {
        vn_logWarning(QStringLiteral("Kein Dialog zum Pfad \"%1\"").arg(path));
        return nullptr;
    }
    stack->push(dialog);
    m_central->showDialog(dialog);
    // Written only after success, so a failed opening keeps the former entry. The path is already
    // resolved; the words "LASTDLG" and "DEFAULTDLG" would not lead back to a dialog.
    vnOptionsGlobal::updateOptionData(DatenTyp(path), lastDialogKey, OptionStore::filePropertiesSection());
    // Comes last: receivers find the dialog on the stack, shown and recorded.
    emit dialogOpened(path);
    return dialog;
}

// Defined here because deleting the help page needs its full type, which the header only declares.
vnMainWidgetFactory::~vnMainWidgetFactory() = default;

vnHelpPage* vnMainWidgetFactory::getHelpPage() const
{
    const QString path = GetFensterStack(1)->topDlgPath();
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    const vnNaviNode* node = tree ? tree->getNode(path) : nullptr;
    // Only the guide's page and nodes of level 0 have a help page. For any other top dialog the
    // kept page is dropped.
    if (!vn_isSameDlgPath(path, QStringLiteral("PILOT[M]")) && !(node && node->getLevel() == 0)) {
        m_helpPage.reset();
        return nullptr;
    }
    // The same path gets the same object again; another path deletes the former page. Callers must
    // not keep the pointer beyond the next call.
    if (!m_helpPage || m_helpPage->getDlgPath() != path)
        m_helpPage = std::make_unique<vnHelpPage>(path);
    return m_helpPage.get();
}

bool vn_isBackStageActive()
{
    // The start centre is a top-level window of its own, so it is found by object name. This also
    // works while no main widget factory exists.
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool startCentreShown = std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) {
        return window->objectName() == QLatin1String("KVO_StartCenter") && window->isVisible();
    });
    const vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    return startCentreShown || (factory && factory->isBackStageActive());
}
