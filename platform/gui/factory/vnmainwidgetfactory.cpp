#include "gui/factory/vnmainwidgetfactory.h"

#include "base/log/vnlog.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/tools/vntoolframe.h"

#include <QApplication>
#include <QMainWindow>
#include <algorithm>

namespace {

// The case property that keeps the case's last dialog.
const QString lastDialogKey = QStringLiteral("LASTDLG");

using KvoPlatformApi::OptionStore;

} // namespace

vnMainWidgetFactory::vnMainWidgetFactory(QMainWindow* window)
    : QObject(window), vnLatestInstance<vnMainWidgetFactory>(this), m_central(new vnCentralWidget(window))
{
    window->setCentralWidget(m_central);
    // The side panel follows the pages: tips pages bring their tool.
    connect(this, &vnMainWidgetFactory::dialogOpened, m_central->toolFrame(), &vnToolFrame::pageOpened);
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
    if (path.isEmpty() || !vnDialogFactory::getDialogFactory()->hasDialog(path)) {
        vn_logWarning(QStringLiteral("Kein Dialog zum Pfad \"%1\"").arg(dlgPath));
        return nullptr;
    }
    // The new dialog takes the place of the open one, which stores first;
    // when it refuses, it stays.
    Verwaltung* stack = GetFensterStack(1);
    if (!stack->saveTop())
        return nullptr;
    stack->KillAll();
    zWinDialog* dialog = vnDialogFactory::getDialogFactory()->buildDialog(path, m_central);
    if (!dialog) {
        vn_logWarning(QStringLiteral("Kein Dialog zum Pfad \"%1\"").arg(dlgPath));
        return nullptr;
    }
    stack->push(dialog);
    m_central->showDialog(dialog);
    vnOptionsGlobal::updateOptionData(DatenTyp(path), lastDialogKey, OptionStore::filePropertiesSection());
    emit dialogOpened(path);
    return dialog;
}

bool vn_isBackStageActive()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool startCentreShown = std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) {
        return window->objectName() == QLatin1String("KVO_StartCenter") && window->isVisible();
    });
    const vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    return startCentreShown || (factory && factory->isBackStageActive());
}
