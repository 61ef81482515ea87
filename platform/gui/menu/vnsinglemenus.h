#pragma once

#include <QObject>
#include <QPointer>

class QMenuBar;

// The shared menus of the main window: the menu bar of the command
// definition for the current program mode, edition and switches. They own
// the menu bar and attach it to the common main window when they make it;
// a window that removes its menu bar (setMenuBar(nullptr)) deletes it, and
// the next getInstance makes it anew. The menus are made anew when the mode,
// edition or test mode changed since they were made.
class vnSingleMenus : public QObject
{
    Q_OBJECT

public:
    static vnSingleMenus* getInstance();

    // Null while there is no main window to hold it.
    QMenuBar* getMenuBar() const { return m_menuBar; }
    // Makes the menus anew.
    void rebuild();

private:
    vnSingleMenus() = default;
    void ensure();
    QString signature() const;
    void keepOneOwnerPerKey();

    QPointer<QMenuBar> m_menuBar;
    QString m_signature;
};
