#include "widgets/buttons/toggleswitch.h"

#include "widgets/style/css.h"

#include <QPainter>

namespace KVO {

namespace {
const QSize switchSize(36, 20);
const int textGap = 8;
} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const
{
    return switchSize + QSize(4, 4);
}

QRect ToggleSwitch::switchRect() const
{
    return QRect(QPoint(2, (height() - switchSize.height()) / 2), switchSize);
}

void ToggleSwitch::paintSwitch(QPainter& painter) const
{
    const Css& css = Css::instance();
    const QRectF track = switchRect();
    const qreal radius = track.height() / 2;
    QColor color = css.color(isChecked() ? QStringLiteral("COLOR_TOGGLE_ON") : QStringLiteral("COLOR_TOGGLE_OFF"));
    if (!isEnabled())
        color = css.color(QStringLiteral("BASECOLOR_LIGHT_GRAY"));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 4;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(css.color(QStringLiteral("COLOR_WIDGET_BACKGROUND")));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        painter.setPen(QPen(css.color(QStringLiteral("COLOR_FOCUS")), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-1.5, -1.5, 1.5, 1.5), radius + 1.5, radius + 1.5);
    }
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSwitch(painter);
}

RadioToggle::RadioToggle(QWidget* parent)
    : ToggleSwitch(parent)
{
}

QString RadioToggle::stateText() const
{
    return isChecked() ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

QSize RadioToggle::sizeHint() const
{
    const int text = qMax(fontMetrics().horizontalAdvance(QStringLiteral("Ja")),
                          fontMetrics().horizontalAdvance(QStringLiteral("Nein")));
    return ToggleSwitch::sizeHint() + QSize(textGap + text, 0);
}

void RadioToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSwitch(painter);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect text = rect().adjusted(switchRect().right() + textGap, 0, 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, stateText());
}

PixmapToggle::PixmapToggle(QWidget* parent)
    : ToggleSwitch(parent)
{
}

void PixmapToggle::setPixmaps(const QPixmap& checked, const QPixmap& unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    updateGeometry();
    update();
}

QSize PixmapToggle::sizeHint() const
{
    if (m_checked.isNull() || m_unchecked.isNull())
        return ToggleSwitch::sizeHint();
    const qreal ratio = m_checked.devicePixelRatio();
    return (m_checked.size() / ratio).expandedTo(m_unchecked.size() / ratio);
}

void PixmapToggle::paintEvent(QPaintEvent* event)
{
    if (m_checked.isNull() || m_unchecked.isNull()) {
        ToggleSwitch::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QPixmap& shown = isChecked() ? m_checked : m_unchecked;
    const QSize size = shown.size() / shown.devicePixelRatio();
    painter.drawPixmap(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), shown);
}

} // namespace KVO
