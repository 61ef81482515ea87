#include "widgets/lines/hairline.h"

#include "widgets/style/css.h"

#include <QPainter>

namespace KVO {

HairLine::HairLine(Qt::Orientation orientation, const QColor& color, int weight, QWidget* parent)
    : QWidget(parent), m_orientation(orientation),
      m_color(color.isValid() ? color : Css::instance().color(QStringLiteral("COLOR_HAIRLINE"))),
      m_weight(qMax(1, weight))
{
    applySize();
}

void HairLine::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation;
    applySize();
}

void HairLine::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void HairLine::setWeight(int weight)
{
    m_weight = qMax(1, weight);
    applySize();
}

void HairLine::applySize()
{
    // Reset the other direction first, so a turned line can stretch again.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (m_orientation == Qt::Horizontal) {
        setFixedHeight(m_weight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(m_weight);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    update();
}

void HairLine::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), m_color);
}

} // namespace KVO
