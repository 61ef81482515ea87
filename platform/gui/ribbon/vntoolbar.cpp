#include "gui/ribbon/vntoolbar.h"

#include "core/commands/wmcommand.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"

#include <QAction>
#include <QPointer>

namespace {
QHash<int, QPointer<vnToolBar>>& toolBars()
{
    static QHash<int, QPointer<vnToolBar>> bars;
    return bars;
}
} // namespace

vnToolBar::vnToolBar(int number, const QString& title, QWidget* parent)
    : QToolBar(title, parent), m_number(number)
{
    setObjectName(QStringLiteral("vnToolBar%1").arg(number));
    toolBars().insert(number, this);
}

vnToolBar::~vnToolBar()
{
    if (toolBars().value(m_number) == this)
        toolBars().remove(m_number);
}

QAction* vnToolBar::addCommandAction(unsigned long commandId, const QIcon& icon, const QString& text)
{
    QAction* action = addAction(icon, text);
    m_actions.insert(commandId, action);
    connect(action, &QAction::triggered, this, [commandId] {
        if (vnCommonMainWindow* window = vnCommonApplication::commonMainWidget())
            PostQtWmCommand(*window, static_cast<unsigned>(commandId));
    });
    return action;
}

void vnToolBar::setActionVisible(unsigned long commandId, bool visible)
{
    if (QAction* action = getAction(commandId))
        action->setVisible(visible);
}

vnToolBar* vn_getToolBar(int number)
{
    return toolBars().value(number);
}
