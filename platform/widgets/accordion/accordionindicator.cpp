#include "widgets/accordion/accordionindicator.h"

#include "widgets/accordion/accordionpart.h"
#include "widgets/style/css.h"

#include <QPainter>

namespace KVO {

AccordionIndicator::AccordionIndicator(AccordionPart* part, QWidget* parent)
    : QWidget(parent), m_part(part), m_state(part ? part->state() : AccordionClosed)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (part)
        connect(part, &AccordionPart::stateChanged, this, &AccordionIndicator::showState);
}

QSize AccordionIndicator::sizeHint() const
{
    return QSize(16, 16);
}

void AccordionIndicator::showState(KVO::AccordionState state)
{
    m_state = state;
    update();
}

void AccordionIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Css::instance().color(QStringLiteral("BASECOLOR_DARK_GRAY")), 1.6, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = QRectF(rect()).center();
    const qreal a = 3.5;
    if (m_state == AccordionOpen)
        painter.drawPolyline(QPolygonF({c + QPointF(-a, -a / 2), c + QPointF(0, a / 2), c + QPointF(a, -a / 2)}));
    else
        painter.drawPolyline(QPolygonF({c + QPointF(-a / 2, -a), c + QPointF(a / 2, 0), c + QPointF(-a / 2, a)}));
}

} // namespace KVO
