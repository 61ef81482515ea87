#include "office/docxbasedocument.h"

#include "core/text/checkedreader.h"
#include "office/docxwriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QVector>
#include <QXmlStreamReader>

namespace {

const QString kDocumentPart = QStringLiteral("word/document.xml");
const QString kWordNamespace = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// A paragraph being read: where it starts, its text so far and where its
// own properties stand.
struct OpenParagraph
{
    int start = 0;
    int depth = 0;
    QString text;
    int propertiesStart = -1;
    int propertiesEnd = -1;
};

// Where the tag that ends at the reader's offset starts. The offset after a
// text token may already hold the next tag's "<", so a start is taken from
// the tag's own end; "<" cannot stand inside a tag.
int tagStart(const QString& xml, const QXmlStreamReader& reader)
{
    return xml.lastIndexOf(QLatin1Char('<'), int(reader.characterOffset()) - 1);
}

} // namespace

bool DocxBaseDocument::read(const QString& path, const QString& placeholder, QString* error)
{
    DocxPackage package;
    if (!package.read(path, error))
        return false;
    if (!package.contains(kDocumentPart))
        return fail(error, QStringLiteral("Das Dokument hat keinen Text (%1 fehlt).").arg(kDocumentPart));
    const QByteArray bytes = package.part(kDocumentPart);
    const QString xml = QString::fromUtf8(bytes);
    if (xml.toUtf8() != bytes)
        return fail(error, QStringLiteral("Der Text des Dokuments ist nicht in UTF-8 geschrieben."));
    QString problem;
    if (!KvoPlatformApi::CheckedReader::checkXml(xml, kMaxDocumentBytes, &problem))
        return fail(error, QStringLiteral("Der Text des Dokuments kann nicht gelesen werden. %1").arg(problem));

    QXmlStreamReader reader(xml);
    QVector<OpenParagraph> open;
    int depth = 0;
    bool inText = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return fail(error, QStringLiteral("Das Dokument enthält eine Dokumenttyp-Deklaration."));
        case QXmlStreamReader::StartDocument:
            if (!reader.documentEncoding().isEmpty()
                && reader.documentEncoding().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                return fail(error, QStringLiteral("Der Text des Dokuments ist nicht in UTF-8 geschrieben."));
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            if (reader.namespaceUri() != kWordNamespace)
                break;
            if (reader.name() == QLatin1String("p")) {
                open.append({tagStart(xml, reader), depth, QString(), -1, -1});
            } else if (reader.name() == QLatin1String("t")) {
                inText = !open.isEmpty();
            } else if (reader.name() == QLatin1String("pPr") && !open.isEmpty() && open.last().depth == depth - 1) {
                open.last().propertiesStart = tagStart(xml, reader);
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (reader.namespaceUri() != kWordNamespace)
                break;
            if (reader.name() == QLatin1String("t")) {
                inText = false;
            } else if (reader.name() == QLatin1String("pPr") && !open.isEmpty() && open.last().depth == depth) {
                open.last().propertiesEnd = int(reader.characterOffset());
            } else if (reader.name() == QLatin1String("p") && !open.isEmpty()) {
                const OpenParagraph paragraph = open.takeLast();
                const int at = paragraph.text.indexOf(placeholder);
                if (at < 0)
                    break;
                m_package = package;
                m_xml = xml;
                m_start = paragraph.start;
                m_end = int(reader.characterOffset());
                m_properties = paragraph.propertiesStart >= 0 && paragraph.propertiesEnd > paragraph.propertiesStart
                                   ? xml.mid(paragraph.propertiesStart, paragraph.propertiesEnd - paragraph.propertiesStart)
                                   : QString();
                m_before = paragraph.text.left(at);
                m_after = paragraph.text.mid(at + placeholder.size());
                return true;
            }
            break;
        case QXmlStreamReader::Characters:
            if (inText && !open.isEmpty())
                open.last().text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return fail(error, QStringLiteral("Der Text des Dokuments ist kein gültiges XML (%1).").arg(reader.errorString()));
    return fail(error, QStringLiteral("Das Dokument hat keinen Absatz mit dem Platzhalter %1.").arg(placeholder));
}

QByteArray DocxBaseDocument::filled(const QTextDocument& letter) const
{
    // Each paragraph declares the prefix it uses, whatever prefix the
    // document binds; the copied properties keep the document's own.
    const QString open = QStringLiteral("<w:p xmlns:w=\"%1\">%2").arg(kWordNamespace, m_properties);
    QStringList paragraphs;
    for (QTextBlock block = letter.begin(); block.isValid(); block = block.next())
        paragraphs.append(DocxWriter::runsXml(block));
    if (paragraphs.isEmpty())
        paragraphs.append(QString());
    paragraphs.first().prepend(DocxWriter::textRun(m_before));
    paragraphs.last().append(DocxWriter::textRun(m_after));
    QString body;
    for (const QString& runs : paragraphs)
        body += open + runs + QStringLiteral("</w:p>");
    DocxPackage package = m_package;
    package.setPart(kDocumentPart, (m_xml.left(m_start) + body + m_xml.mid(m_end)).toUtf8());
    return package.zipped();
}
