#include "widgets/buttons/kvobutton.h"

#include "widgets/style/css.h"
#include "widgets/util/kithelpers.h"

#include <QPainter>

namespace KVO {

namespace {
const int dismissSize = 20;
const int clearSize = 16;

QString styleName(int style)
{
    switch (style) {
    case Button::Primary: return QStringLiteral("primary");
    case Button::Tool: return QStringLiteral("tool");
    case Button::Dismiss: return QStringLiteral("dismiss");
    case Button::Clear: return QStringLiteral("clear");
    default: return QStringLiteral("standard");
    }
}
} // namespace

Button::Button(QWidget* parent, int style)
    : QPushButton(parent)
{
    setButtonStyle(style);
}

Button::Button(const QString& text, QWidget* parent, int style)
    : QPushButton(text, parent)
{
    setButtonStyle(style);
}

void Button::setButtonStyle(int value)
{
    m_style = value;
    setFlat(value == Tool || drawsCross());
    setAttribute(Qt::WA_Hover, drawsCross());
    setCursor(drawsCross() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (drawsCross() && toolTip().isEmpty())
        setToolTip(value == Dismiss ? QStringLiteral("Schließen") : QStringLiteral("Filter zurücksetzen"));
    setStyleProperty(this, "buttonStyle", styleName(value));
    updateGeometry();
}

QSize Button::sizeHint() const
{
    if (m_style == Dismiss)
        return QSize(dismissSize, dismissSize);
    if (m_style == Clear)
        return QSize(clearSize, clearSize);
    return QPushButton::sizeHint();
}

QSize Button::minimumSizeHint() const
{
    return drawsCross() ? sizeHint() : QPushButton::minimumSizeHint();
}

void Button::paintEvent(QPaintEvent* event)
{
    if (!drawsCross()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Css& css = Css::instance();
    const bool lit = isDown() || underMouse();
    const QColor color = !isEnabled() ? css.color(QStringLiteral("COLOR_TEXT_DISABLED"))
                         : lit        ? css.color(QStringLiteral("COLOR_FOCUS"))
                                      : css.color(QStringLiteral("BASECOLOR_DARK_GRAY"));
    const qreal arm = qMin(width(), height()) * 0.22;
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
    if (hasFocus()) {
        painter.setPen(QPen(css.color(QStringLiteral("COLOR_FOCUS")), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

} // namespace KVO
