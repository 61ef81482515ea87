/*
 * Builds an XML document from elements and copied subtrees, and reads or writes it as a file. The
 * building methods find their place by tag name through getNode or fall back to the root, and the
 * first element added to an empty document becomes that root. File access goes through UserFile,
 * and a failure leaves its reason in m_error.
 */
#include "gui/xml/vndomdocumenttreebase.h"

#include "base/files/userfile.h"
#include "core/text/checkedreader.h"

#include <QDomImplementation>
#include <QRegularExpression>

namespace {

QDomDocumentType documentType(const QString& name)
{
    // For DataSet SYSTEM "gdpdu-01-08-2002.dtd" the first group gives DataSet and the second the
    // file name; for DataSet alone the second is empty. Text of another form, such as two bare
    // words, is taken whole as the name.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\S+)(?:\\s+SYSTEM\\s+\"([^\"]*)\")?\\s*$"));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch())
        return QDomImplementation().createDocumentType(name.trimmed(), QString(), QString());
    return QDomImplementation().createDocumentType(match.captured(1), QString(), match.captured(2));
}

} // namespace

vnDomDocumentTreeBase::vnDomDocumentTreeBase(const QString& name) : QDomDocument(documentType(name)) {}

vnDomDocumentTreeBase::~vnDomDocumentTreeBase() = default;

QDomElement vnDomDocumentTreeBase::erzeugeElement(const QString& tag, const QString& text, const QString& attribute,
                                                  const QString& value)
{
    QDomElement element = createElement(tag);
    if (!text.isEmpty())
        element.appendChild(createTextNode(text));
    if (!attribute.isEmpty())
        element.setAttribute(attribute, value);
    return element;
}

QDomElement vnDomDocumentTreeBase::getNode(const QString& name, const QDomElement& parent, const QString& text) const
{
    const QDomNodeList found = parent.isNull() ? elementsByTagName(name) : parent.elementsByTagName(name);
    for (int i = 0; i < found.size(); ++i) {
        const QDomElement element = found.at(i).toElement();
        // text() joins the text of all nested elements, so an element with children is compared by
        // its whole content.
        if (text.isEmpty() || element.text() == text)
            return element;
    }
    return QDomElement();
}

void vnDomDocumentTreeBase::create(const QString& name, const QDomDocument& document)
{
    QDomElement holder = createElement(name);
    // A node belongs to its document, so the root is imported as a deep copy and the source stays
    // unchanged.
    if (!document.documentElement().isNull())
        holder.appendChild(importNode(document.documentElement(), true));
    if (documentElement().isNull())
        appendChild(holder);
    else
        documentElement().appendChild(holder);
}

void vnDomDocumentTreeBase::createSubTree(const QString& name, const QDomDocument& document)
{
    // Reuses the first match, which may be the root itself. Two calls with the same name fill one
    // element with two children, whereas create would add two elements.
    QDomElement below = getNode(name, QDomElement(), QString());
    if (below.isNull()) {
        below = createElement(name);
        if (documentElement().isNull())
            appendChild(below);
        else
            documentElement().appendChild(below);
    }
    if (!document.documentElement().isNull())
        below.appendChild(importNode(document.documentElement(), true));
}

void vnDomDocumentTreeBase::append(const QString& name, const QDomElement& element)
{
    QDomElement target = getNode(name, QDomElement(), QString());
    if (target.isNull())
        appendChild(element);
    else
        target.appendChild(element);
}

bool vnDomDocumentTreeBase::readTreeFile(const QString& path, int)
{
    using KvoPlatformApi::UserFile;
    const UserFile::Content file = UserFile::readChosen(path, kMaxTreeFileBytes);
    if (file.state != UserFile::State::Regular) {
        m_error = UserFile::describe(file.state);
        return false;
    }
    return KvoPlatformApi::CheckedReader::readXml(file.bytes, kMaxTreeFileBytes, this, &m_error);
}

bool vnDomDocumentTreeBase::writeTreeFile(const QString& path, int)
{
    return writeBytes(path, withDeclaration());
}

QByteArray vnDomDocumentTreeBase::withDeclaration()
{
    QDomNode first = firstChild();
    // The declaration must stand before the document type, hence the insertion at the front. It
    // stays in the document, so a second write finds it and adds no other.
    if (!first.isProcessingInstruction())
        insertBefore(createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")),
                     first);
    return toByteArray(2);
}

bool vnDomDocumentTreeBase::writeBytes(const QString& path, const QByteArray& bytes)
{
    KvoPlatformApi::WriteError error;
    // Success leaves m_error as it was, so errorString describes this write only after false.
    if (KvoPlatformApi::UserFile::write(path, bytes, &error))
        return true;
    m_error = KvoPlatformApi::WholeFileWriter::describe(error);
    return false;
}
