#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

class QWidget;

// Where a window goes: a position (null: none), a size, its window state
// and how it is placed when nothing else says so (centre 2: centred over
// its parent window, or over the screen without one; anything else: at the
// position).
struct vnPlacement
{
    vnPlacement() = default;
    vnPlacement(const QPoint& position, const QSize& size, Qt::WindowStates state, int centre)
        : position(position), size(size), state(state), centre(centre)
    {
    }
    // The widget's size hint, centred (centre 2) or at its position.
    vnPlacement(const QWidget* widget, int centre);

    // Gives the widget this size and place.
    void place(QWidget* widget) const;
    bool isNull() const { return size.isEmpty(); }

    QPoint position;
    QSize size;
    Qt::WindowStates state = Qt::WindowNoState;
    int centre = 0;
};

// The user's profile of window geometries: stored by key in the section
// [WidgetGeometry] of the program's ini file, as "x,y,width,height,state"
// (state the Qt::WindowStates bits, decimal).
//
// An object of the class also carries out changes of the profile that the
// main window must follow: actions are collected with addAction and carried
// out in their order by processAction. Action 21 (RefreshCaptionAndToolbar,
// after a case was loaded or the mode changed) rebuilds the main window's
// caption and its toolbar; an unknown action is logged and skipped.
class vnProfileChangeAction
{
public:
    enum Action { RefreshCaptionAndToolbar = 21 };

    void addAction(int action) { m_actions.append(action); }
    // Carries out the collected actions once; without a main window they
    // are dropped.
    void processAction();

    // Stores the widget's place and size under key; an unchanged one is not
    // written again.
    static void saveWidgetGeometry(const QWidget* widget, const QString& key);
    // Places the widget where it was stored, when that place lies on a
    // screen (its top-left corner and at least a strip of its title inside
    // one screen's available area) and is not empty; otherwise as the
    // placement says.
    static void restoreWidgetGeometry(QWidget* widget, const QString& key, const vnPlacement& placement);
    // The stored placement; null when none is stored or it does not read.
    static vnPlacement getStoredWidgetGeometry(const QString& key);
    // Whether a stored placement can be restored on the screens there are.
    static bool isOnScreen(const vnPlacement& placement);

private:
    QList<int> m_actions;
};
