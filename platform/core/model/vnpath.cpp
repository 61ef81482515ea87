#include "core/model/vnpath.h"

#include <QStringList>

#include <algorithm>

namespace {

QChar ownerLetter(BesitzerType besitzer)
{
    switch (besitzer) {
    case BesitzerMann: return QChar('M');
    case BesitzerFrau: return QChar('F');
    case BesitzerBeide: return QChar('B');
    default: return QChar();
    }
}

BesitzerType ownerFromLetter(QChar c)
{
    switch (c.unicode()) {
    case 'M': return BesitzerMann;
    case 'F': return BesitzerFrau;
    case 'B': return BesitzerBeide;
    default: return BesitzerKeiner;
    }
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QChar('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QChar('_');
}

// Reads one path text from left to right; the first problem ends the parse.
class PathParser
{
public:
    // The text and the hint must outlive the parser. A name equal to
    // nameHint shares its string rather than copying the text.
    explicit PathParser(const QStringRef& text, const QString* nameHint = nullptr)
        : m_text(text), m_chars(text.unicode()), m_size(text.size()), m_nameHint(nameHint)
    {
    }

    QVector<DatenPathSegment> run()
    {
        QVector<DatenPathSegment> segments;
        if (m_text.isEmpty()) {
            m_error = QStringLiteral("empty data path");
            return {};
        }
        for (;;) {
            DatenPathSegment segment;
            if (!readSegment(&segment))
                return {};
            segments.append(segment);
            if (atEnd())
                return segments;
            if (segments.size() == vnPath::kMaxDepth)
                return fail(QStringLiteral("data path deeper than %1 segments").arg(vnPath::kMaxDepth));
            if (peek() != vnPath::separator())
                return fail(QStringLiteral("unexpected \"%1\"").arg(peek()));
            ++m_pos;
            if (atEnd())
                return fail(QStringLiteral("path ends with a backslash"));
        }
    }

    // The text is exactly one segment.
    bool runOne(DatenPathSegment* segment)
    {
        return !m_text.isEmpty() && readSegment(segment) && atEnd();
    }

    QString error() const { return m_error; }

private:
    bool atEnd() const { return m_pos >= m_size; }
    QChar peek() const { return atEnd() ? QChar() : m_chars[m_pos]; }

    QVector<DatenPathSegment> fail(const QString& what)
    {
        m_error = QStringLiteral("%1 at position %2 in data path \"%3\"").arg(what).arg(m_pos + 1).arg(m_text.toString());
        return {};
    }

    bool readName(QString* name)
    {
        const int start = m_pos;
        while (!atEnd() && isNameChar(peek()))
            ++m_pos;
        // Compared and copied from the characters themselves: a load reads
        // a name for every record.
        const QChar* const begin = m_chars + start;
        const int size = m_pos - start;
        if (m_nameHint && m_nameHint->size() == size && std::equal(begin, begin + size, m_nameHint->constData()))
            *name = *m_nameHint;
        else
            *name = QString(begin, size);
        return true;
    }

    bool readSegment(DatenPathSegment* segment)
    {
        if (!isNameStart(peek())) {
            fail(peek() == vnPath::separator() ? QStringLiteral("empty segment")
                                               : QStringLiteral("a name must begin with a letter or \"_\", not \"%1\"").arg(peek()));
            return false;
        }
        readName(&segment->name);
        if (peek() == QChar('.')) {
            ++m_pos;
            if (!isNameStart(peek())) {
                fail(QStringLiteral("a sub-value must begin with a letter or \"_\""));
                return false;
            }
            readName(&segment->subValue);
        }
        while (!atEnd() && (peek() == QChar('[') || peek() == QChar('(') || peek() == QChar('{'))) {
            if (!readSelector(segment))
                return false;
        }
        if (!segment->subValue.isEmpty() && !atEnd() && peek() == vnPath::separator()) {
            fail(QStringLiteral("only a value may have a sub-value (\"%1.%2\")").arg(segment->name, segment->subValue));
            return false;
        }
        return true;
    }

    static QChar closing(QChar open)
    {
        return open == QChar('[') ? QChar(']') : open == QChar('(') ? QChar(')') : QChar('}');
    }

    bool readSelector(DatenPathSegment* segment)
    {
        const QChar open = peek();
        const QChar close = closing(open);
        int closingAt = m_pos + 1;
        while (closingAt < m_size && m_chars[closingAt] != close)
            ++closingAt;
        if (closingAt == m_size) {
            fail(QStringLiteral("\"%1\" is not closed").arg(open));
            return false;
        }
        const QStringRef inner(m_text.string(), m_text.position() + m_pos + 1, closingAt - m_pos - 1);
        // Only a row may follow a bracket index ("Bds003_[1](1)").
        const bool rowAfterIndex = segment->indexKind == DatenPathSegment::BracketIndex && segment->row < 0
                                   && open == QChar('(');
        if (segment->hasIndex() && !rowAfterIndex) {
            fail(QStringLiteral("nothing may follow the index of \"%1\"").arg(segment->name));
            return false;
        }
        if (open == QChar('[') && inner.size() == 1 && inner.at(0).isLetter()) {
            const BesitzerType owner = ownerFromLetter(inner.at(0));
            if (owner == BesitzerKeiner) {
                fail(QStringLiteral("unknown owner \"%1\" (M, F or B)").arg(inner.toString()));
                return false;
            }
            if (segment->besitzer != BesitzerKeiner) {
                fail(QStringLiteral("second owner for \"%1\"").arg(segment->name));
                return false;
            }
            segment->besitzer = owner;
        } else {
            bool digitsOnly = !inner.isEmpty() && inner.size() <= 9;
            int number = 0;
            for (const QChar c : inner) {
                digitsOnly = digitsOnly && c >= QChar('0') && c <= QChar('9');
                if (digitsOnly)
                    number = number * 10 + (c.unicode() - '0');
            }
            if (!digitsOnly) {
                fail(QStringLiteral("index \"%1\" is not a number from 0 to 999999999").arg(inner.toString()));
                return false;
            }
            if (open == QChar('{') && number < 1) {
                fail(QStringLiteral("list entries are counted from 1, not \"%1\"").arg(inner.toString()));
                return false;
            }
            if (rowAfterIndex) {
                segment->row = number;
            } else {
                segment->index = number;
                segment->indexKind = open == QChar('[') ? DatenPathSegment::BracketIndex
                                     : open == QChar('(') ? DatenPathSegment::ParenIndex
                                                          : DatenPathSegment::ListEntry;
            }
        }
        m_pos = closingAt + 1;
        return true;
    }

    const QStringRef m_text;
    // The text's characters, read directly: a load parses every row's path.
    const QChar* const m_chars;
    const int m_size;
    const QString* m_nameHint;
    int m_pos = 0;
    QString m_error;
};

} // namespace

namespace {

// Written digit by digit: a save writes this for every row.
void appendNumber(QString& text, QChar open, int number, QChar close)
{
    text += open;
    char digits[24];
    int count = 0;
    quint64 rest = number < 0 ? quint64(-qint64(number)) : quint64(number);
    do {
        digits[count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (number < 0)
        text += QLatin1Char('-');
    while (count > 0)
        text += QLatin1Char(digits[--count]);
    text += close;
}

void appendSegment(QString& text, const DatenPathSegment& segment, bool genericEntries)
{
    text += segment.name;
    if (!segment.subValue.isEmpty()) {
        text += QLatin1Char('.');
        text += segment.subValue;
    }
    if (segment.besitzer != BesitzerKeiner) {
        text += QLatin1Char('[');
        text += ownerLetter(segment.besitzer);
        text += QLatin1Char(']');
    }
    switch (segment.indexKind) {
    case DatenPathSegment::BracketIndex:
        appendNumber(text, QLatin1Char('['), segment.index, QLatin1Char(']'));
        if (segment.row >= 0)
            appendNumber(text, QLatin1Char('('), segment.row, QLatin1Char(')'));
        break;
    case DatenPathSegment::ParenIndex: appendNumber(text, QLatin1Char('('), segment.index, QLatin1Char(')')); break;
    case DatenPathSegment::ListEntry:
        if (genericEntries)
            text += QLatin1String("{n}");
        else
            appendNumber(text, QLatin1Char('{'), segment.index, QLatin1Char('}'));
        break;
    case DatenPathSegment::NoIndex: break;
    }
}

QString segmentText(const DatenPathSegment& segment, bool genericEntries)
{
    QString text;
    appendSegment(text, segment, genericEntries);
    return text;
}

} // namespace

QString DatenPathSegment::toString() const
{
    return segmentText(*this, false);
}

void DatenPathSegment::appendTo(QString& text) const
{
    appendSegment(text, *this, false);
}

bool DatenPathSegment::operator==(const DatenPathSegment& other) const
{
    return name == other.name && subValue == other.subValue && besitzer == other.besitzer
           && indexKind == other.indexKind && index == other.index && row == other.row;
}

uint qHash(const DatenPathSegment& segment, uint seed)
{
    return qHash(segment.name, seed) ^ qHash(segment.subValue, seed) ^ (uint(segment.besitzer) << 24)
           ^ (uint(segment.indexKind) << 28) ^ qHash(segment.index, seed) ^ (uint(segment.row) << 16);
}

bool DatenPathSegment::parse(const QStringRef& text, DatenPathSegment* segment, const QString& nameHint)
{
    *segment = DatenPathSegment();
    return PathParser(text, &nameHint).runOne(segment);
}

vnPath::vnPath(const QString& text)
{
    *this = parse(text, nullptr);
}

vnPath vnPath::parse(const QString& text, QString* error)
{
    PathParser parser{QStringRef(&text)};
    vnPath path;
    path.m_segments = parser.run();
    path.m_error = parser.error();
    if (error)
        *error = path.m_error;
    return path;
}

vnPath vnPath::parentPath() const
{
    vnPath parent;
    if (isValid())
        parent.m_segments = m_segments.mid(0, m_segments.size() - 1);
    return parent;
}

QString vnPath::toString() const
{
    QStringList parts;
    for (const DatenPathSegment& segment : m_segments)
        parts.append(segment.toString());
    return parts.join(separator());
}

QString vnPath::genericText() const
{
    QStringList parts;
    for (const DatenPathSegment& segment : m_segments)
        parts.append(segmentText(segment, true));
    return parts.join(separator());
}

BesitzerType vnPath::getBesitzer() const
{
    for (const DatenPathSegment& segment : m_segments) {
        if (segment.besitzer != BesitzerKeiner)
            return segment.besitzer;
    }
    return BesitzerKeiner;
}

bool vnPath::containsName(const QString& name) const
{
    for (const DatenPathSegment& segment : m_segments) {
        if (segment.name == name)
            return true;
    }
    return false;
}

bool vnPath::startsWith(const vnPath& prefix) const
{
    if (!isValid() || !prefix.isValid() || prefix.count() > count())
        return false;
    for (int i = 0; i < prefix.count(); ++i) {
        if (m_segments.at(i) != prefix.m_segments.at(i))
            return false;
    }
    return true;
}
