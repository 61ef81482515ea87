#include "widgets/flyout/flyout.h"

#include "widgets/style/css.h"
#include "widgets/util/kithelpers.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QScreen>
#include <QVBoxLayout>

namespace KVO {

namespace {
const int border = 1;
const qreal cornerRadius = 6;
const int pointerHalfWidth = 9;

Qt::WindowFlags windowFlagsFor(int flags)
{
    return Qt::FramelessWindowHint | ((flags & Flyout::ClosesOnOutsideClick) ? Qt::Popup : Qt::Tool);
}
} // namespace

Flyout::Flyout(QWidget* anchor, const QPoint& point, int flags, QWidget* parent)
    : Flyout(anchor, flags, parent)
{
    m_point = point;
    applyMargins();
}

Flyout::Flyout(QWidget* anchor, int flags, QWidget* parent)
    : QWidget(parent, windowFlagsFor(flags)), m_anchor(anchor), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("kvoFlyout"));
    setContentsMargins(10, 10, 10, 10);
    m_layout->setSpacing(0);
    applyMargins();
}

void Flyout::setContent(QWidget* content)
{
    if (replaceOwnedWidget(m_content, content))
        m_layout->addWidget(content);
}

void Flyout::setPointerPosition(int position)
{
    m_pointerPosition = position;
    m_side = position == 0 ? FlyoutGeometry::NoPointer : FlyoutGeometry::PointerOnTop;
    applyMargins();
    if (isVisible())
        place();
}

void Flyout::setDeleteOnClose(bool on)
{
    setAttribute(Qt::WA_DeleteOnClose, on);
}

void Flyout::applyMargins()
{
    // One pointer strip on the side the pointer is on; the size stays the
    // same whichever side that is, so placing never changes it.
    const bool pointer = m_pointerPosition != 0 && (m_anchor || m_point);
    const bool bottom = m_side == FlyoutGeometry::PointerOnBottom;
    m_layout->setContentsMargins(border, border + (pointer && !bottom ? flyoutPointerHeight : 0), border,
                                 border + (pointer && bottom ? flyoutPointerHeight : 0));
}

FlyoutGeometry Flyout::placement() const
{
    const bool pointer = m_pointerPosition != 0 && (m_anchor || m_point);
    QRect anchorRect;
    const QScreen* display = nullptr;
    if (m_anchor) {
        anchorRect = QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
        display = m_anchor->screen();
    } else if (m_point) {
        anchorRect = QRect(*m_point, QSize(1, 1));
        display = QGuiApplication::screenAt(*m_point);
    }
    if (!display)
        display = QGuiApplication::primaryScreen();
    const QRect screen = display ? display->availableGeometry() : QRect(QPoint(0, 0), size());
    if (anchorRect.isNull())
        anchorRect = screen;
    return placeFlyout(anchorRect, m_point, size(), pointer ? m_pointerPosition : 0, screen);
}

void Flyout::place()
{
    adjustSize();
    const FlyoutGeometry geometry = placement();
    m_side = geometry.side;
    m_pointerOffset = geometry.pointerOffset;
    applyMargins();
    move(geometry.frame.topLeft());
    applyMask();
    update();
}

void Flyout::applyMask()
{
    // The window is cut to the outline, with room for the whole border line,
    // so no compositor is needed for the round corners and the pointer.
    const QPainterPath shape = outline();
    QPainterPathStroker border;
    border.setWidth(2);
    setMask(QRegion(shape.united(border.createStroke(shape)).toFillPolygon().toPolygon()));
}

QPainterPath Flyout::outline() const
{
    QRectF body = QRectF(rect());
    if (m_side == FlyoutGeometry::PointerOnTop)
        body.setTop(flyoutPointerHeight);
    else if (m_side == FlyoutGeometry::PointerOnBottom)
        body.setBottom(body.bottom() - flyoutPointerHeight);
    QPainterPath path;
    path.addRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    if (m_side != FlyoutGeometry::NoPointer) {
        const qreal x = m_pointerOffset;
        const bool top = m_side == FlyoutGeometry::PointerOnTop;
        const qreal base = top ? body.top() + 1 : body.bottom() - 1;
        const qreal tip = top ? 0.5 : height() - 0.5;
        QPainterPath pointer;
        pointer.moveTo(x - pointerHalfWidth, base);
        pointer.lineTo(x, tip);
        pointer.lineTo(x + pointerHalfWidth, base);
        pointer.closeSubpath();
        path = path.united(pointer);
    }
    return path;
}

void Flyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        place();
}

void Flyout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyMask();
}

void Flyout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Css& css = Css::instance();
    painter.setPen(QPen(css.color(QStringLiteral("COLOR_FLYOUT_BORDER")), border));
    painter.setBrush(css.color(QStringLiteral("COLOR_FLYOUT_BACKGROUND")));
    painter.drawPath(outline());
}

void Flyout::keepClearOf(const QRect& area)
{
    moveWindowClearOf(this, area);
}

void Flyout::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace KVO
