/*
 * Builds a print text call by call and renders it as HTML or RTF. The writing methods log their
 * call and add subset text to the last text block; a table gets a block of its own, so the order
 * of calls is the order of the output. toHtml() and headerLines() run the blocks through
 * SubsetRenderer, which reads them with RtfTokenizer and keeps tab stops, font and bold from line
 * to line, while toString() joins the blocks and converts only tables and characters outside
 * ASCII.
 */
#include "core/print/zprintstring.h"

#include "core/print/rtftokenizer.h"

#include <QRegularExpression>

namespace {

constexpr int kTextWidth = 170;

// Share of the text width, rounded down: 27 mm give 2700 / 170 = 15%. The lower bound catches the
// negative width that tab stops out of order would give.
QString percent(int millimetres)
{
    return QStringLiteral("%1%").arg(qBound(0, millimetres * 100 / kTextWidth, 100));
}

// Renders text of the subset to HTML, line by line; the header's lines go
// apart as plain text.
class SubsetRenderer
{
public:
    // Bold set before (e.g. before a table) holds on.
    explicit SubsetRenderer(bool bold = false) : m_pieces{bold ? QStringLiteral("<b>") : QString()}, m_bold(bold) {}

    // May be called again with more text: depth, stops, bold and the unfinished line carry over. A
    // control word must lie within one call, since each call has its own tokenizer.
    void feed(const QString& text);
    // What the last lines made, and the unfinished line as inline HTML.
    QString html() const { return m_html; }
    QString inlineHtml() const { return m_pieces.join(QLatin1Char(' ')); }
    QStringList headerLines() const { return m_header; }
    void finish()
    {
        // A line that only switched bold on shows nothing.
        const QString line = m_pieces.join(QString());
        if (!line.isEmpty() && line != QLatin1String("<b>"))
            endLine();
    }
    bool bold() const { return m_bold; }

private:
    struct Stop
    {
        int millimetres;
        bool right;
    };
    void control(const QString& word, int parameter, bool hasParameter);
    void character(QChar c);
    void setBold(bool on);
    void endLine();
    // Deeper groups inside the header belong to it as well; m_headerDepth 0 means that no header
    // is open.
    bool inHeader() const { return m_headerDepth > 0 && m_depth >= m_headerDepth; }

