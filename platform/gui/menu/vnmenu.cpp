#include "gui/menu/vnmenu.h"

#include "gui/menu/vnaction.h"
#include "gui/style/vnicons.h"

vnMenu::vnMenu(QWidget* parent, const QString& title) : QMenu(title, parent)
{
    setObjectName(title);
}

vnAction* vnMenu::insertAction(const QString& text, int commandId, QObject* receiver, int index, const QString* iconKey)
{
    auto* action = new vnAction(text, commandId, receiver, this);
    if (iconKey)
        action->setIcon(vn_iconForKey(*iconKey));
    const QList<QAction*> entries = actions();
    if (index >= 0 && index < entries.size())
        QMenu::insertAction(entries.at(index), action);
    else
        addAction(action);
    return action;
}
