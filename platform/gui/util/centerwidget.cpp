#include "gui/util/centerwidget.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void vn_centerWidget(QWidget* widget, const QWidget* over)
{
    if (!widget)
        return;
    QScreen* screen = over && over->screen() ? over->screen() : widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QPoint centre = over ? over->mapToGlobal(over->rect().center()) : available.center();
    QRect frame(QPoint(), widget->frameGeometry().size());
    frame.moveCenter(centre);
    if (available.isValid()) {
        frame.moveRight(qMin(frame.right(), available.right()));
        frame.moveBottom(qMin(frame.bottom(), available.bottom()));
        frame.moveLeft(qMax(frame.left(), available.left()));
        frame.moveTop(qMax(frame.top(), available.top()));
    }
    widget->move(frame.topLeft());
}

void vn_fitOnScreen(QWidget* widget)
{
    if (!widget)
        return;
    QScreen* screen = QGuiApplication::screenAt(widget->geometry().center());
    if (!screen)
        screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame(widget->geometry().topLeft(), widget->size().boundedTo(available.size()));
    frame.moveLeft(qBound(available.left(), frame.left(), available.right() + 1 - frame.width()));
    frame.moveTop(qBound(available.top(), frame.top(), available.bottom() + 1 - frame.height()));
    widget->setGeometry(frame);
}
