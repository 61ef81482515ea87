#include "mainapp/fenustartpage.h"

#include "core/data/datentyp.h"
#include "mainapp/backstage/kvo_startcenter.h"
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"
#include "mainapp/fenuiosave.h"
#include "mainapp/startpagehtml.h"

#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/options/optionnames.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/news/newsmanager.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/ribbon/vnribbonview.h"
#include "kvoservices/cursor/waitcursor.h"
#include "kvoservices/update/scopedupdateblocker.h"

#include <QApplication>
#include <QTimer>

namespace {

// The diagnostic entries name the window's source as the system does.
const char* const kSource = "mainapp\\fenu";
const QString kStartCenterName = QStringLiteral("KVO_StartCenter");

bool hasStartPageComponent()
{
    return vnOptionsGlobal::isComponent(ComponentSwitch::Backstage) || vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon);
}

} // namespace

bool usesStartCentreWindow()
{
    return vnOptionsGlobal::getOptionData(OptionKey::UseStartcenter, OptionSection::Private).toInt() != 0;
}

bool vnFhoMainWindow::standInAtStart() const
{
    return usesStartCentreWindow();
}

void StartPageDisplay::show()
{
    // The input dialogs here have no plausibility overlays to close first.
    if (ViewControllerBase* controller = m_window.getViewControllerBase())
        controller->deleteViewer(FormViewer);
    if (usesStartCentreWindow())
        showStartCentre();
    else
        showInWindow();
}

bool StartPageDisplay::isShown() const
{
    const vnMainWidgetFactory* factory = m_window.mainWidgetFactory();
    return (m_window.d->m_StartCenter && m_window.d->m_StartCenter->isVisible())
        || (factory && factory->isBackStageActive());
}

void StartPageDisplay::showStartCentre()
{
    m_window.hide();
    QPointer<KVO_StartCenter>& centre = m_window.d->m_StartCenter;
    bool found = false;
    bool visible = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() != kStartCenterName)
            continue;
        if (centre && centre != widget)
            vn_logAssert(kSource, 2137, "%s", "m_StartCenter == nullptr || m_StartCenter == ( *i )");
        found = widget == centre;
        if (found && widget->isVisible())
            visible = true;
    }
    if (!found && centre) {
        kvo_logAssert(kSource, 2156,
                      QStringLiteral("m_StartCenter Startcenter belegt Speicher, ist aber nicht in WidgetListe"));
        deleteStartCentre();
    }
    if (!centre)
        centre = new KVO_StartCenter(&m_window, Qt::WindowFlags());
    if (!visible)
        centre->show();
}

void StartPageDisplay::showInWindow()
{
    deleteStartCentre();
    if (hasStartPageComponent()) {
        const KvoServices::ScopedUpdateBlocker blocker(m_window.isVisible(), true, nullptr);
        if (vnMainWidgetFactory* factory = m_window.mainWidgetFactory()) {
            StartPageHtml::show(factory->getCentralWidget());
            factory->showBackStage();
        }
        emit m_window.backstageShown();
    }
    if (!m_window.isVisible())
        m_window.showMainWindow();
}

QString StartPageDisplay::dialogAfterClose(const QString& dlgPath)
{
    if (dlgPath == QLatin1String("donotopen"))
        return QString();
    if (dlgPath.isEmpty())
        return vnOptionsGlobal::isProg(QStringLiteral("HQ_*")) ? QString() : QStringLiteral("DEFAULTDLG");
    return dlgPath;
}

void StartPageDisplay::close(const QString& dlgPath)
{
    const KvoServices::WaitCursor wait;
    if (usesStartCentreWindow()) {
        deleteStartCentre();
        m_window.showMainWindow();
        // Closing the case left no page in the work area; the case now opened
        // shows the mode's default one (the interview with its tree).
        ViewControllerBase* controller = m_window.getViewControllerBase();
        if (controller && !controller->existViewer(AllPageViewers) && !controller->existViewer(CentralViewer))
            controller->selectDefaultViewer(false, false);
    }
    vnMainWidgetFactory* factory = m_window.mainWidgetFactory();
    vnCentralWidget* central = factory ? factory->getCentralWidget() : nullptr;
    if (central && factory->getBackStageWidget() && factory->isBackStageActive()) {
        const KvoServices::ScopedUpdateBlocker blocker;
        factory->closeBackStage();
        const QString dialog = dialogAfterClose(dlgPath);
        if (!dialog.isEmpty())
            factory->openDialogByDlgPath(dialog);
        if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon)) {
            if (vnRibbonView* ribbon = vnRibbonView::getInstance()) {
                ribbon->showTab(1);
                ribbon->updateView();
            }
        }
        m_window.updateNaviTree();
        factory->reloadHelpPage();
        // The work area has no information line; the planning notice shows
        // as the mode is now.
        central->updatePlanspielmodusHinweis();
        emit m_window.backstageClosed();
    }
    if (central)
        central->restoreSizes();
}

