/*
 * Paints the shadow strip over the default background in one style colour, with only its alpha
 * changing from left to right.
 */
#include "gui/wizard/wizardinsetshadowwidget.h"

#include "gui/style/vnstyle.h"

#include <QLinearGradient>
#include <QPainter>

namespace KVO {

void WizardInsetShadowWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const QRect edge(0, 0, 3, height());
    QColor start = vn_getColor(QStringLiteral("COLOR_BACKSTAGE_WIDGET_INSETSHADOW"));
    QColor end = start;
    // Alpha runs from 0 to 255, so both ends stay nearly transparent.
    start.setAlpha(5);
    end.setAlpha(20);
    QLinearGradient gradient(edge.topLeft(), edge.topRight());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    QPainter painter(this);
    painter.fillRect(edge, gradient);
}

} // namespace KVO
