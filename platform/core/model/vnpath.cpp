#include "core/model/vnpath.h"

#include <QStringList>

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
        : m_text(text), m_nameHint(nameHint)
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
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    QVector<DatenPathSegment> fail(const QString& what)
    {
        m_error =
            QStringLiteral("%1 at position %2 in data path \"%3\"").arg(what).arg(m_pos + 1).arg(m_text.toString());
        return {};
    }

    bool readSegment(DatenPathSegment* segment)
    {
        if (!isNameStart(peek())) {
            fail(peek() == vnPath::separator() ? QStringLiteral("empty segment")
                                               : QStringLiteral("a name must begin with a letter or \"_\", not \"%1\"").arg(peek()));
            return false;
        }
        const int start = m_pos;
        while (!atEnd() && isNameChar(peek()))
            ++m_pos;
        const QStringRef name = m_text.mid(start, m_pos - start);
        segment->name = m_nameHint && name == *m_nameHint ? *m_nameHint : name.toString();
        while (!atEnd() && (peek() == QChar('[') || peek() == QChar('('))) {
            if (!readSelector(segment))
                return false;
        }
        return true;
    }

    bool readSelector(DatenPathSegment* segment)
    {
        const QChar open = peek();
        const QChar close = open == QChar('[') ? QChar(']') : QChar(')');
        const int closing = m_text.indexOf(close, m_pos + 1);
        if (closing < 0) {
            fail(QStringLiteral("\"%1\" is not closed").arg(open));
            return false;
        }
        const QStringRef inner = m_text.mid(m_pos + 1, closing - m_pos - 1);
        if (segment->hasIndex()) {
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
            for (const QChar c : inner)
                digitsOnly = digitsOnly && c >= QChar('0') && c <= QChar('9');
            if (!digitsOnly) {
                fail(QStringLiteral("index \"%1\" is not a number from 0 to 999999999").arg(inner.toString()));
                return false;
            }
            segment->index = inner.toInt();
            segment->indexKind = open == QChar('[') ? DatenPathSegment::BracketIndex : DatenPathSegment::ParenIndex;
        }
        m_pos = closing + 1;
        return true;
    }

    const QStringRef m_text;
    const QString* m_nameHint;
    int m_pos = 0;
    QString m_error;
};

} // namespace

QString DatenPathSegment::toString() const
{
    QString text;
    appendTo(text);
    return text;
}

void DatenPathSegment::appendTo(QString& text) const
{
    text += name;
    if (besitzer != BesitzerKeiner) {
        text += QLatin1Char('[');
        text += ownerLetter(besitzer);
        text += QLatin1Char(']');
    }
    if (indexKind == NoIndex)
        return;
    text += indexKind == BracketIndex ? QLatin1Char('[') : QLatin1Char('(');
    // Written digit by digit: a save writes this for every row.
    char digits[24];
    int count = 0;
    quint64 rest = index < 0 ? quint64(-qint64(index)) : quint64(index);
    do {
        digits[count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (index < 0)
        text += QLatin1Char('-');
    while (count > 0)
        text += QLatin1Char(digits[--count]);
    text += indexKind == BracketIndex ? QLatin1Char(']') : QLatin1Char(')');
}

bool DatenPathSegment::operator==(const DatenPathSegment& other) const
{
    return name == other.name && besitzer == other.besitzer && indexKind == other.indexKind && index == other.index;
}

uint qHash(const DatenPathSegment& segment, uint seed)
{
    return qHash(segment.name, seed) ^ (uint(segment.besitzer) << 24) ^ (uint(segment.indexKind) << 28)
           ^ qHash(segment.index, seed);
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