    QString m_html;
    QStringList m_header;
    // The open line, cut at its tabs. Never empty, as last() is called without a check; piece i >
    // 0 stands at stop i - 1.
    QStringList m_pieces;
    QVector<Stop> m_stops;
    bool m_nextRight = false;
    bool m_bold;
    int m_font = 0;
    int m_depth = 0;
    int m_headerDepth = 0;
    bool m_headerPending = false;
};

void SubsetRenderer::feed(const QString& text)
{
    RtfTokenizer tokens(text);
    RtfTokenizer::Token token;
    while (tokens.next(token)) {
        switch (token.kind) {
        case RtfTokenizer::Token::GroupStart:
            ++m_depth;
            // finish() comes before the depth is set, so a body line still open goes to the HTML
            // and not to the header.
            if (m_headerPending) {
                m_headerPending = false;
                finish();
                m_headerDepth = m_depth;
            }
            break;
        case RtfTokenizer::Token::GroupEnd:
            // The last header line must be ended while inHeader() still holds, thus before the
            // depths change.
            if (inHeader() && m_depth == m_headerDepth) {
                finish();
                m_headerDepth = 0;
            }
            m_depth = qMax(0, m_depth - 1);
            break;
        case RtfTokenizer::Token::Character:
            character(token.character);
            break;
        case RtfTokenizer::Token::ControlWord:
            // A backslash that ends the text shows as written.
            if (token.word.isEmpty()) {
                character(QLatin1Char('\\'));
                break;
            }
            // A missing number reads as 0 too, so only this flag tells "\b" (on) from "\b0" (off).
            bool hasParameter = false;
            const int parameter = token.value(&hasParameter);
            control(token.word, parameter, hasParameter);
            break;
        }
    }
}

void SubsetRenderer::control(const QString& word, int parameter, bool hasParameter)
{
    if (word == QLatin1String("b"))
        setBold(!hasParameter || parameter != 0);
    else if (word == QLatin1String("f"))
        m_font = parameter;
    else if (word == QLatin1String("tab"))
        m_pieces.append(QString());
    else if (word == QLatin1String("line") || word == QLatin1String("par"))
        endLine();
    else if (word == QLatin1String("pard"))
        m_stops.clear();
    else if (word == QLatin1String("tqr"))
        m_nextRight = true;
    else if (word == QLatin1String("tx")) {
        m_stops.append({parameter, m_nextRight});
        m_nextRight = false;
    } else if (word == QLatin1String("header"))
        m_headerPending = true;
    else if (word == QLatin1String("hline") && !inHeader())
        m_html += QStringLiteral("<hr>");
    // Any other word (font sizes among them) changes nothing in the HTML.
}

void SubsetRenderer::character(QChar c)
{
    QString text(c);
    if (m_font == 4 && c == QLatin1Char('J'))
        text = QString(QChar(0x263A));
    else if (m_font == 4 && c == QLatin1Char('L'))
        text = QString(QChar(0x2639));
    // Escaped here, so the tags added for bold are the only markup in a piece.
    m_pieces.last() += text.toHtmlEscaped();
}

void SubsetRenderer::setBold(bool on)
{
    // A repeated "\b" adds no second tag, which a single "\b0" could not close.
    if (on == m_bold)
        return;
    m_bold = on;
    m_pieces.last() += on ? QStringLiteral("<b>") : QStringLiteral("</b>");
}

void SubsetRenderer::endLine()
{
    // Each line becomes an element of its own, so bold is closed here and opened again in the new
    // line below; m_bold itself stays.
    if (m_bold)
        m_pieces.last() += QStringLiteral("</b>");
    if (inHeader()) {
        // Tab stops do not count in the header: the pieces "", "Name" and "Seite %pgn" give the
        // line "Name". A line of tabs alone, as endPageHeaderWithRule() writes, adds nothing.
        QStringList parts;
        for (const QString& piece : m_pieces) {
            // The page number stands in every page's head already.
            const QString plain = QString(piece).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
            if (!plain.contains(QLatin1String("%pgn")) && !plain.trimmed().isEmpty())
                parts.append(plain.trimmed());
        }
        if (!parts.isEmpty())
            m_header.append(parts.join(QLatin1Char(' ')));
    } else if (m_pieces.size() == 1) {
        m_html += m_pieces.first().isEmpty() ? QStringLiteral("<p>&nbsp;</p>")
                                             : QStringLiteral("<p>%1</p>").arg(m_pieces.first());
    } else {
        m_html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>");
        for (int i = 0; i < m_pieces.size(); ++i) {
            if (m_pieces.at(i).isEmpty())
                continue;
            // A piece reaches from its stop to the next one or to the text's end. With stops at 2,
            // 40 and 170 mm, piece 1 is 38 mm wide, 22%. A piece beyond the last stop starts at
            // 170 mm and gets 0%.
            const Stop at = i == 0 ? Stop{0, false} : m_stops.value(i - 1, Stop{kTextWidth, false});
            const int next = i < m_stops.size() ? m_stops.at(i).millimetres : kTextWidth;
            // One arg() call fills both places, so a "%1" in the text is not taken for a
            // placeholder.
            m_html += at.right ? QStringLiteral("<td align=\"right\">%1</td>").arg(m_pieces.at(i))
                               : QStringLiteral("<td width=\"%1\">%2</td>").arg(percent(next - at.millimetres), m_pieces.at(i));
        }
        m_html += QStringLiteral("</tr></table>");
    }
    m_pieces = QStringList{m_bold ? QStringLiteral("<b>") : QString()};
}

// A new renderer for each cell keeps bold or a font set in one cell out of the next; bold from
// before the table comes in through rowHtml().
QString cellHtml(const QString& text)
{
    SubsetRenderer renderer;
    renderer.feed(text);
    return renderer.inlineHtml();
}

// Each row is a table of its own, as its layout may differ from that of the row before.
QString rowHtml(const psRow& row, int padding, bool bold)
{
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"%1\"").arg(padding);
    if (row.background().isValid())
        html += QStringLiteral(" bgcolor=\"%1\"").arg(row.background().name());
    html += QStringLiteral("><tr>");
    const QStringList layout = row.layout().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < layout.size(); ++i) {
        const QString cell = layout.at(i).trimmed();
        const bool right = cell.startsWith(QLatin1Char('R'), Qt::CaseInsensitive);
        QString content = cellHtml(row.cells().value(i));
        int width = cell.mid(1).toInt();
        // With the layout "L1,L81,R27" and only the second cell filled, i = 1 takes in the empty
        // third: 81 + 27 = 108 mm, 63%, colspan 2, and i moves on past it.
        int span = 1;
        // A left-aligned text runs on into the empty cells after it.
        while (!right && !content.isEmpty() && i + span < layout.size() && row.cells().value(i + span).isEmpty())
            width += layout.at(i + span++).trimmed().mid(1).toInt();
        if ((bold || row.style() > 0) && !content.isEmpty())
            content = QStringLiteral("<b>%1</b>").arg(content);
        html += QStringLiteral("<td width=\"%1\"%2%3>%4</td>")
                    .arg(percent(width), span > 1 ? QStringLiteral(" colspan=\"%1\"").arg(span) : QString(),
                         right ? QStringLiteral(" align=\"right\"") : QString(), content);
        i += span - 1;
    }
    return html + QStringLiteral("</tr></table>");
}

