#include "kvoservices/interaction/modalabove.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace KvoServices {

namespace {

// Whether the window is one of those the modal window stands on: its
// parent's window, and theirs in turn.
bool blockedBy(const QWidget* window, const QWidget* modal)
{
    for (const QWidget* parent = modal->parentWidget(); parent; parent = parent->window()->parentWidget()) {
        if (parent->window() == window)
            return true;
    }
    return false;
}

} // namespace

ModalAbove::ModalAbove()
{
    qApp->installEventFilter(this);
}

ModalAbove::~ModalAbove()
{
    qApp->removeEventFilter(this);
}

bool ModalAbove::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show && event->type() != QEvent::WindowActivate)
        return false;
    auto* window = qobject_cast<QWidget*>(watched);
    QWidget* modal = QApplication::activeModalWidget();
    if (!window || !window->isWindow() || !modal || window == modal || !blockedBy(window, modal))
        return false;
    // Once the window system has shown the other window.
    const QPointer<QWidget> box(modal);
    QTimer::singleShot(0, box, [box] {
        if (box && box->isVisible()) {
            box->raise();
            box->activateWindow();
        }
    });
    return false;
}

} // namespace KvoServices
