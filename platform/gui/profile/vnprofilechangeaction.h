#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class QWidget;

// Where a window was placed before it had a saved geometry.
struct vnPlacement
{
    QPoint position;  // a null point: no position of its own
    QSize size;
    Qt::WindowStates state = Qt::WindowNoState;
    // 2: centred over the parent window (its screen without one).
    int centre = 0;
};

// Keeps the geometry of the program's windows by name in the option file
// (section "WindowGeometry"), so that a window opens where it was left.
class vnProfileChangeAction
{
public:
    static void saveWidgetGeometry(const QString& key, const QWidget* widget);
    // The saved geometry; without one (or an unreadable one) the placement.
    // True when a saved geometry was applied.
    static bool restoreWidgetGeometry(const QString& key, QWidget* widget, const vnPlacement& placement);
};
