#include "base/window/kvoframelessmainwindowinterface.h"

#include <QEvent>

namespace KvoPlatformApi {

KvoFramelessMainWindowInterface::KvoFramelessMainWindowInterface(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
}

void KvoFramelessMainWindowInterface::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        emit windowFocusStateChanged(isActiveWindow());
    QMainWindow::changeEvent(event);
}

} // namespace KvoPlatformApi
