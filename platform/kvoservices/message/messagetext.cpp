#include "kvoservices/message/messagetext.h"

#include "core/macro/macrotext.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextDocument>

namespace KvoServices {

QString expandMessageMacros(const QString& text)
{
    return vn_replaceMacroText(text);
}

MessageText MessageText::withFileName(const QString& path) const
{
    if (path.isEmpty())
        return *this;
    const QString marker = QLatin1Char('%') + QString::number(m_values.size() + 1);
    MessageText named(*this);
    named.m_text += Qt::mightBeRichText(m_text) ? QStringLiteral("<p>Datei: %1</p>").arg(marker)
                                                : QStringLiteral("\nDatei: %1").arg(marker);
    return named.arg(QDir::toNativeSeparators(path));
}

MessageText MessageText::followedBy(const MessageText& next, const QString& separator) const
{
    if (m_text.isEmpty() && m_values.isEmpty())
        return next;
    static const QRegularExpression marker(QStringLiteral("%(\\d+)"));
    const int offset = m_values.size();
    QString text = next.m_text;
    QRegularExpressionMatchIterator it = marker.globalMatch(text);
    QList<QRegularExpressionMatch> matches;
    while (it.hasNext())
        matches.prepend(it.next());
    for (const QRegularExpressionMatch& match : matches)
        text.replace(match.capturedStart(1), match.capturedLength(1), QString::number(match.captured(1).toInt() + offset));
    const bool html = Qt::mightBeRichText(m_text) || Qt::mightBeRichText(text);
    MessageText joined(*this);
    joined.m_text += (html && separator == QLatin1String("\n") ? QStringLiteral("<br>") : separator) + text;
    joined.m_values += next.m_values;
    return joined;
}

QString messageHtml(const MessageText& text)
{
    // Whether the wording is HTML is decided before the values go in, so a
    // value can neither make a plain text HTML nor be escaped twice.
    return vn_replaceMacroTextWithLiterals(text.text(), text.values(), nullptr, [](const QString& expanded) {
        QString html = Qt::mightBeRichText(expanded) ? expanded : expanded.toHtmlEscaped();
        html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        return html;
    });
}


} // namespace KvoServices
