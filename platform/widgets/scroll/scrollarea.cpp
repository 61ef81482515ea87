#include "widgets/scroll/scrollarea.h"

#include "widgets/scroll/scrollbar.h"

#include <QScreen>

namespace KVO {

ScrollArea::ScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBar(new ScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ScrollBar(Qt::Horizontal, this));
}

LargerScrollArea::LargerScrollArea(QWidget* parent, int reservedWidth, int reservedHeight)
    : ScrollArea(parent), m_reservedWidth(reservedWidth), m_reservedHeight(reservedHeight)
{
}

QSize LargerScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    QSize hint(frame, frame);
    if (const QWidget* content = widget())
        hint += widgetResizable() ? content->sizeHint().expandedTo(content->minimumSize()) : content->size();
    else
        hint += QSize(12 * fontMetrics().height(), 8 * fontMetrics().height());
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        hint.rwidth() += verticalScrollBar()->sizeHint().width();
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        hint.rheight() += horizontalScrollBar()->sizeHint().height();
    if (const QScreen* display = screen()) {
        const QSize room = display->availableSize() - QSize(m_reservedWidth, m_reservedHeight);
        hint = hint.boundedTo(room);
    }
    return hint;
}

} // namespace KVO
