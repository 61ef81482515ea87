#include "gui/print/formdocumentpainter.h"

#include "widgets/text/ownresourcedocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>
#include <utility>

namespace {

constexpr qreal kPageWidth = 595.28;
constexpr qreal kPageHeight = 841.89;
constexpr qreal kMargin = 56.0;
constexpr qreal kHeaderHeight = 28.0;
constexpr qreal kLabelShare = 0.62;
constexpr qreal kTop = kMargin + kHeaderHeight;
constexpr qreal kBottom = kPageHeight - kMargin;
constexpr qreal kWidth = kPageWidth - 2 * kMargin;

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

// By FormDocumentPainter::Kind (Html has no line style of its own).
Style styleOf(int kind)
{
    static const Style styles[] = {
        {16, true, false, 24, 0},   // Title
        {10, false, false, 14, 0},  // HeadLine
        {9, false, true, 13, 6},    // Remark
        {14, true, false, 22, 22},  // Group
        {12, true, false, 20, 14},  // FormTitle
        {10, true, false, 16, 6},   // Section
        {9, false, false, 13, 0},   // Row
        {9, false, false, 13, 0},   // Html
    };
    return styles[kind];
}

// HTML is laid out as if on a device of 72 dots per inch, so that its point
// sizes are the painter's units whatever device it later draws on.
QPaintDevice* pointDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// A table row whose cell breaks over two sheets would be drawn on both (the
// layout draws the whole cell and only clips it, and the clipped text stays
// in a PDF). The layout moves a row whole onto the next sheet when no cell's
// text begins above the sheet's foot: such a row gets the room down to the
// foot as top padding, which it keeps at the top of the next sheet. A row
// taller than a sheet still breaks.
// Answers whether it moved one.
bool keepTableRowsWhole(QTextDocument& document)
{
    const qreal sheet = document.pageSize().height();
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const auto pageOf = [sheet](qreal y) { return int(std::floor(y / sheet)); };
    bool movedAny = false;
    for (bool moved = true; moved;) {
        moved = false;
        for (QTextBlock block = document.begin(); block.isValid() && !moved; block = block.next()) {
            QTextTable* table = QTextCursor(block).currentTable();
            const QTextLayout* lines = block.layout();
            if (!table || !lines || lines->lineCount() < 2)
                continue;
            const QRectF box = layout->blockBoundingRect(block);
            const QTextLine last = lines->lineAt(lines->lineCount() - 1);
            const int page = pageOf(box.top() + lines->lineAt(0).y());
            if (box.height() >= sheet || page == pageOf(box.top() + last.y() + last.height() - 0.5))
                continue;
            const int row = table->cellAt(block.position()).row();
            qreal rowTop = box.top();
            for (int column = 0; column < table->columns(); ++column)
                rowTop = qMin(rowTop, layout->blockBoundingRect(table->cellAt(row, column).firstCursorPosition().block()).top());
            // The layout scales paddings by the device's resolution: a row
            // not moved yet gets the rest on the next pass.
            const qreal room = (page + 1) * sheet - rowTop + 1;
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextTableCellFormat format = cell.format().toTableCellFormat();
                const qreal padding = format.hasProperty(QTextFormat::TableCellTopPadding)
                                          ? format.topPadding()
                                          : table->format().cellPadding();
                format.setTopPadding(padding + room);
                cell.setFormat(format);
            }
            document.pageCount();  // lays the document out again
            moved = true;
            movedAny = true;
        }
    }
    return movedAny;
}

// A heading (h1 to h6) goes with its first two rows of text: when they
// begin or end on a later sheet, a page break before the heading takes it
// over to them. A heading at a sheet's top stays. Answers whether it moved
// one.
bool keepHeadingsWithNext(QTextDocument& document)
{
    const qreal sheet = document.pageSize().height();
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const auto pageOf = [sheet](qreal y) { return int(std::floor(y / sheet)); };
    bool movedAny = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.headingLevel() == 0 || (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            continue;
        const QRectF heading = layout->blockBoundingRect(block);
        const int page = pageOf(heading.top());
        if (heading.top() - page * sheet < 1)
            continue;
        // The rows after it: blocks side by side in a table row share a top.
        qreal end = heading.bottom();
        QList<qreal> rowTops;
        for (QTextBlock next = block.next(); next.isValid(); next = next.next()) {
            const QRectF box = layout->blockBoundingRect(next);
            if (box.height() <= 0)
                continue;
            if (!rowTops.contains(box.top())) {
                if (rowTops.size() == 2)
                    break;
                rowTops.append(box.top());
            }
            end = qMax(end, box.bottom());
        }
        if (rowTops.isEmpty() || pageOf(end - 0.5) == page)
            continue;
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
        document.pageCount();  // lays the document out again
        movedAny = true;
    }
    return movedAny;
}

} // namespace