void StartPageDisplay::hide()
{
    if (m_window.d->m_StartCenter) {
        deleteStartCentre();
        m_window.showMainWindow();
    }
    vnMainWidgetFactory* factory = m_window.mainWidgetFactory();
    if (!factory)
        return;
    factory->closeBackStage();
    if (!factory->getHelpPage()) {
        const KvoServices::ScopedUpdateBlocker blocker;
        factory->openDialogByDlgPath(QStringLiteral("DEFAULTDLG"));
    }
}

void StartPageDisplay::jumpToOpenNew()
{
    if (m_window.isPlanspielModus()) {
        m_window.checkPlanspielModus(false);
        if (m_window.isPlanspielModus())
            return;
    } else if (!noCaseYet() && !saveBeforeLeaving()) {
        return;
    }
    m_window.showTabOrStartPage(0, "showBackStage", kSource, 6172);
    if (usesStartCentreWindow()) {
        QWidget* helpBrowser = m_window.findWidgetByName(QStringLiteral("vnHelpBrowser"), Qt::FindChildrenRecursively);
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        if (helpBrowser && helpBrowser->isVisible())
            helpBrowser->close();
        if (QWidget* widget = vnCommonApplication::commonMainWidget())
            QMetaObject::invokeMethod(widget, "showBackStageQueued");
    } else if (QWidget* widget = vnCommonApplication::commonMainWidget()) {
        QMetaObject::invokeMethod(widget, "backstageAction", Qt::QueuedConnection,
                                  Q_ARG(QString, QStringLiteral("Backstage.ShowNew")));
    }
}

bool StartPageDisplay::saveBeforeLeaving()
{
    // The start centre takes the window's place: the case is left for it.
    if (!m_window.passCaseGate())
        return false;
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
        steuer->ClearSichernNoetig();
    return true;
}

void StartPageDisplay::deleteStartCentre()
{
    KVO_StartCenter* centre = m_window.d->m_StartCenter;
    m_window.d->m_StartCenter = nullptr;
    if (!centre)
        return;
    centre->hide();
    centre->setObjectName(QString());
    centre->deleteLater();
}

// The news were loaded, or failed to: the start page in the window shows
// them anew a moment later, once for loads that come within that moment.
// The timer is the window's child named "startPageNewsRefresh", so that
// tests see whether a refresh is due. After a failure with an unreadable
// feed the window stops listening to failures, so a feed that keeps failing
// does not rebuild the page each time.
void vnFhoMainWindow::onNewsLoadStateChange()
{
    KVO::NewsManager* news = d->m_newsManager;
    vnMainWidgetFactory* factory = mainWidgetFactory();
    if (!news || !factory || !factory->getBackStageWidget() || !factory->isBackStageActive())
        return;
    if (news->hasError())
        disconnect(news, &KVO::NewsManager::updateFailed, this, &vnFhoMainWindow::onNewsLoadStateChange);
    const QString timerName = QStringLiteral("startPageNewsRefresh");
    auto* refresh = findChild<QTimer*>(timerName, Qt::FindDirectChildrenOnly);
    if (!refresh) {
        refresh = new QTimer(this);
        refresh->setObjectName(timerName);
        refresh->setSingleShot(true);
        refresh->setInterval(1000);
        connect(refresh, &QTimer::timeout, this, [this] {
            if (vnCentralWidget* central = mainWidgetFactory() ? mainWidgetFactory()->getCentralWidget() : nullptr)
                central->refresh(0, 0, 0);
        });
    }
    if (!refresh->isActive())
        refresh->start();
}
