#pragma once

#include <QWidget>

class QMenu;
class QModelIndex;
class QStandardItemModel;
class QTreeView;
struct vnMenuDef;

// The developer command window: a tool window beside the main window with
// the entries of the developer menus as a tree, for developers who keep
// them at hand. Activating an entry (double click, Enter) runs its command
// as the menu would. One window at a time; the ini section "DevCmdWin"
// remembers whether it was open ("visible").
class DevCommandWindow : public QWidget
{
    Q_OBJECT

public:
    // The entries of those menus of the list that are developer menus and
    // apply now.
    DevCommandWindow(const QList<vnMenuDef>& menus, QWidget* parent);

    // Shows the window of the program's menus (made on first use) and
    // remembers it as open.
    static void showFor(QWidget* mainWindow);
    // At the start of a developer test mode: shows it when it was open.
    static void showWhenRemembered(QWidget* mainWindow);
    // Deletes the window (a mode switch); it stays remembered as open.
    static void destroyInstance();
    static DevCommandWindow* instance();

    QStandardItemModel* model() const { return m_model; }
    // Runs the command of the entry; false for a submenu.
    bool activate(const QModelIndex& index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addEntries(QMenu* menu, class QStandardItem* parent);

    QStandardItemModel* m_model;
    QTreeView* m_view;
};
