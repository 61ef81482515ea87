#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>

class QDomDocument;

namespace KvoPlatformApi {

// The one way to read XML and JSON that comes from outside the program
// (answers of the tax office and the portal, notices, receipts, imported
// files, the files of shared folders, records a case file brings): within a
// size and a nesting depth. Qt's DOM and JSON readers recurse once per
// level, so a text nested tens of thousands of levels deep would overflow
// the stack before anything could refuse it; the depth is therefore checked
// first, by a linear scan that builds nothing and stops at the first level
// too many (XML with QXmlStreamReader, JSON byte by byte with its strings
// skipped). Qt's XML readers also compare each attribute of an element
// with all before it, so an element of a hundred thousand attributes would
// take minutes: their number is checked before by a scan of the tags that
// counts the signs "=" outside the values. A size counts the bytes of an array and the characters of a
// text. A refusal says why in German, for the message that names the file.
class CheckedReader
{
public:
    // Deeper than any format read here nests, far below what a stack bears.
    static constexpr int kMaxDepth = 256;
    // More attributes on one element than any format read here carries.
    static constexpr int kMaxAttributes = 256;

    // The document; null with the reason when the text is larger than
    // maxSize, nested deeper than kMaxDepth or no JSON.
    static QJsonDocument readJson(const QByteArray& utf8, qint64 maxSize, QString* problem = nullptr);
    // The same, the reason as Qt's reader names it: DocumentTooLarge,
    // DeepNesting or the parse error with its offset.
    static QJsonDocument readJson(const QByteArray& utf8, qint64 maxSize, QJsonParseError* error);

    // The first key that an object of the JSON text names twice (Qt's
    // reader keeps the last silently); empty when none does. For a format
    // whose reader must not guess, after readJson took the text.
    static QString twiceNamedKey(const QByteArray& utf8);

    // The document in dom; false (dom emptied) with the reason when the text
    // is beyond the limits or not well-formed XML.
    static bool readXml(const QByteArray& bytes, qint64 maxSize, QDomDocument* dom, QString* problem = nullptr);
    static bool readXml(const QString& text, qint64 maxSize, QDomDocument* dom, QString* problem = nullptr);

    // Whether a document type may declare anything. An imported file is
    // read Doctype::Bare: a document type that declares entities or names an
    // external subset, and any reference to an entity beyond XML's own five,
    // is refused rather than expanded or skipped (a bare "<!DOCTYPE root>"
    // passes).
    enum class Doctype { Any, Bare };

    // For a reader that walks the XML with a QXmlStreamReader of its own:
    // false with the reason when the text is larger than maxSize, nested
    // deeper than kMaxDepth or has an element of more than kMaxAttributes
    // attributes, or breaks doctype. A text that is not well-formed passes; the
    // reader meets the same error at the same place and reports it.
    static bool checkXml(const QByteArray& bytes, qint64 maxSize, QString* problem = nullptr, Doctype doctype = Doctype::Any);
    static bool checkXml(const QString& text, qint64 maxSize, QString* problem = nullptr, Doctype doctype = Doctype::Any);

    // A file the user chose or a folder holds, read whole as
    // UserFile::readChosen takes it (a regular file, never a pipe or
    // device): false with the reason when it is none or larger than maxSize.
    static bool readFile(const QString& path, qint64 maxSize, QByteArray* bytes, QString* problem);

    // The reasons of a refusal for the size, the depth and the attributes.
    static QString tooLarge(qint64 maxSize);
    static QString tooDeep();
    static QString tooManyAttributes();
    // The refusal of a declaring document type or an entity, with its line.
    static QString declarations(qint64 line);
};

} // namespace KvoPlatformApi
