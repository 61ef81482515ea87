#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// An XML document built element by element and written as a file (the
// index of the data-access export, the import tree of bookings). It holds
// no widget. The name given at construction is the document type: the
// root's name, optionally followed by SYSTEM and the quoted system
// identifier ("DataSet SYSTEM \"gdpdu-01-08-2002.dtd\"").
class vnDomDocumentTreeBase : public QDomDocument
{
public:
    explicit vnDomDocumentTreeBase(const QString& name);
    virtual ~vnDomDocumentTreeBase();

    // A new element under the root named after this document that holds a
    // copy of the other document's root element.
    virtual void create(const QString& name, const QDomDocument& document);
    // The same below the element of that name (made when missing).
    virtual void createSubTree(const QString& name, const QDomDocument& document);
    // Appends the element to the first element of that name (to the
    // document when there is none).
    virtual void append(const QString& name, const QDomElement& element);
    // Replaces the content with the XML of the file; the flag is not read.
    // False with the reason (errorString) when the file cannot be read, is
    // larger than kMaxTreeFileBytes, nested too deep or holds no XML.
    virtual bool readTreeFile(const QString& path, int flag);
    static constexpr qint64 kMaxTreeFileBytes = 64 << 20;
    // Writes the document with an XML declaration for UTF-8, indented by
    // two blanks; the flag is not read. False with the reason (errorString)
    // when the file cannot be written.
    virtual bool writeTreeFile(const QString& path, int flag);

    // An element with the tag and the text (no text node when empty); the
    // attribute is set when its name is not empty. Not yet attached.
    QDomElement erzeugeElement(const QString& tag, const QString& text, const QString& attribute,
                               const QString& value);
    // The first element of that name below the parent (the whole document
    // when the parent is null) whose text is the text given (any text when
    // empty); null when there is none.
    QDomElement getNode(const QString& name, const QDomElement& parent, const QString& text) const;

    QString errorString() const { return m_error; }

protected:
    // Writes the bytes as the file (whole or not at all); false with the
    // reason in errorString.
    bool writeBytes(const QString& path, const QByteArray& bytes);
    // The document as UTF-8 text with its XML declaration, indented by two
    // blanks.
    QByteArray withDeclaration();

private:
    QString m_error;
};
