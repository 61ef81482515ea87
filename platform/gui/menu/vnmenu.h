#pragma once

#include <QMenu>

class vnAction;

// A menu of the framework: a popup of a toolbar button or a menu of the
// menu bar. Its entries are vnActions; a popup is found again by its title
// (QMenu::title) among the menus below a toolbar.
class vnMenu : public QMenu
{
    Q_OBJECT

public:
    vnMenu(QWidget* parent, const QString& title);

    // An entry that posts the command to the receiver, at the position (-1:
    // at the end), with the icon of the key when one is given.
    vnAction* insertAction(const QString& text, int commandId, QObject* receiver, int index = -1,
                           const QString* iconKey = nullptr);
};
