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
    resolved += html.midRef(from);
    // Pictures of our own pages named by file ("vnfile:///sm_steuer.png") or,
    // like the links above, by name alone ("vnfile:///ICON_ELSTERFORMULAR").
    static const QRegularExpression ownPicture(
        QStringLiteral("vnfile:///([A-Za-z0-9_]+)(?:\\.(png|svg)\\b|(?![.\\w/]))"));
    QString out;
    from = 0;
    it = ownPicture.globalMatch(resolved);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString path = match.captured(2).isEmpty()
                                 ? picturePath(match.captured(1))
                                 : QStringLiteral(":/icons/%1.%2").arg(match.captured(1), match.captured(2));
        out += resolved.midRef(from, match.capturedStart() - from);
        out += !path.isEmpty() && QFile::exists(path) ? path : match.captured();
        from = match.capturedEnd();
    }
    return out + resolved.midRef(from);
}

} // namespace KVO

QString kvo_getImageUrl(const QString& name, int, int)
{
    return KVO::resolveImageLinks(QStringLiteral("kvo://image/") + name);
}

QString kvo_getImageHtmlUrl(const QString& name, int size, int state)
{
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%2\">").arg(kvo_getImageUrl(name, size, state)).arg(size);
}
