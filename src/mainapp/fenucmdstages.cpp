// Which stage of the main window's command chain takes an id, for the
// command definition's check: the first-chance switch, the input dialog,
// the view controller, the tools, the planning mode, the window's own
// switch, the recent-project menu of the framework.

#include "gui/mainwindow/vnprojectmainwindow.h"
#include "mainapp/fenu.h"
#include "mainapp/fenucmdroute.h"
#include "mainapp/viewcontroller.h"

namespace {

bool inRange(unsigned short id, unsigned short first, unsigned short last)
{
    return first <= id && id <= last;
}

bool viewControllerHandles(unsigned short id)
{
    return ViewController::handlesCommand(id) || ViewControllerBase::isBaseCommand(id);
}

const int kRecentEntries = 10;

} // namespace

QString vnFhoMainWindow::commandStageOf(unsigned short id)
{
    if (const CommandRoute* route = firstChanceRoutes().find(id)) {
        const QString operation = QLatin1String(route->operation);
        if (operation == QLatin1String("ViewController::command"))
            return viewControllerHandles(id) ? QStringLiteral("ViewController") : QString();
        return QStringLiteral("commandFirst:") + operation;
    }
    if (inRange(id, 2000, 2492) || inRange(id, 2495, 2996))
        return QStringLiteral("ViewController");
    if (inRange(id, 4096, 24575))
        return QStringLiteral("Aufruf_von_Tools");
    if (inRange(id, 3020, 3022))
        return QStringLiteral("endPlanspielModus");
    if (id == 1336)
        return QStringLiteral("OpenDialog");
    if (inRange(id, 800, 868) || id == 911 || id == 912 || id == 914)
        return QStringLiteral("input dialog");
    if (const CommandRoute* route = ownCommandRoutes().find(id)) {
        const QString operation = QLatin1String(route->operation);
        if (operation == QLatin1String("ViewController::command"))
            return viewControllerHandles(id) ? QStringLiteral("ViewController") : QString();
        return QStringLiteral("command:") + operation;
    }
    if (id >= vnProjectMainWindow::kLastProjectCommandFirst
        && id < vnProjectMainWindow::kLastProjectCommandFirst + kRecentEntries)
        return QStringLiteral("MenuLastProject");
    return QString();
}
