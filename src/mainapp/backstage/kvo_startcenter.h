#pragma once

#include <QMainWindow>

class KVO_StartCenterWidget;

// The start centre: a window of its own that the main window shows in its
// place while no case is open ("Private"/"UseStartcenter" nonzero). It picks
// a program mode and an action, and shows the recent cases; every action
// becomes a start-page command of the main window (backstageAction) or a
// call of one of its operations, so the start centre decides nothing about
// cases itself. The main window makes it, keeps at most one, finds it by its
// object name "KVO_StartCenter" and deletes it (closeBackStage). Closing it
// through its title bar asks the main window to end the program (command
// 3068); the window itself stays until the main window removes it.
class KVO_StartCenter : public QMainWindow
{
    Q_OBJECT

public:
    KVO_StartCenter(QWidget* parent, Qt::WindowFlags flags);

    KVO_StartCenterWidget* startCenterWidget() const;

    // Shown, it has the main window rebuild the menu bar (buildMenu).
    void setVisible(bool visible) override;
    // Not installed on anything: nothing here needs to know that the window
    // was minimised. Installed, it reports minimized().
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void minimized();

protected:
    void closeEvent(QCloseEvent* event) override;
};
