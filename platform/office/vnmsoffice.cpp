#include "office/vnmsoffice.h"

#include "core/print/rtftokenizer.h"
#include "core/text/checkedreader.h"
#include "office/docxbasedocument.h"

#include <QDomDocument>

namespace {

// Elements go by their names with the prefix "w:" of WordprocessingML, as
// word processors write it; read without namespace processing, so that the
// document keeps its one declaration of the prefix.
const QString kDocumentPart = QStringLiteral("word/document.xml");
constexpr qint64 kMaxDocumentBytes = DocxBaseDocument::kMaxDocumentBytes;
// The red of passages to fill in.
const QString kRed = QStringLiteral("FF0000");

// One piece of a paragraph with its look.
struct Run
{
    QString text;
    bool bold = false;
    bool red = false;
    bool lineBreak = false;
};
using Paragraph = QList<Run>;

// The letter's small RTF as paragraphs of runs.
QList<Paragraph> parseLetter(const QString& rtf)
{
    QList<Paragraph> paragraphs{Paragraph()};
    bool bold = false;
    bool red = false;
    QString pending;
    const auto flush = [&] {
        if (!pending.isEmpty())
            paragraphs.last().append({pending, bold, red, false});
        pending.clear();
    };
    RtfTokenizer tokens(rtf);
    RtfTokenizer::Token token;
    while (tokens.next(token)) {
        switch (token.kind) {
        case RtfTokenizer::Token::Character: pending += token.character; continue;
        // The letters know no groups: their braces are text.
        case RtfTokenizer::Token::GroupStart: pending += QLatin1Char('{'); continue;
        case RtfTokenizer::Token::GroupEnd: pending += QLatin1Char('}'); continue;
        case RtfTokenizer::Token::ControlWord: break;
        }
        const QString& word = token.word;
        const QString& number = token.number;
        flush();
        if (word == QLatin1String("par"))
            paragraphs.append(Paragraph());
        else if (word == QLatin1String("line"))
            paragraphs.last().append({QString(), bold, red, true});
        else if (word == QLatin1String("b"))
            bold = number != QLatin1String("0");
        else if (word == QLatin1String("cf"))
            red = number == QLatin1String("1");
        else if (word == QLatin1String("u") && !number.isEmpty()) {
            // A character by its (signed 16-bit) code, then one stand-in
            // character for readers without Unicode, which is dropped.
            pending += QChar(ushort(number.toShort()));
            tokens.skipCharacter();
        }
    }
    flush();
    return paragraphs;
}

QString paragraphText(const QDomElement& paragraph)
{
    QString text;
    const QDomNodeList texts = paragraph.elementsByTagName(QStringLiteral("w:t"));
    for (int i = 0; i < texts.size(); ++i)
        text += texts.at(i).toElement().text();
    return text;
}

QDomElement wordElement(QDomDocument& document, const QString& name)
{
    return document.createElement(QStringLiteral("w:") + name);
}

QDomElement runElement(QDomDocument& document, const Run& run)
{
    QDomElement element = wordElement(document, QStringLiteral("r"));
    if (run.bold || run.red) {
        QDomElement properties = wordElement(document, QStringLiteral("rPr"));
        if (run.bold)
            properties.appendChild(wordElement(document, QStringLiteral("b")));
        if (run.red) {
            QDomElement colour = wordElement(document, QStringLiteral("color"));
            colour.setAttribute(QStringLiteral("w:val"), kRed);
            properties.appendChild(colour);
        }
        element.appendChild(properties);
    }
    if (run.lineBreak) {
        element.appendChild(wordElement(document, QStringLiteral("br")));
        return element;
    }
    QDomElement text = wordElement(document, QStringLiteral("t"));
    text.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    text.appendChild(document.createTextNode(run.text));
    element.appendChild(text);
    return element;
}

} // namespace

vnMSOfficePtr vnMSOffice::createInstance(QObject*, void*)
{
    return vnMSOfficePtr(new vnMSOffice);
}

vnMSOffice::~vnMSOffice() = default;

bool vnMSOffice::open(const QString& path, int)
{
    DocxPackage package;
    if (!package.read(path, &m_error))
        return false;
    if (!package.contains(kDocumentPart)) {
        m_error = QStringLiteral("Das Dokument hat keinen Text (%1 fehlt).").arg(kDocumentPart);
        return false;
    }
    QString problem;
    if (!KvoPlatformApi::CheckedReader::checkXml(package.part(kDocumentPart), kMaxDocumentBytes, &problem)) {
        m_error = QStringLiteral("Der Text des Dokuments kann nicht gelesen werden. %1").arg(problem);
        return false;
    }
    m_package = package;
    return true;
}

bool vnMSOffice::searchAndReplaceWithPar(const QString& placeholder, const QString& text, const QString&,
                                         const QString&)
{
    QDomDocument document;
    if (placeholder.isEmpty()
        || !KvoPlatformApi::CheckedReader::readXml(m_package.part(kDocumentPart), kMaxDocumentBytes, &document))
        return false;
    const QDomNodeList paragraphs = document.elementsByTagName(QStringLiteral("w:p"));
    for (int i = 0; i < paragraphs.size(); ++i) {
        QDomElement found = paragraphs.at(i).toElement();
        const QString own = paragraphText(found);
        const int at = own.indexOf(placeholder);
        if (at < 0)
            continue;
        QList<Paragraph> letter = parseLetter(text);
        letter.first().prepend({own.left(at), false, false, false});
        letter.last().append({own.mid(at + placeholder.size()), false, false, false});
        const QDomElement properties = found.firstChildElement(QStringLiteral("w:pPr"));
        QDomNode parent = found.parentNode();
        for (const Paragraph& runs : letter) {
            QDomElement paragraph = wordElement(document, QStringLiteral("p"));
            if (!properties.isNull())
                paragraph.appendChild(properties.cloneNode(true));
            for (const Run& run : runs) {
                if (!run.text.isEmpty() || run.lineBreak)
                    paragraph.appendChild(runElement(document, run));
            }
            parent.insertBefore(paragraph, found);
        }
        parent.removeChild(found);
        m_package.setPart(kDocumentPart, document.toByteArray(-1));
        return true;
    }
    return false;
}

bool vnMSOffice::saveAs(const QString& path, int)
{
    return m_package.save(path, &m_error);
}

QStringList vnMSOffice::paragraphs() const
{
    QStringList texts;
    QDomDocument document;
    if (!KvoPlatformApi::CheckedReader::readXml(m_package.part(kDocumentPart), kMaxDocumentBytes, &document))
        return texts;
    const QDomNodeList paragraphs = document.elementsByTagName(QStringLiteral("w:p"));
    for (int i = 0; i < paragraphs.size(); ++i)
        texts.append(paragraphText(paragraphs.at(i).toElement()));
    return texts;
}

vnMSOffice* vn_getWordApplication(int action)
{
    static vnMSOfficePtr shared;
    if (action == -1)
        shared.reset();
    else if (action == 1 && !shared)
        shared = vnMSOffice::createInstance(nullptr, nullptr);
    return shared.get();
}
