#include "widgets/scroll/scrollbar.h"

#include "widgets/util/kithelpers.h"

namespace KVO {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent, int style)
    : QScrollBar(orientation, parent)
{
    setScrollBarStyle(style);
}

void ScrollBar::setScrollBarStyle(int value)
{
    m_style = value;
    setStyleProperty(this, "scrollBarStyle", value == Slim ? QStringLiteral("slim") : QStringLiteral("normal"));
    updateGeometry();
}

void ScrollBar::paintEvent(QPaintEvent* event)
{
    if (!isEnabled() && property("DRAWHINT_NOPAINT_DISABLED").toBool())
        return;
    QScrollBar::paintEvent(event);
}

} // namespace KVO
