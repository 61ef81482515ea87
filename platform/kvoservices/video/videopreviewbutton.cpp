#include "kvoservices/video/videopreviewbutton.h"

#include <QPainter>

namespace KvoServices {

namespace {
const QSize previewSize(320, 180);
const int borderWidth = 2;
} // namespace

VideoPreviewButton::VideoPreviewButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("VideoPreviewButton"));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VideoPreviewButton::setBackgroundImage(int state, const QPixmap& image)
{
    if (isState(state))
        m_background[state] = image;
}

void VideoPreviewButton::setForegroundImage(int state, const QPixmap& image)
{
    if (isState(state))
        m_foreground[state] = image;
}

void VideoPreviewButton::setBorderColor(int state, const QColor& color)
{
    if (isState(state))
        m_border[state] = color;
}

QPixmap VideoPreviewButton::backgroundImage(int state) const
{
    return isState(state) ? m_background[state] : QPixmap();
}

QPixmap VideoPreviewButton::foregroundImage(int state) const
{
    return isState(state) ? m_foreground[state] : QPixmap();
}

QColor VideoPreviewButton::borderColor(int state) const
{
    return isState(state) ? m_border[state] : QColor();
}

int VideoPreviewButton::currentState() const
{
    if (isDown())
        return Pressed;
    if (underMouse())
        return Hover;
    return hasFocus() ? Focus : Normal;
}

QSize VideoPreviewButton::sizeHint() const
{
    return previewSize;
}

void VideoPreviewButton::paintEvent(QPaintEvent*)
{
    const int state = currentState();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_background[state].isNull())
        painter.drawPixmap(rect(), m_background[state]);
    const QPixmap& front = m_foreground[state];
    if (!front.isNull()) {
        const QSize size = front.size() / front.devicePixelRatio();
        painter.drawPixmap(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), front);
    }
    if (m_border[state].isValid()) {
        painter.setPen(QPen(m_border[state], borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(borderWidth / 2.0, borderWidth / 2.0, -borderWidth / 2.0,
                                                 -borderWidth / 2.0));
    }
}

} // namespace KvoServices
