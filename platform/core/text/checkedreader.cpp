#include "core/text/checkedreader.h"

#include "base/files/userfile.h"

#include <QDomDocument>
#include <QJsonArray>
#include <QLocale>
#include <QSet>
#include <QXmlStreamReader>

#include <vector>

namespace KvoPlatformApi {

namespace {

struct XmlScan
{
    enum Result { Fits, TooDeep, TooManyAttributes, Declarations, Malformed } result = Fits;
    QString reason; // for Declarations and Malformed, with the line
};

// A document type that declares nothing: no entities, no internal subset,
// no external one.
bool isBareDoctype(const QXmlStreamReader& xml)
{
    return xml.dtdSystemId().isEmpty() && xml.dtdPublicId().isEmpty() && xml.entityDeclarations().isEmpty()
           && xml.notationDeclarations().isEmpty() && !xml.text().contains(QLatin1Char('['));
}

inline ushort codeAt(const QByteArray& bytes, int i)
{
    return uchar(bytes.at(i));
}

inline ushort codeAt(const QString& text, int i)
{
    return text.at(i).unicode();
}

// Whether the text continues at from with marker (ASCII).
template <class Input>
bool continuesWith(const Input& input, int from, const char* marker)
{
    for (int i = 0; marker[i]; ++i) {
        if (from + i >= input.size() || codeAt(input, from + i) != ushort(uchar(marker[i])))
            return false;
    }
    return true;
}

// Where the ASCII marker next begins at or after from; -1 for nowhere. The
// library's search, not a loop over every sign: the text between markup
// is most of a document.
inline int nextAt(const QByteArray& bytes, const char* marker, int from)
{
    return bytes.indexOf(marker, from);
}

inline int nextAt(const QString& text, const char* marker, int from)
{
    return text.indexOf(QLatin1String(marker), from);
}

// Whether no start tag of the text holds more than kMaxAttributes signs "="
// outside its quoted values, in one linear pass that skips comments, CDATA
// and instructions. Bytes of UTF-16 count the same signs, with comments read
// as tags up to their first "<" or ">". A text that is no XML may pass: the
// reader refuses it.
template <class Input>
bool attributesFit(const Input& input)
{
    const int size = input.size();
    int i = 0;
    const auto skipPast = [&](const char* end) {
        const int at = nextAt(input, end, i);
        i = (at < 0 ? size : at) + int(qstrlen(end));
    };
    while (i < size) {
        const int tag = nextAt(input, "<", i);
        if (tag < 0)
            break;
        i = tag + 1;
        if (continuesWith(input, i, "!--")) {
            skipPast("-->");
        } else if (continuesWith(input, i, "![CDATA[")) {
            skipPast("]]>");
        } else if (continuesWith(input, i, "?")) {
            skipPast("?>");
        } else {
            // A tag or a declaration: to its ">" outside quotes, or to the
            // "<" of the next markup in a declaration's inner subset.
            int equals = 0;
            ushort quote = 0;
            for (; i < size; ++i) {
                const ushort c = codeAt(input, i);
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    if (++equals > CheckedReader::kMaxAttributes)
                        return false;
                } else if (c == '>' || c == '<') {
                    break;
                }
            }
        }
    }
    return true;
}

// One pass of a stream reader that counts open elements and stops at the
// first one too deep; it keeps nothing of the document. Prefixes are not
// resolved, as the DOM reads them (an undeclared prefix is no error there).
template <class Input>
XmlScan scanXml(const Input& input, CheckedReader::Doctype doctype = CheckedReader::Doctype::Any)
{
    if (!attributesFit(input))
        return {XmlScan::TooManyAttributes, QString()};
    QXmlStreamReader xml(input);
    xml.setNamespaceProcessing(false);
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > CheckedReader::kMaxDepth)
            return {XmlScan::TooDeep, QString()};
        if (doctype == CheckedReader::Doctype::Bare
            && ((token == QXmlStreamReader::DTD && !isBareDoctype(xml)) || token == QXmlStreamReader::EntityReference))
            return {XmlScan::Declarations, CheckedReader::declarations(xml.lineNumber())};
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    if (!xml.hasError())
        return {};
    return {XmlScan::Malformed, QStringLiteral("Der Inhalt ist kein gültiges XML: %1 (Zeile %2, Spalte %3).")
                                    .arg(xml.errorString())
                                    .arg(xml.lineNumber())
                                    .arg(xml.columnNumber())};
}

// Whether the brackets of the JSON text, outside its strings, open no more
// than kMaxDepth levels at once. A text that is no JSON may pass: the
// parser refuses it.
bool jsonFitsDepth(const QByteArray& utf8)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : utf8) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > CheckedReader::kMaxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// A JSON string's text from its bytes between the quotes.
QString jsonString(const QByteArray& quoted)
{
    if (!quoted.contains('\\'))
        return QString::fromUtf8(quoted);
    return QJsonDocument::fromJson("[\"" + quoted + "\"]").array().at(0).toString();
}

// The refusal for a limit the scan met; empty for none.
QString limitReason(XmlScan::Result result)
{
    return result == XmlScan::TooDeep             ? CheckedReader::tooDeep()
           : result == XmlScan::TooManyAttributes ? CheckedReader::tooManyAttributes()
                                                  : QString();
}

template <class Input>
bool checkXmlInput(const Input& input, qint64 maxSize, QString* problem, CheckedReader::Doctype doctype)
{
    QString reason;
    if (input.size() > maxSize) {
        reason = CheckedReader::tooLarge(maxSize);
    } else {
        const XmlScan scan = scanXml(input, doctype);
        reason = scan.result == XmlScan::Declarations ? scan.reason : limitReason(scan.result);
    }
    if (problem)
        *problem = reason;
    return reason.isEmpty();
}

