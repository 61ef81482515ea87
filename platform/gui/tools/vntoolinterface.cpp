#include "gui/tools/vntoolinterface.h"

#include <QHash>
#include <QWidget>

namespace {

QHash<QString, vnToolBuilder>& builders()
{
    static QHash<QString, vnToolBuilder> registered;
    return registered;
}

QHash<QString, vnToolInterfaceFactory>& adapters()
{
    static QHash<QString, vnToolInterfaceFactory> registered;
    return registered;
}

} // namespace

vnAddToolBuildList::vnAddToolBuildList(const QString& name, vnToolBuilder builder)
{
    builders().insert(name, builder);
}

vnToolBuilder vnAddToolBuildList::builder(const QString& name)
{
    return builders().value(name);
}

vnToolInterface::vnToolInterface(const QString& name, vnToolInterfaceFactory factory)
{
    adapters().insert(name, factory);
}

bool vnToolInterface::isRegistered(const QString& name)
{
    return adapters().contains(name);
}

bool vnToolInterface::setInterface(QWidget* tool, const QString& name)
{
    const vnToolInterfaceFactory factory = adapters().value(name);
    if (!factory || !tool)
        return false;
    delete getInterface(tool);
    vnToolFrameInterface* adapter = factory(tool);
    adapter->setParent(tool);
    return true;
}

vnToolFrameInterface* vnToolInterface::getInterface(const QWidget* tool)
{
    return tool ? tool->findChild<vnToolFrameInterface*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

vnToolFrameInterface::vnToolFrameInterface(QWidget* tool) : QObject(tool), m_tool(tool) {}

vnToolFrameInterface::~vnToolFrameInterface() = default;

void vnToolFrameInterface::open(bool opening)
{
    m_tool->setVisible(opening);
}
