#include "gui/menu/vnsinglemenus.h"

#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/menu/vncommands.h"
#include "gui/menu/vnmenu.h"

#include <QMenuBar>
#include <QSet>

#include <functional>

vnSingleMenus* vnSingleMenus::getInstance()
{
    static vnSingleMenus* menus = new vnSingleMenus;
    menus->ensure();
    return menus;
}

QString vnSingleMenus::signature() const
{
    return QStringLiteral("%1/%2").arg(quint32(KVO::Project::getCurrentModi())).arg(vn_isAnyTest());
}

void vnSingleMenus::ensure()
{
    vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
    if (!window)
        return;
    if (!m_menuBar) {
        m_menuBar = new QMenuBar;
        m_menuBar->setObjectName(QStringLiteral("vnMenuBar"));
        window->setMenuBar(m_menuBar);
        m_signature.clear();
    }
    if (m_signature != signature())
        rebuild();
}

void vnSingleMenus::rebuild()
{
    if (!m_menuBar)
        return;
    m_menuBar->clear();
    for (QMenu* old : m_menuBar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    vnCommands* commands = vnCommands::getInstance();
    for (const vnMenuDef& menu : commands->definition().menus()) {
        if (!vnCommandDefinition::applies(menu.filter))
            continue;
        auto* entry = new vnMenu(m_menuBar, menu.title);
        commands->fillMenu(entry, menu.items);
        if (entry->actions().isEmpty())
            delete entry;
        else
            m_menuBar->addMenu(entry);
    }
    keepOneOwnerPerKey();
    m_signature = signature();
}

void vnSingleMenus::keepOneOwnerPerKey()
{
    // A command in two menus has two entries with its key; both owning it
    // would make the key ambiguous, and it would do nothing. The first entry
    // owns it, the others only show it.
    QSet<QString> owned;
    const std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (QMenu* submenu = action->menu()) {
                walk(submenu->actions());
                continue;
            }
            if (action->shortcut().isEmpty())
                continue;
            const QString key = action->shortcut().toString();
            if (owned.contains(key))
                action->setShortcutContext(Qt::WidgetShortcut);
            else
                owned.insert(key);
        }
    };
    walk(m_menuBar->actions());
}
