#include "elster/preview/elsterdocumentpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace {

constexpr qreal kPageWidth = 595.28;
constexpr qreal kPageHeight = 841.89;
constexpr qreal kMargin = 56.0;
constexpr qreal kHeaderHeight = 28.0;
constexpr qreal kLabelShare = 0.62;

struct Style
{
    int pixelSize;
    bool bold;
    bool italic;
    qreal height;      // the line's height
    qreal spaceBefore;
};

QFont fontOf(const Style& style)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(style.pixelSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

const QColor kRule(150, 150, 150);

// By ElsterDocumentPainter::Kind.
Style styleOf(int kind)
{
    static const Style styles[] = {
        {16, true, false, 24, 0},   // Title
        {10, false, false, 14, 0},  // HeadLine
        {9, false, true, 13, 6},    // Remark
        {12, true, false, 20, 14},  // FormTitle
        {10, true, false, 16, 6},   // Section
        {9, false, false, 13, 0},   // Row
    };
    return styles[kind];
}

} // namespace

ElsterDocumentPainter::ElsterDocumentPainter(const ElsterDocument& document) : m_document(document)
{
    layout();
}

QSizeF ElsterDocumentPainter::pageSize()
{
    return QSizeF(kPageWidth, kPageHeight);
}

void ElsterDocumentPainter::layout()
{
    const qreal top = kMargin + kHeaderHeight;
    const qreal bottom = kPageHeight - kMargin;
    int page = 0;
    qreal y = top;
    const auto place = [&](Kind kind, const QString& label, const QString& value, qreal keepWithNext) {
        const Style style = styleOf(int(kind));
        qreal before = y == top ? 0 : style.spaceBefore;
        if (y + before + style.height + keepWithNext > bottom && y > top) {
            ++page;
            y = top;
            before = 0;
        }
        y += before + style.height;
        m_lines.append({kind, label, value, page, y});
    };

    place(Kind::Title, m_document.title, QString(), 0);
    for (const QString& line : m_document.headLines)
        place(Kind::HeadLine, line, QString(), 0);
    if (!m_document.remark.isEmpty())
        place(Kind::Remark, m_document.remark, QString(), 0);
    const qreal rowHeight = styleOf(int(Kind::Row)).height;
    for (const ElsterDocumentForm& form : m_document.forms) {
        place(Kind::FormTitle, form.title, QString(), 2 * rowHeight);
        for (const ElsterDocumentRow& row : form.rows) {
            if (row.isSection)
                place(Kind::Section, row.label, QString(), rowHeight);
            else
                place(Kind::Row, row.label, row.value, 0);
        }
    }
    m_pages = page + 1;
}

void ElsterDocumentPainter::paintPage(QPainter* painter, int page) const
{
    const qreal width = kPageWidth - 2 * kMargin;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
    painter->setPen(Qt::black);

    // Running header.
    const Style headerStyle{8, false, false, 12, 0};
    painter->setFont(fontOf(headerStyle));
    const QRectF header(kMargin, kMargin, width, 14);
    painter->drawText(header, Qt::AlignLeft | Qt::AlignVCenter, m_document.title);
    painter->drawText(header, Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("Seite %1 von %2").arg(page + 1).arg(m_pages));
    painter->setPen(QPen(kRule, 0.5));
    painter->drawLine(QPointF(kMargin, kMargin + 18), QPointF(kMargin + width, kMargin + 18));

    for (const Line& line : m_lines) {
        if (line.page != page)
            continue;
        const Style style = styleOf(int(line.kind));
        const QFont font = fontOf(style);
        const QFontMetricsF metrics(font);
        painter->setFont(font);
        painter->setPen(line.kind == Kind::Remark ? QColor(90, 90, 90) : QColor(Qt::black));
        const qreal baseline = line.y - (style.height - metrics.ascent() - metrics.descent()) / 2 - metrics.descent();
        if (line.kind == Kind::Row) {
            const qreal labelWidth = width * kLabelShare;
            painter->drawText(QPointF(kMargin + 8, baseline),
                              metrics.elidedText(line.label, Qt::ElideRight, labelWidth - 16));
            const QString value = metrics.elidedText(line.value, Qt::ElideRight, width - labelWidth);
            painter->drawText(QPointF(kMargin + width - metrics.horizontalAdvance(value), baseline), value);
            painter->setPen(QPen(QColor(225, 225, 225), 0.4));
            painter->drawLine(QPointF(kMargin + 8, line.y), QPointF(kMargin + width, line.y));
            continue;
        }
        painter->drawText(QPointF(kMargin, baseline), metrics.elidedText(line.label, Qt::ElideRight, width));
        if (line.kind == Kind::FormTitle) {
            painter->setPen(QPen(kRule, 0.8));
            painter->drawLine(QPointF(kMargin, line.y), QPointF(kMargin + width, line.y));
        }
    }
    painter->restore();
}
