#include "services/message/messagetext.h"

#include <QTextDocument>

namespace KvoServices {

QString expandMessageMacros(const QString& text)
{
    // INTERIM: pass-through until the macro engine (vn_replaceMacroText) is
    // merged; then this expands through it.
    return text;
}

QString messageHtml(const QString& text)
{
    QString html = expandMessageMacros(text);
    if (!Qt::mightBeRichText(html))
        html = html.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return html;
}

} // namespace KvoServices
