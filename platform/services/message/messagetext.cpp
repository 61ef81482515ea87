#include "services/message/messagetext.h"

#include "core/macro/macrotext.h"

#include <QTextDocument>

namespace KvoServices {

QString expandMessageMacros(const QString& text)
{
    return vn_replaceMacroText(text);
}

QString messageHtml(const QString& text)
{
    QString html = expandMessageMacros(text);
    if (!Qt::mightBeRichText(html))
        html = html.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return html;
}

QString literalHtml(const QString& value)
{
    return value.toHtmlEscaped()
        .replace(QLatin1Char('$'), QLatin1String("&#36;"))
        .replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

} // namespace KvoServices
