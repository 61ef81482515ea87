#pragma once

#include "office/docxpackage.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

class QTextDocument;

// A base document of letters: a DOCX file the user may have edited, with
// one paragraph whose text (across its runs) holds a placeholder; a letter
// made from it is the same package with that paragraph replaced by the
// letter's paragraphs, and with the paragraphs that hold nothing but a
// field's placeholder ("[Vorname Name]") holding its text instead.
//
// The file is outside input. It is read within DocxPackage's caps, in
// memory only; of its parts only "word/document.xml" is read, as UTF-8
// with QXmlStreamReader, and a document type declaration (entities) is
// refused; every other part is copied as it is. The document's XML is kept
// byte for byte outside the replaced paragraphs.
class DocxBaseDocument
{
public:
    // The text part is read whole up to the package's unpacked size.
    static constexpr qint64 kMaxDocumentBytes = 64 << 20;

    // Reads the file and finds the placeholder's paragraph; false, with the
    // reason in error, for a file that is no DOCX, is too large, has broken
    // XML or no paragraph with the placeholder.
    bool read(const QString& path, const QString& placeholder, QString* error);

    // The package with the placeholder's paragraph replaced by the blocks
    // of the letter, one paragraph each, with the placeholder paragraph's
    // properties; a block's runs keep bold, italic and underline, and their
    // text goes in as XML text, never as markup. The paragraph's own text
    // before and after the placeholder stays at the start of the first and
    // the end of the last paragraph. A paragraph whose text, without blanks
    // around it, is a key of fields becomes one plain run of its value (an
    // empty paragraph for an empty value) with the paragraph's properties;
    // the value goes in as XML text too. Empty when the archive cannot be
    // made.
    QByteArray filled(const QTextDocument& letter, const QHash<QString, QString>& fields = {}) const;

private:
    // A paragraph of the document: where it stands in the XML, its own
    // properties ("w:pPr") and its text.
    struct Paragraph
    {
        int start = 0;
        int end = 0;
        QString properties;
        QString text;
    };
    static QString paragraphXml(const QString& properties, const QString& runs);

    DocxPackage m_package;
    QString m_xml;
    QVector<Paragraph> m_paragraphs;
    int m_letter = -1;  // the placeholder's paragraph
    QString m_before;
    QString m_after;
};
