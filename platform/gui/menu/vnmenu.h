#pragma once

#include <QMenu>

class vnAction;

// A menu of the framework: a popup of a toolbar button or a menu of the
// menu bar. Its entries are vnActions. Its title is also its object name,
// which stays when a button it is attached to lends it its own text
// (QAction::setMenu), so a popup is found again by the title it was made with.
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