// An inch is 1440 twips or 25.4 mm: 170 mm give 9638.
int twips(int millimetres)
{
    return qRound(millimetres * 1440 / 25.4);
}

QString tableRtf(const psTable& table)
{
    QString rtf;
    for (int r = 0; r < table.rows().size(); ++r) {
        const psRow& row = table.rows().at(r);
        rtf += QStringLiteral("{\\trowd\\trgaph%1\\trleft%2").arg(table.padding() * 20).arg(twips(table.indent()));
        if (r == 0 && table.hasHeader())
            rtf += QStringLiteral("\\trhdr");
        // "\cellx" wants right edges, not widths: "L1,L81,R27" without indent gives 1, 82 and 109
        // mm, thus 57, 4649 and 6180 twips.
        int edge = 0;
        const QStringList layout = row.layout().split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& cell : layout) {
            edge += cell.trimmed().mid(1).toInt();
            rtf += QStringLiteral("\\cellx%1").arg(twips(table.indent() + edge));
        }
        rtf += QStringLiteral(" \\pard\\intbl");
        if (table.fontSize() > 0)
            rtf += QStringLiteral("\\fs%1").arg(table.fontSize());
        rtf += QLatin1Char(' ');
        // Runs over the layout, not the cells, so that there is one "\cell" for each "\cellx"; a
        // missing cell is empty.
        for (int c = 0; c < layout.size(); ++c) {
            const QString text = row.cells().value(c);
            rtf += (row.style() > 0 && !text.isEmpty() ? QStringLiteral("{\\b %1}").arg(text) : text)
                   + QStringLiteral("\\cell ");
        }
        rtf += QStringLiteral("\\row}\n");
    }
    return rtf;
}

} // namespace

// Each part is padded to two hex digits: 255, 5, 16 give "#ff0510". Alpha is left out.
QString vnColor::name() const
{
    if (!isValid())
        return QString();
    return QStringLiteral("#%1%2%3")
        .arg(m_red, 2, 16, QLatin1Char('0'))
        .arg(m_green, 2, 16, QLatin1Char('0'))
        .arg(m_blue, 2, 16, QLatin1Char('0'));
}

QString vnColor::toString() const
{
    return isValid() ? QStringLiteral("%1,%2,%3,%4").arg(m_red).arg(m_green).arg(m_blue).arg(m_alpha)
                     : QStringLiteral("none");
}

void zPrintString::record(const QString& operation)
{
    m_operations.append(operation);
}

void zPrintString::write(const QString& text)
{
    if (m_blocks.isEmpty() || m_blocks.last().table)
        m_blocks.append(Block());
    m_blocks.last().text += text;
}

void zPrintString::doctitle(const QString& title)
{
    record(QStringLiteral("doctitle ") + title);
    m_title = title;
}

void zPrintString::append(const QString& text)
{
    record(QStringLiteral("append ") + text);
    write(text);
}

// The log keeps the value as given; only the written text is escaped.
void zPrintString::appendText(const QString& value)
{
    record(QStringLiteral("text ") + value);
    write(escape(value));
}

