#include "gui/print/formdocumentview.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kGap = 16;
// Screen pixels per point: a page about as large as on paper.
constexpr qreal kScale = 1.25;

} // namespace

class FormDocumentView::Pages : public QWidget
{
public:
    Pages(const FormDocumentPainter& painter, QWidget* parent) : QWidget(parent), m_painter(painter) { setScale(kScale); }

    void setScale(qreal scale)
    {
        m_scale = scale;
        const QSizeF page = FormDocumentPainter::pageSize() * m_scale;
        setFixedSize(int(page.width()) + 2 * kGap, m_painter.pageCount() * (int(page.height()) + kGap) + kGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(128, 128, 128));
        const QSizeF page = FormDocumentPainter::pageSize() * m_scale;
        for (int i = 0; i < m_painter.pageCount(); ++i) {
            const QRect area(kGap, kGap + i * (int(page.height()) + kGap), int(page.width()), int(page.height()));
            if (!area.intersects(event->rect()))
                continue;
            painter.save();
            painter.translate(area.topLeft());
            painter.scale(m_scale, m_scale);
            m_painter.paintPage(&painter, i);
            painter.restore();
        }
    }

private:
    const FormDocumentPainter& m_painter;
    qreal m_scale = kScale;
};

FormDocumentView::FormDocumentView(const FormDocument& document, QWidget* parent)
    : QScrollArea(parent), m_painter(document)
{
    setObjectName(QStringLiteral("formDocumentView"));
    setAlignment(Qt::AlignHCenter);
    setWidget(new Pages(m_painter, this));
}

void FormDocumentView::setZoom(qreal zoom)
{
    static_cast<Pages*>(widget())->setScale(kScale * zoom);
}
