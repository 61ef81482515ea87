#include "widgets/style/pictures.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace KVO {

QString picturePath(const QString& name)
{
    for (const char* suffix : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/icons/") + name + QLatin1String(suffix);
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

QString resolveImageLinks(const QString& html)
{
    static const QRegularExpression link(QStringLiteral("kvo://image/([A-Za-z0-9_]+)((?:%5B|\\[)[A-Za-z0-9_]*(?:%5D|\\]))?"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString resolved;
    int from = 0;
    QRegularExpressionMatchIterator it = link.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString variant = QUrl::fromPercentEncoding(match.captured(2).toLatin1());
        QString path = variant.isEmpty() ? QString() : picturePath(match.captured(1) + variant);
        if (path.isEmpty())
            path = picturePath(match.captured(1));
        resolved += html.midRef(from, match.capturedStart() - from);
        resolved += path.isEmpty() ? match.captured() : path;
        from = match.capturedEnd();
    }
    return resolved + html.midRef(from);
}

} // namespace KVO

QString kvo_getImageHtmlUrl(const QString& name, int size, int)
{
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\">")
        .arg(KVO::resolveImageLinks(QStringLiteral("kvo://image/") + name))
        .arg(size);
}