QString zPrintString::escape(const QString& value)
{
    QString escaped;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

void zPrintString::resetPar()
{
    record(QStringLiteral("resetPar"));
    // The blank ends the control word, here and in the methods below; otherwise letters after it
    // would run on into its name.
    write(QStringLiteral("\\pard "));
}

void zPrintString::setTab(int millimetres, int alignment)
{
    record(QStringLiteral("setTab %1 %2").arg(millimetres).arg(alignment));
    // Any alignment but 1 gives a left stop. "\tqr" must come before its "\tx", which uses it up.
    write((alignment == 1 ? QStringLiteral("\\tqr\\tx%1 ") : QStringLiteral("\\tx%1 ")).arg(millimetres));
}

void zPrintString::font(int size, int fontName)
{
    record(QStringLiteral("font %1 %2").arg(size).arg(fontName));
    write(QStringLiteral("\\f%1\\fs%2 ").arg(fontName).arg(size));
}

void zPrintString::bold(bool on)
{
    record(on ? QStringLiteral("bold on") : QStringLiteral("bold off"));
    write(on ? QStringLiteral("\\b ") : QStringLiteral("\\b0 "));
}

void zPrintString::tab(int count)
{
    record(QStringLiteral("tab %1").arg(count));
    write(QStringLiteral("\\tab ").repeated(count));
}

void zPrintString::linefeed(int count)
{
    record(QStringLiteral("linefeed %1").arg(count));
    write(QStringLiteral("\\line ").repeated(count));
}

// Only logged: the rule is written by endline(), so a start without an end draws nothing.
void zPrintString::starthline(int thickness)
{
    record(QStringLiteral("starthline %1").arg(thickness));
}

void zPrintString::endline(int thickness, const QPoint& end)
{
    record(QStringLiteral("endline %1 %2 %3").arg(thickness).arg(end.x()).arg(end.y()));
    write(QStringLiteral("\\hline "));
}

// Must be followed by endPageHeaderWithRule(), which writes the closing brace; until then text
// counts as header and stays out of the HTML.
void zPrintString::beginPageHeader()
{
    append(QStringLiteral("\\header {"));
    resetPar();
    setTab(2, 0);
    setTab(40, 0);
    setTab(170, 1);
    font(16, 0);
}

void zPrintString::endPageHeaderWithRule()
{
    font(16, 0);
    starthline(1);
    tab(3);
    endline(1, QPoint(-1, -1));
    linefeed();
    append(QStringLiteral("}"));
}

void zPrintString::appendTable(const psTable& table)
{
    QString rows;
    for (const psRow& row : table.rows())
        rows += QLatin1Char(' ') + row.toString();
    record(QStringLiteral("table %1%2").arg(table.layout(), rows));
    // The table is copied, so rows the caller adds later do not show up here.
    m_blocks.append(Block{QString(), std::make_shared<const psTable>(table)});
}

QStringList zPrintString::headerLines() const
{
    SubsetRenderer renderer;
    for (const Block& block : m_blocks)
        renderer.feed(block.text);
    renderer.finish();
    return renderer.headerLines();
}

QString zPrintString::toHtml() const
{
    QString html;
    SubsetRenderer renderer;
    for (const Block& block : m_blocks) {
        if (!block.table) {
            renderer.feed(block.text);
            continue;
        }
        // The open line has to come out before the table.
        renderer.finish();
        html += renderer.html();
        const bool bold = renderer.bold();
        // A new renderer starts with empty HTML, as the old one's is already in html. Of the old
        // state only bold goes on; tab stops and font start anew after a table.
        renderer = SubsetRenderer(bold);
        for (const psRow& row : block.table->rows())
            html += rowHtml(row, block.table->padding(), bold);
    }
    renderer.finish();
    return html + renderer.html();
}

QString zPrintString::toString() const
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f4\\fnil Wingdings;}}\n");
    for (const Block& block : m_blocks)
        rtf += block.table ? tableRtf(*block.table) : block.text;
    rtf += QStringLiteral("}\n");
    QString ascii;
    ascii.reserve(rtf.size());
    for (const QChar c : qAsConst(rtf)) {
        if (c.unicode() < 0x80)
            ascii += c;
        else
            ascii += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
    }
    return ascii;
}

psRow::psRow(const QString& layout, const vnColor& background, int style, int lines, const vnColor&, int)
    : m_layout(layout), m_background(background), m_style(style), m_lines(lines)
{
}

QString psRow::toString() const
{
    return QStringLiteral("[%1|%2|%3|%4|%5]")
        .arg(m_layout, m_background.toString())
        .arg(m_style)
        .arg(m_lines)
        .arg(m_cells.join(QLatin1Char('|')));
}

psTable::psTable(const QString& layout, int fontSize, int indent, int border, int padding)
    : m_layout(layout), m_fontSize(fontSize), m_indent(indent), m_border(border), m_padding(padding)
{
}

// A second call replaces the header. The first puts it before rows already there, since tableRtf()
// expects it in row 0.
void psTable::setHeader(const psRow& row)
{
    if (m_hasHeader)
        m_rows.first() = row;
    else
        m_rows.prepend(row);
    m_hasHeader = true;
}

void psTable::appendRow(const psRow& row)
{
    m_rows.append(row);
}

void psTable::toPrintString(zPrintString& text) const
{
    text.appendTable(*this);
}
