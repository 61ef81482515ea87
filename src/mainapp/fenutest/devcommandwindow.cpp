/*
 * Builds a tree of the developer menu entries and runs the one a developer activates. The
 * constructor fills hidden menus through vnCommands, addEntries mirrors them into the item model,
 * and activate finds its way back from a tree index to the QAction stored in the item. The static
 * functions share one window through a self-clearing pointer, so showFor can build a new one after
 * a close or a destroyInstance. The ini value written by showFor and closeEvent decides whether
 * showWhenRemembered brings the window back.
 */
#include "mainapp/fenutest/devcommandwindow.h"

#include "core/ini/fenuini.h"
#include "core/params/testmode.h"
#include "gui/menu/vncommanddefinition.h"
#include "gui/menu/vncommands.h"
#include "gui/menu/vnmenu.h"

#include <QCloseEvent>
#include <QPointer>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QPointer<DevCommandWindow>& theWindow()
{
    // A QPointer turns null when the window is deleted, be it by its parent or by destroyInstance,
    // so callers do not meet a dangling pointer.
    static QPointer<DevCommandWindow> window;
    return window;
}

void rememberOpen(bool open)
{
    FenuIni(QStringLiteral("DevCmdWin")).writeInt(QStringLiteral("visible"), open ? 1 : 0);
}

// The entry's action rides in the item; the hidden menus own it.
constexpr int ActionRole = Qt::UserRole + 1;

} // namespace

DevCommandWindow::DevCommandWindow(const QList<vnMenuDef>& menus, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_model(new QStandardItemModel(this)), m_view(new QTreeView(this))
{
    setObjectName(QStringLiteral("DevCmdWindow"));
    setWindowTitle(QStringLiteral("Entwicklerbefehle"));
    for (const vnMenuDef& menu : menus) {
        // Tested only at construction: a window built before a mode switch keeps its old menus
        // until it is destroyed and made anew.
        if (!menu.filter.developer || !vnCommandDefinition::applies(menu.filter))
            continue;
        // Filled like the menu bar's menu, so the window offers exactly its
        // entries; never shown itself.
        auto* hidden = new vnMenu(this, menu.title);
        vnCommands::getInstance()->fillMenu(hidden, menu.items);
        auto* top = new QStandardItem(QString(menu.title).remove(QLatin1Char('&')));
        top->setEditable(false);
        m_model->appendRow(top);
        addEntries(hidden, top);
    }
    m_view->setHeaderHidden(true);
    m_view->setModel(m_model);
    m_view->expandToDepth(0);
    connect(m_view, &QTreeView::activated, this, &DevCommandWindow::activate);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(360, 600);
}

void DevCommandWindow::addEntries(QMenu* menu, QStandardItem* parent)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        auto* item = new QStandardItem(action->icon(), action->text().remove(QLatin1Char('&')));
        item->setEditable(false);
        parent->appendRow(item);
        // Only leaves get an action in ActionRole; its absence on a submenu item is what makes
        // activate return false.
        if (QMenu* submenu = action->menu())
            addEntries(submenu, item);
        else
            item->setData(QVariant::fromValue<QObject*>(action), ActionRole);
    }
}

bool DevCommandWindow::activate(const QModelIndex& index)
{
    auto* action = qobject_cast<QAction*>(index.data(ActionRole).value<QObject*>());
    // The tree does not show whether an action is enabled, so this is tested at the moment of
    // activation.
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

void DevCommandWindow::showFor(QWidget* mainWindow)
{
    QPointer<DevCommandWindow>& window = theWindow();
    if (!window)
        window = new DevCommandWindow(vnCommands::getInstance()->definition().menus(), mainWindow);
    window->show();
    window->raise();
    rememberOpen(true);
}

void DevCommandWindow::showWhenRemembered(QWidget* mainWindow)
{
    if (vn_isAnyTest() && FenuIni(QStringLiteral("DevCmdWin")).getInt(QStringLiteral("visible")) != 0)
        showFor(mainWindow);
}

void DevCommandWindow::destroyInstance()
{
    // Plain deletion sends no close event, so closeEvent does not reset the ini value. Without a
    // window this deletes null, which does nothing.
    delete theWindow().data();
}

DevCommandWindow* DevCommandWindow::instance()
{
    return theWindow();
}

void DevCommandWindow::closeEvent(QCloseEvent* event)
{
    rememberOpen(false);
    QWidget::closeEvent(event);
    deleteLater();
}
