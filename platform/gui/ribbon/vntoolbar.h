#pragma once

#include <QHash>
#include <QToolBar>

// A numbered toolbar of the main window. Its actions carry command ids; a
// triggered action posts its command to the common main widget.
class vnToolBar : public QToolBar
{
    Q_OBJECT

public:
    // Registers the toolbar under its number for vn_getToolBar.
    vnToolBar(int number, const QString& title, QWidget* parent = nullptr);
    ~vnToolBar() override;

    int number() const { return m_number; }
    QAction* addCommandAction(unsigned long commandId, const QIcon& icon, const QString& text);
    // The action of a command id; null when the toolbar has none.
    QAction* getAction(unsigned long commandId) const { return m_actions.value(commandId); }
    void setActionVisible(unsigned long commandId, bool visible);

private:
    int m_number;
    QHash<unsigned long, QAction*> m_actions;
};

// The toolbar with the number; null when absent.
vnToolBar* vn_getToolBar(int number);