FormDocumentPainter::FormDocumentPainter(const FormDocument& document) : m_document(document)
{
    layout();
}

FormDocumentPainter::~FormDocumentPainter() = default;
FormDocumentPainter::FormDocumentPainter(FormDocumentPainter&&) noexcept = default;
FormDocumentPainter& FormDocumentPainter::operator=(FormDocumentPainter&&) noexcept = default;

QSizeF FormDocumentPainter::pageSize()
{
    return QSizeF(kPageWidth, kPageHeight);
}

void FormDocumentPainter::keepTogether(QTextDocument& document)
{
    // A row moved down can push a heading to a sheet's foot, and a heading
    // moved over can bring a row to a break.
    for (bool moved = true; moved;) {
        const bool rows = keepTableRowsWhole(document);
        const bool headings = keepHeadingsWithNext(document);
        moved = rows || headings;
    }
}

void FormDocumentPainter::layout()
{
    int page = 0;
    qreal y = kTop;
    const auto place = [&](Kind kind, const QString& label, const QString& value, qreal keepWithNext) {
        const Style style = styleOf(int(kind));
        qreal before = y == kTop ? 0 : style.spaceBefore;
        if (y + before + style.height + keepWithNext > kBottom && y > kTop) {
            ++page;
            y = kTop;
            before = 0;
        }
        y += before + style.height;
        m_lines.append({kind, label, value, page, y});
    };

    // The document's head and a group's heading go with the HTML page after
    // them when that page needs sheets of its own: never a sheet with the
    // head alone, never a heading at the foot of one.
    const bool htmlFirst = !m_document.forms.isEmpty() && !m_document.forms.first().html.isEmpty();
    QString headHtml;
    if (htmlFirst) {
        headHtml = QStringLiteral("<h2>%1</h2><p>").arg(m_document.title.toHtmlEscaped());
        for (const QString& line : m_document.headLines)
            headHtml += line.toHtmlEscaped() + QStringLiteral("<br>");
        headHtml += QStringLiteral("</p>");
        if (!m_document.remark.isEmpty())
            headHtml += QStringLiteral("<p>%1</p>").arg(m_document.remark.toHtmlEscaped());
    } else {
        place(Kind::Title, m_document.title, QString(), 0);
        for (const QString& line : m_document.headLines)
            place(Kind::HeadLine, line, QString(), 0);
        if (!m_document.remark.isEmpty())
            place(Kind::Remark, m_document.remark, QString(), 0);
    }
    const qreal rowHeight = styleOf(int(Kind::Row)).height;
    QString group;
    for (const FormDocumentForm& form : m_document.forms) {
        QString groupHtml;
        if (form.group != group) {
            group = form.group;
            if (!group.isEmpty() && !form.html.isEmpty())
                groupHtml = QStringLiteral("<h2>%1</h2>").arg(group.toHtmlEscaped());
            else if (!group.isEmpty())
                place(Kind::Group, group, QString(), styleOf(int(Kind::FormTitle)).height + 2 * rowHeight);
        }
        if (!form.html.isEmpty()) {
            const qreal end = layoutHtml(form, std::exchange(headHtml, QString()) + groupHtml, page, y);
            page = m_lines.last().page;
            y = end;
            continue;
        }
        place(Kind::FormTitle, form.title, QString(), 2 * rowHeight);
        for (const FormDocumentRow& row : form.rows) {
            if (row.isSection)
                place(Kind::Section, row.label, QString(), rowHeight);
            else
                place(Kind::Row, row.label, row.value, 0);
        }
    }
    m_pages = page + 1;
}

