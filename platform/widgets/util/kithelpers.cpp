#include "widgets/util/kithelpers.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QWidget>

namespace KVO {

void setStyleProperty(QWidget* widget, const char* name, const QVariant& value)
{
    widget->setProperty(name, value);
    // A widget not polished yet takes the property with its first polish,
    // which drops any style the sheet worked out for it before.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

bool replaceOwnedWidget(QPointer<QWidget>& place, QWidget* widget)
{
    if (place == widget)
        return false;
    delete place;
    place = widget;
    return widget != nullptr;
}

QWidget* tabPageParent(QTabWidget* tabs)
{
    auto* stack = tabs->findChild<QStackedWidget*>(QStringLiteral("qt_tabwidget_stackedwidget"), Qt::FindDirectChildrenOnly);
    return stack ? static_cast<QWidget*>(stack) : tabs;
}

void moveWindowClearOf(QWidget* window, const QRect& area)
{
    const QRect frame = window ? window->frameGeometry() : QRect();
    if (!window || !window->isVisible() || area.isNull() || !frame.intersects(area))
        return;
    const QScreen* display = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const QRect room = display->availableGeometry();
    const QSize size = frame.size();
    const int gap = 8;
    const QPoint candidates[] = {
        {area.right() + 1 + gap, frame.top()},
        {area.left() - gap - size.width(), frame.top()},
        {frame.left(), area.bottom() + 1 + gap},
        {frame.left(), area.top() - gap - size.height()},
    };
    for (const QPoint& topLeft : candidates) {
        QRect moved(topLeft, size);
        // Kept on the screen across the side it moved to.
        moved.moveTop(qBound(room.top(), moved.top(), qMax(room.top(), room.bottom() + 1 - size.height())));
        moved.moveLeft(qBound(room.left(), moved.left(), qMax(room.left(), room.right() + 1 - size.width())));
        if (room.contains(moved) && !moved.intersects(area)) {
            window->move(moved.topLeft() + (window->pos() - frame.topLeft()));
            return;
        }
    }
}

} // namespace KVO
