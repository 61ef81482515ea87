#include "office/docxwriter.h"

#include "office/docxpackage.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";
const char* const kRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

int twips(double millimetres)
{
    return qRound(millimetres * 1440.0 / 25.4);
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString alignment(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (align & Qt::AlignRight)
        return QStringLiteral("right");
    if (align & Qt::AlignJustify)
        return QStringLiteral("both");
    return QString();
}

// A run's text: line separators become breaks, tabs tab stops.
QString runText(const QString& text)
{
    QString xml;
    QString pending;
    const auto flush = [&xml, &pending] {
        if (!pending.isEmpty())
            xml += QStringLiteral("<w:t xml:space=\"preserve\">%1</w:t>").arg(escaped(pending));
        pending.clear();
    };
    for (const QChar c : text) {
        if (c == QChar::LineSeparator || c == QLatin1Char('\n')) {
            flush();
            xml += QStringLiteral("<w:br/>");
        } else if (c == QLatin1Char('\t')) {
            flush();
            xml += QStringLiteral("<w:tab/>");
        } else if (c == QChar::Nbsp) {
            pending += QChar::Nbsp;
        } else if (c.unicode() >= 0x20 || c == QLatin1Char('\r')) {
            pending += c;
        }
    }
    flush();
    return xml;
}

QString runProperties(const QTextCharFormat& format, qreal defaultSize)
{
    QString props;
    if (format.fontWeight() >= QFont::Bold)
        props += QStringLiteral("<w:b/>");
    if (format.fontItalic())
        props += QStringLiteral("<w:i/>");
    if (format.fontUnderline())
        props += QStringLiteral("<w:u w:val=\"single\"/>");
    const qreal size = format.fontPointSize() > 0 ? format.fontPointSize() : defaultSize;
    if (size > 0)
        props += QStringLiteral("<w:sz w:val=\"%1\"/>").arg(qRound(size * 2));
    return props.isEmpty() ? QString() : QStringLiteral("<w:rPr>%1</w:rPr>").arg(props);
}

QString paragraph(const QTextBlock& block, qreal defaultSize)
{
    QString props;
    const QString jc = alignment(block.blockFormat().alignment());
    if (!jc.isEmpty())
        props += QStringLiteral("<w:jc w:val=\"%1\"/>").arg(jc);
    if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        props += QStringLiteral("<w:pBdr><w:bottom w:val=\"single\" w:sz=\"6\" w:space=\"1\" w:color=\"auto\"/></w:pBdr>");
    QString xml = QStringLiteral("<w:p>");
    if (!props.isEmpty())
        xml += QStringLiteral("<w:pPr>%1</w:pPr>").arg(props);
    return xml + DocxWriter::runsXml(block, defaultSize) + QStringLiteral("</w:p>");
}

} // namespace

QString DocxWriter::runsXml(const QTextBlock& block, qreal defaultSize)
{
    QString xml;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || fragment.text().isEmpty())
            continue;
        xml += QStringLiteral("<w:r>%1%2</w:r>").arg(runProperties(fragment.charFormat(), defaultSize),
                                                      runText(fragment.text()));
    }
    return xml;
}

QString DocxWriter::textRun(const QString& text)
{
    return text.isEmpty() ? QString() : QStringLiteral("<w:r>%1</w:r>").arg(runText(text));
}

QByteArray DocxWriter::documentXml(const QTextDocument& document, const DocxPageLayout& layout)
{
    const qreal defaultSize = document.defaultFont().pointSizeF();
    QString body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        body += paragraph(block, defaultSize);
    const QMarginsF& m = layout.margins;
    body += QStringLiteral("<w:sectPr><w:pgSz w:w=\"%1\" w:h=\"%2\"/>"
                           "<w:pgMar w:top=\"%3\" w:right=\"%4\" w:bottom=\"%5\" w:left=\"%6\" w:header=\"708\" "
                           "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>")
                .arg(twips(layout.size.width()))
                .arg(twips(layout.size.height()))
                .arg(twips(m.top()))
                .arg(twips(m.right()))
                .arg(twips(m.bottom()))
                .arg(twips(m.left()));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                          "<w:body>%1</w:body></w:document>")
        .arg(body)
        .toUtf8();
}

QByteArray DocxWriter::package(const QTextDocument& document, const DocxPageLayout& layout)
{
    DocxPackage docx;
    docx.setPart(QStringLiteral("[Content_Types].xml"), kContentTypes);
    docx.setPart(QStringLiteral("_rels/.rels"), kRelationships);
    docx.setPart(QStringLiteral("word/document.xml"), documentXml(document, layout));
    return docx.zipped();
}

bool DocxWriter::write(const QTextDocument& document, const QString& path, const DocxPageLayout& layout,
                       QString* error)
{
    return DocxPackage::saveZipped(package(document, layout), path, error);
}