qreal FormDocumentPainter::layoutHtml(const FormDocumentForm& form, const QString& before, int page, qreal y)
{
    // The page's pictures (the notice's arrows) come from our resources.
    auto document = std::make_unique<KVO::OwnResourceDocument>();
    document->documentLayout()->setPaintDevice(pointDevice());
    QFont font(QStringLiteral("Sans Serif"));
    font.setPointSizeF(9);
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    document->setHtml(before + QStringLiteral("<h3>%1</h3>").arg(form.title.toHtmlEscaped()) + form.html);
    const qreal sheet = kBottom - kTop;
    document->setPageSize(QSizeF(kWidth, sheet));
    const int index = int(m_html.size());
    int count = document->pageCount();
    const qreal height = document->size().height();
    // A page that fits below what stands on the sheet stays there; a longer
    // one begins there too, when a few rows fit, and goes on over as many
    // sheets as it needs: a first empty block of no height keeps the sheet's
    // used part free (the layout drops the top margin of a document's first
    // block, never the bottom margin of a block before it).
    const qreal top = y == kTop ? kTop : y + styleOf(int(Kind::FormTitle)).spaceBefore;
    if (count == 1 && top + height <= kBottom) {
        m_html.push_back(std::move(document));
        Line line{Kind::Html, form.title, QString(), page, top};
        line.html = index;
        m_lines.append(line);
        return top + height;
    }
    int first = page;
    if (y > kTop && kBottom - top >= 4 * styleOf(int(Kind::Row)).height) {
        QTextCursor start(document.get());
        start.insertBlock();
        start.movePosition(QTextCursor::Start);
        QTextBlockFormat spacer;
        spacer.setLineHeight(0, QTextBlockFormat::FixedHeight);
        const qreal used = top - kTop;
        spacer.setBottomMargin(used);
        start.setBlockFormat(spacer);
        // The layout scales margins by the device's resolution against the
        // screen's: measured once, the margin is set to come out as wanted.
        const qreal placed = document->documentLayout()->blockBoundingRect(document->begin().next()).top();
        if (placed > 0 && !qFuzzyCompare(placed, used)) {
            spacer.setBottomMargin(used * used / placed);
            start.setBlockFormat(spacer);
        }
    } else if (y > kTop) {
        first = page + 1;
    }
    keepTogether(*document);
    count = document->pageCount();
    m_html.push_back(std::move(document));
    for (int i = 0; i < count; ++i) {
        Line line{Kind::Html, form.title, QString(), first + i, kTop};
        line.html = index;
        line.htmlPage = i;
        m_lines.append(line);
    }
    return kBottom;
}

void FormDocumentPainter::paintPage(QPainter* painter, int page) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
    painter->setPen(Qt::black);

    // Running header: title and copy at the left, the page at the right.
    const Style headerStyle{8, false, false, 12, 0};
    painter->setFont(fontOf(headerStyle));
    const QRectF header(kMargin, kMargin, kWidth, 14);
    QString left = m_document.title;
    if (!m_document.copyLine.isEmpty())
        left += QStringLiteral(" \u2013 ") + m_document.copyLine;
    painter->drawText(header, Qt::AlignLeft | Qt::AlignVCenter, left);
    painter->drawText(header, Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("Seite %1 von %2").arg(page + 1).arg(m_pages));
    painter->setPen(QPen(kRule, 0.5));
    painter->drawLine(QPointF(kMargin, kMargin + 18), QPointF(kMargin + kWidth, kMargin + 18));

    for (const Line& line : m_lines) {
        if (line.page != page)
            continue;
        if (line.kind == Kind::Html) {
            QTextDocument& document = *m_html[size_t(line.html)];
            const qreal height = document.pageSize().height();
            painter->save();
            // The sheet's own clip: a table row the layout splits over two
            // sheets is drawn beyond the page's rectangle it is given.
            painter->setClipRect(QRectF(kMargin, kTop, kWidth, kBottom - kTop), Qt::IntersectClip);
            painter->translate(kMargin, line.y - line.htmlPage * height);
            document.drawContents(painter, QRectF(0, line.htmlPage * height, kWidth, height));
            painter->restore();
            continue;
        }
        const Style style = styleOf(int(line.kind));
        const QFont font = fontOf(style);
        const QFontMetricsF metrics(font);
        painter->setFont(font);
        painter->setPen(line.kind == Kind::Remark ? QColor(90, 90, 90) : QColor(Qt::black));
        const qreal baseline = line.y - (style.height - metrics.ascent() - metrics.descent()) / 2 - metrics.descent();
        if (line.kind == Kind::Row) {
            const qreal labelWidth = kWidth * kLabelShare;
            painter->drawText(QPointF(kMargin + 8, baseline),
                              metrics.elidedText(line.label, Qt::ElideRight, labelWidth - 16));
            const QString value = metrics.elidedText(line.value, Qt::ElideRight, kWidth - labelWidth);
            painter->drawText(QPointF(kMargin + kWidth - metrics.horizontalAdvance(value), baseline), value);
            painter->setPen(QPen(QColor(225, 225, 225), 0.4));
            painter->drawLine(QPointF(kMargin + 8, line.y), QPointF(kMargin + kWidth, line.y));
            continue;
        }
        painter->drawText(QPointF(kMargin, baseline), metrics.elidedText(line.label, Qt::ElideRight, kWidth));
        if (line.kind == Kind::FormTitle || line.kind == Kind::Group) {
            painter->setPen(QPen(kRule, line.kind == Kind::Group ? 1.6 : 0.8));
            painter->drawLine(QPointF(kMargin, line.y), QPointF(kMargin + kWidth, line.y));
        }
    }
    painter->restore();
}