template <class Input>
bool readXmlInput(const Input& input, qint64 maxSize, QDomDocument* dom, QString* problem)
{
    dom->clear();
    QString reason;
    if (input.size() > maxSize) {
        reason = CheckedReader::tooLarge(maxSize);
    } else {
        const XmlScan scan = scanXml(input);
        if (scan.result == XmlScan::Malformed) {
            reason = scan.reason;
        } else if (scan.result != XmlScan::Fits) {
            reason = limitReason(scan.result);
        } else {
            QString error;
            int line = 0;
            int column = 0;
            if (!dom->setContent(input, false, &error, &line, &column)) {
                dom->clear();
                reason = QStringLiteral("Der Inhalt ist kein gültiges XML: %1 (Zeile %2, Spalte %3).")
                             .arg(error)
                             .arg(line)
                             .arg(column);
            }
        }
    }
    if (problem)
        *problem = reason;
    return reason.isEmpty();
}

} // namespace

QString CheckedReader::tooLarge(qint64 maxSize)
{
    return QStringLiteral("Der Inhalt ist größer als %1 Bytes.").arg(QLocale(QLocale::German).toString(maxSize));
}

QString CheckedReader::tooDeep()
{
    return QStringLiteral("Der Inhalt ist tiefer als %1 Ebenen verschachtelt.").arg(kMaxDepth);
}

QString CheckedReader::tooManyAttributes()
{
    return QStringLiteral("Ein Element des Inhalts hat mehr als %1 Attribute.").arg(kMaxAttributes);
}

QString CheckedReader::declarations(qint64 line)
{
    return QStringLiteral("Zeile %1: Dokumenttyp und Entitäten werden nicht gelesen.").arg(line);
}

QJsonDocument CheckedReader::readJson(const QByteArray& utf8, qint64 maxSize, QJsonParseError* error)
{
    QJsonParseError parsed{0, QJsonParseError::NoError};
    QJsonDocument document;
    if (utf8.size() > maxSize)
        parsed.error = QJsonParseError::DocumentTooLarge;
    else if (!jsonFitsDepth(utf8))
        parsed.error = QJsonParseError::DeepNesting;
    else
        document = QJsonDocument::fromJson(utf8, &parsed);
    if (error)
        *error = parsed;
    return document;
}

QJsonDocument CheckedReader::readJson(const QByteArray& utf8, qint64 maxSize, QString* problem)
{
    QJsonParseError error;
    const QJsonDocument document = readJson(utf8, maxSize, &error);
    if (problem) {
        if (error.error == QJsonParseError::NoError)
            problem->clear();
        else if (error.error == QJsonParseError::DocumentTooLarge && utf8.size() > maxSize)
            *problem = tooLarge(maxSize);
        else if (error.error == QJsonParseError::DeepNesting)
            *problem = tooDeep();
        else
            *problem = QStringLiteral("Der Inhalt ist kein gültiges JSON: %1 (Zeichen %2).")
                           .arg(error.errorString())
                           .arg(error.offset);
    }
    return document;
}

QString CheckedReader::twiceNamedKey(const QByteArray& utf8)
{
    struct Level
    {
        bool object = false;
        bool keyNext = false;  // the next string of an object is a key
        QSet<QString> keys;
    };
    std::vector<Level> levels;
    int stringStart = -1;  // the byte after the open string's quote
    bool escaped = false;
    for (int i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (stringStart >= 0) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                if (!levels.empty() && levels.back().keyNext) {
                    const QString key = jsonString(utf8.mid(stringStart, i - stringStart));
                    if (levels.back().keys.contains(key))
                        return key;
                    levels.back().keys.insert(key);
                    levels.back().keyNext = false;
                }
                stringStart = -1;
            }
        } else if (c == '"') {
            stringStart = i + 1;
        } else if (c == '{' || c == '[') {
            levels.push_back(Level{c == '{', c == '{', {}});
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (c == ',' && !levels.empty()) {
            levels.back().keyNext = levels.back().object;
        }
    }
    return QString();
}

bool CheckedReader::readFile(const QString& path, qint64 maxSize, QByteArray* bytes, QString* problem)
{
    UserFile::Content file = UserFile::readChosen(path, maxSize);
    bytes->clear();
    problem->clear();
    if (file.state == UserFile::State::TooLarge)
        *problem = tooLarge(maxSize);
    else if (file.state != UserFile::State::Regular)
        *problem = QStringLiteral("Die Datei kann nicht gelesen werden (%1).").arg(UserFile::describe(file.state));
    else
        bytes->swap(file.bytes);
    return problem->isEmpty();
}

bool CheckedReader::readXml(const QByteArray& bytes, qint64 maxSize, QDomDocument* dom, QString* problem)
{
    return readXmlInput(bytes, maxSize, dom, problem);
}

bool CheckedReader::readXml(const QString& text, qint64 maxSize, QDomDocument* dom, QString* problem)
{
    return readXmlInput(text, maxSize, dom, problem);
}

bool CheckedReader::checkXml(const QByteArray& bytes, qint64 maxSize, QString* problem, Doctype doctype)
{
    return checkXmlInput(bytes, maxSize, problem, doctype);
}

bool CheckedReader::checkXml(const QString& text, qint64 maxSize, QString* problem, Doctype doctype)
{
    return checkXmlInput(text, maxSize, problem, doctype);
}

} // namespace KvoPlatformApi
