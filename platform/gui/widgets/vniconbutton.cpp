#include "gui/widgets/vniconbutton.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Room for the asset's arrow after the text.
const int assetWidth = 18;
} // namespace

vnIconButton::vnIconButton(const QString& text, QWidget* parent, int iconSize)
    : KVO::IconButton(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")), parent)
{
    setObjectName(QStringLiteral("vnIconButton"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setCursor(Qt::PointingHandCursor);
    if (iconSize > 0)
        setIconSize(QSize(iconSize, iconSize));
}

void vnIconButton::setShowAsset(bool show)
{
    m_showAsset = show;
    updateGeometry();
    update();
}

QSize vnIconButton::sizeHint() const
{
    QSize size = KVO::IconButton::sizeHint();
    if (m_showAsset)
        size.rwidth() += assetWidth;
    return size;
}

void vnIconButton::paintEvent(QPaintEvent* event)
{
    KVO::IconButton::paintEvent(event);
    if (!m_showAsset)
        return;
    // A small downward arrow in the text colour, right of the text.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() - assetWidth / 2.0 - 1, height() / 2.0);
    QPainterPath arrow;
    arrow.moveTo(centre + QPointF(-4, -2));
    arrow.lineTo(centre + QPointF(4, -2));
    arrow.lineTo(centre + QPointF(0, 3));
    arrow.closeSubpath();
    painter.fillPath(arrow, palette().color(foregroundRole()));
}
