#include "gui/ribbon/vntoolbar.h"

#include "gui/menu/vnaction.h"
#include "gui/style/vnicons.h"

#include <QActionEvent>
#include <QHash>
#include <QPointer>
#include <QToolButton>

namespace {
QHash<int, QPointer<vnToolBar>>& toolBars()
{
    static QHash<int, QPointer<vnToolBar>> bars;
    return bars;
}
} // namespace

vnToolBar::vnToolBar(int number, const QString& title, QWidget* parent) : QToolBar(title, parent), m_number(number)
{
    setObjectName(QStringLiteral("vnToolBar%1").arg(number));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    toolBars().insert(number, this);
}

vnToolBar::~vnToolBar()
{
    if (toolBars().value(m_number) == this)
        toolBars().remove(m_number);
}

vnAction* vnToolBar::addCommandAction(unsigned long commandId, const QIcon& icon, const QString& text)
{
    auto* action = new vnAction(text, int(commandId), nullptr, this);
    action->setIcon(icon);
    addAction(action);
    return action;
}

vnAction* vnToolBar::getAction(int commandId) const
{
    for (QAction* action : actions()) {
        auto* command = qobject_cast<vnAction*>(action);
        if (command && command->commandId() == commandId)
            return command;
    }
    return nullptr;
}

void vnToolBar::setActionVisible(unsigned long commandId, bool visible)
{
    if (QAction* action = getAction(int(commandId)))
        action->setVisible(visible);
}

void vnToolBar::removeActionsAndDelete()
{
    const QList<QAction*> all = actions();
    clear();
    for (QAction* action : all) {
        if (action->parent() == this)
            delete action;
    }
}

void vnToolBar::setActionText(QAction* action, const QString& text, const QString& key)
{
    action->setText(text);
    action->setObjectName(key);
    if (vn_hasIconKey(key))
        action->setIcon(vn_iconForKey(key));
}

void vnToolBar::actionEvent(QActionEvent* event)
{
    QToolBar::actionEvent(event);
    if (event->type() != QEvent::ActionAdded && event->type() != QEvent::ActionChanged)
        return;
    auto* button = qobject_cast<QToolButton*>(widgetForAction(event->action()));
    if (!button || !event->action()->menu())
        return;
    const auto* command = qobject_cast<vnAction*>(event->action());
    button->setPopupMode(command && !command->deliversItself() ? QToolButton::InstantPopup
                                                               : QToolButton::MenuButtonPopup);
}

vnToolBar* vn_getToolBar(int number)
{
    return toolBars().value(number);
}
