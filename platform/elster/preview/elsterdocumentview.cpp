#include "elster/preview/elsterdocumentview.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kGap = 16;
// Screen pixels per point: a page about as large as on paper.
constexpr qreal kScale = 1.25;

} // namespace

class ElsterDocumentView::Pages : public QWidget
{
public:
    Pages(const ElsterDocumentPainter& painter, QWidget* parent) : QWidget(parent), m_painter(painter)
    {
        const QSizeF page = ElsterDocumentPainter::pageSize() * kScale;
        setFixedSize(int(page.width()) + 2 * kGap, m_painter.pageCount() * (int(page.height()) + kGap) + kGap);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(128, 128, 128));
        const QSizeF page = ElsterDocumentPainter::pageSize() * kScale;
        for (int i = 0; i < m_painter.pageCount(); ++i) {
            const QRect area(kGap, kGap + i * (int(page.height()) + kGap), int(page.width()), int(page.height()));
            if (!area.intersects(event->rect()))
                continue;
            painter.save();
            painter.translate(area.topLeft());
            painter.scale(kScale, kScale);
            m_painter.paintPage(&painter, i);
            painter.restore();
        }
    }

private:
    const ElsterDocumentPainter& m_painter;
};

ElsterDocumentView::ElsterDocumentView(const ElsterDocument& document, QWidget* parent)
    : QScrollArea(parent), m_painter(document)
{
    setObjectName(QStringLiteral("elsterDocumentView"));
    setAlignment(Qt::AlignHCenter);
    setWidget(new Pages(m_painter, this));
}
