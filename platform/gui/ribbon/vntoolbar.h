#pragma once

#include <QToolBar>

class vnAction;

// A numbered toolbar of the main window. Its actions are vnActions with
// command ids; a triggered action delivers its command to the common main
// widget. A button with a popup menu opens it: at once when the button only
// opens the popup, else from its arrow.
class vnToolBar : public QToolBar
{
    Q_OBJECT

public:
    // Registers the toolbar under its number for vn_getToolBar.
    vnToolBar(int number, const QString& title, QWidget* parent = nullptr);
    ~vnToolBar() override;

    int number() const { return m_number; }
    vnAction* addCommandAction(unsigned long commandId, const QIcon& icon, const QString& text);
    // The first action of a command id; null when the toolbar has none.
    vnAction* getAction(int commandId) const;
    void setActionVisible(unsigned long commandId, bool visible);
    // Removes every action and deletes those the toolbar owns.
    void removeActionsAndDelete();
    // Relabels the action; the key names its icon (vn_iconForKey) and
    // becomes its object name.
    void setActionText(QAction* action, const QString& text, const QString& key);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    int m_number;
};

// The toolbar with the number; null when absent.
vnToolBar* vn_getToolBar(int number);
