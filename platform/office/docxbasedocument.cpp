#include "office/docxbasedocument.h"

#include "core/text/checkedreader.h"
#include "core/text/stringhelper.h"
#include "office/docxwriter.h"

#include <QMap>
#include <QStringView>
#include <QTextBlock>
#include <QTextDocument>
#include <QVector>
#include <QXmlStreamReader>

#include <cstring>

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

// Whether the text written as UTF-8 is the bytes, compared a piece at a
// time so that no second copy of a document of tens of megabytes is made.
// A piece never ends between the halves of a surrogate pair.
bool writtenAs(const QString& text, const QByteArray& bytes)
{
    constexpr int kPiece = 1 << 16;
    int compared = 0;
    for (int at = 0; at < text.size();) {
        int length = qMin(kPiece, text.size() - at);
        if (at + length < text.size() && text.at(at + length - 1).isHighSurrogate())
            ++length;
        const QByteArray piece = QStringView(text).mid(at, length).toUtf8();
        if (piece.size() > bytes.size() - compared
            || memcmp(piece.constData(), bytes.constData() + compared, size_t(piece.size())) != 0)
            return false;
        compared += piece.size();
        at += length;
    }
    return compared == bytes.size();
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
    const QString xml = StringHelper::fromUtf8(bytes);
    if (!writtenAs(xml, bytes))
        return fail(error, QStringLiteral("Der Text des Dokuments ist nicht in UTF-8 geschrieben."));
    QString problem;
    if (!KvoPlatformApi::CheckedReader::checkXml(xml, kMaxDocumentBytes, &problem))
        return fail(error, QStringLiteral("Der Text des Dokuments kann nicht gelesen werden. %1").arg(problem));

    QXmlStreamReader reader(xml);
    QVector<OpenParagraph> open;
    QVector<Paragraph> paragraphs;
    int letterParagraph = -1;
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
                const OpenParagraph closed = open.takeLast();
                Paragraph paragraph;
                paragraph.start = closed.start;
                paragraph.end = int(reader.characterOffset());
                paragraph.properties = closed.propertiesStart >= 0 && closed.propertiesEnd > closed.propertiesStart
                                           ? xml.mid(closed.propertiesStart, closed.propertiesEnd - closed.propertiesStart)
                                           : QString();
                paragraph.text = closed.text;
                if (letterParagraph < 0 && paragraph.text.contains(placeholder))
                    letterParagraph = paragraphs.size();
                paragraphs.append(paragraph);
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
    if (letterParagraph < 0)
        return fail(error, QStringLiteral("Das Dokument hat keinen Absatz mit dem Platzhalter %1.").arg(placeholder));
    m_package = package;
    m_xml = xml;
    m_paragraphs = paragraphs;
    m_letter = letterParagraph;
    const QString& text = paragraphs.at(letterParagraph).text;
    const int at = text.indexOf(placeholder);
    m_before = text.left(at);
    m_after = text.mid(at + placeholder.size());
    return true;
}

QString DocxBaseDocument::paragraphXml(const QString& properties, const QString& runs)
{
    // Each paragraph declares the prefix it uses, whatever prefix the
    // document binds; the copied properties keep the document's own.
    return QStringLiteral("<w:p xmlns:w=\"%1\">%2%3</w:p>").arg(kWordNamespace, properties, runs);
}

QByteArray DocxBaseDocument::filled(const QTextDocument& letter, const QHash<QString, QString>& fields) const
{
    if (m_letter < 0)
        return QByteArray();
    const Paragraph& placeholder = m_paragraphs.at(m_letter);
    QStringList runs;
    for (QTextBlock block = letter.begin(); block.isValid(); block = block.next())
        runs.append(DocxWriter::runsXml(block));
    if (runs.isEmpty())
        runs.append(QString());
    runs.first().prepend(DocxWriter::textRun(m_before));
    runs.last().append(DocxWriter::textRun(m_after));
    QString body;
    for (const QString& blockRuns : runs)
        body += paragraphXml(placeholder.properties, blockRuns);

    // The replacements in document order; a paragraph inside another one
    // replaced (a text box's) goes with it.
    QMap<int, QPair<int, QString>> edits{{placeholder.start, {placeholder.end, body}}};
    for (const Paragraph& paragraph : m_paragraphs) {
        const auto field = fields.constFind(paragraph.text.trimmed());
        if (field != fields.cend())
            edits.insert(paragraph.start, {paragraph.end, paragraphXml(paragraph.properties, DocxWriter::textRun(*field))});
    }
    QString xml;
    int copied = 0;
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        if (it.key() < copied)
            continue;
        xml += m_xml.mid(copied, it.key() - copied) + it.value().second;
        copied = it.value().first;
    }
    xml += m_xml.mid(copied);
    DocxPackage package = m_package;
    package.setPart(kDocumentPart, xml.toUtf8());
    return package.zipped();
}
