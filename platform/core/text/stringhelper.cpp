#include "core/text/stringhelper.h"

#include <QLocale>
#include <cmath>
#include <cstring>

namespace {

// Index of the first separator at or after from, skipping parenthesised parts
// (and quoted parts when quotes is set); -1 when there is none.
int findSeparator(const QString& text, const QString& separator, int from, bool brackets, bool quotes)
{
    if (separator.isEmpty())
        return -1;
    if (!brackets && !quotes)
        return text.indexOf(separator, qMax(0, from));
    int depth = 0;
    QChar quote;
    for (int i = qMax(0, from); i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (quotes && (c == QLatin1Char('\'') || c == QLatin1Char('"'))) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('(')) {
            ++depth;
            continue;
        }
        if (c == QLatin1Char(')') && depth > 0) {
            --depth;
            continue;
        }
        if (depth == 0 && text.midRef(i, separator.size()) == separator)
            return i;
    }
    return -1;
}

bool splitAt(const QString& text, int index, int sepSize, QString& first, QString& rest)
{
    if (index < 0) {
        first = text;
        rest.clear();
        return false;
    }
    // Copy first: text may alias first or rest.
    const QString whole = text;
    first = whole.left(index);
    rest = whole.mid(index + sepSize);
    return true;
}

} // namespace

bool StringHelper::separate(const QString& text, const QString& separator, QString& first, QString& rest,
                            bool outsideBrackets, int from)
{
    return splitAt(text, findSeparator(text, separator, from, outsideBrackets, false), separator.size(), first,
                   rest);
}

bool StringHelper::separateSave(const QString& text, const QString& separator, QString& first, QString& rest)
{
    return splitAt(text, findSeparator(text, separator, 0, true, true), separator.size(), first, rest);
}

QString StringHelper::getNumWithFlags(double value, int flags)
{
    if (!std::isfinite(value))
        value = 0;
    const int decimals = (flags & DisplayWhole) ? 0 : flags & DecimalsMask;
    QString text = QString::number(value, 'f', decimals);
    if ((flags & TrimZeros) && text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    if (flags & (GermanForm | DisplayGerman)) {
        static const QLocale german(QLocale::German, QLocale::Germany);
        const int point = text.indexOf(QLatin1Char('.'));
        const QString whole = point < 0 ? text : text.left(point);
        QString grouped = german.toString(whole.toLongLong());
        if (point >= 0)
            grouped += QLatin1Char(',') + text.mid(point + 1);
        text = grouped;
    }
    return text;
}

bool StringHelper::isDouble(const QString& text)
{
    QString number = text.trimmed();
    if (number.contains(QLatin1Char('.')) && number.contains(QLatin1Char(',')))
        return false;
    bool ok = false;
    number.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok;
}

QString StringHelper::encodeHtmlEntities(const QString& text, int flags)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"':
            out += (flags & HtmlQuotes) ? QStringLiteral("&quot;") : QString(c);
            break;
        case '\'':
            out += (flags & HtmlQuotes) ? QStringLiteral("&#39;") : QString(c);
            break;
        case '\n':
            out += (flags & HtmlLineBreaks) ? QStringLiteral("<br>") : QString(c);
            break;
        default:
            if ((flags & HtmlNonAscii) && c.unicode() > 127)
                out += QStringLiteral("&#%1;").arg(c.unicode());
            else
                out += c;
        }
    }
    return out;
}

QString StringHelper::escapeRtfCmds(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '{': out += QLatin1String("\\{"); break;
        case '}': out += QLatin1String("\\}"); break;
        case '\n': out += QLatin1String("\\line "); break;
        default:
            if (c.unicode() > 127)
                out += QStringLiteral("\\u%1?").arg(static_cast<short>(c.unicode()));
            else
                out += c;
        }
    }
    return out;
}

QList<QPair<int, QString>> StringHelper::contentLines(const QString& text)
{
    QList<QPair<int, QString>> content;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            content.append({i + 1, line});
    }
    return content;
}

QString StringHelper::lettersAndDigitsWithoutLeadingZeros(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool letterOrDigit = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        if (letterOrDigit && !(kept.isEmpty() && u == '0'))
            kept.append(c);
    }
    return kept;
}

QString StringHelper::fromUtf8(const QByteArray& bytes)
{
    if (bytes.isNull())
        return QString();
    const void* zero = memchr(bytes.constData(), 0, size_t(bytes.size()));
    return QString::fromUtf8(bytes.constData(),
                             zero ? int(static_cast<const char*>(zero) - bytes.constData()) : bytes.size());
}

QString StringHelper::shownCut(const QString& text, int chars)
{
    return text.size() > chars ? text.left(chars) + QChar(0x2026) : text;
}
