// Which stage of the command chain takes an id, for the check of the command
// definition: the first-chance table, the id ranges of the view controller,
// the tools and the planning mode, the open dialog, the input dialog, the
// window's own table, the recent-project menu of the framework.

#include "mainapp/fenucmd.h"

#include "core/recent/recentprojectlist.h"
#include "gui/mainwindow/vnsteuermainwindow.h"
#include "mainapp/fenucmdroute.h"
#include "mainapp/viewcontroller.h"
#include "ztools/zapp/zapph/vncommandid.h"

namespace {

bool viewControllerHandles(unsigned short id)
{
    return ViewController::handlesCommand(id) || ViewControllerBase::isBaseCommand(id);
}

// A route row of the view controller counts when the controller answers the id.
QString stageOfRoute(const CommandRoute& route, unsigned short id, const char* table)
{
    const QString operation = QLatin1String(route.operation);
    if (operation == QLatin1String("ViewController::command"))
        return viewControllerHandles(id) ? QStringLiteral("ViewController") : QString();
    return QLatin1String(table) + operation;
}

} // namespace

QString CommandRouting::stageOf(unsigned short id)
{
    if (const CommandRoute* route = firstChanceRoutes().find(id))
        return stageOfRoute(*route, id, "commandFirst:");
    if (CommandId::contains(CommandId::ViewRange, id))
        return QStringLiteral("ViewController");
    if (CommandId::contains(CommandId::ToolRange, id))
        return QStringLiteral("Aufruf_von_Tools");
    if (CommandId::contains(CommandId::PlanningMode, id))
        return QStringLiteral("endPlanspielModus");
    if (id == CommandId::OpenDialog)
        return QStringLiteral("OpenDialog");
    if (CommandId::contains(CommandId::InputDialog, id))
        return QStringLiteral("input dialog");
    if (const CommandRoute* route = ownCommandRoutes().find(id))
        return stageOfRoute(*route, id, "command:");
    if (vnSteuerMainWindow::handlesCommand(id))
        return QStringLiteral("vnSteuerMainWindow");
    if (id >= CommandId::RecentProjectFirst && id < CommandId::RecentProjectFirst + RecentProjectList::kMaxEntries)
        return QStringLiteral("MenuLastProject");
    return QString();
}
