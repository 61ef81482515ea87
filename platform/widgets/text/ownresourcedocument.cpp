#include "widgets/text/ownresourcedocument.h"

#include "widgets/style/pictures.h"

#include <QFile>
#include <QImage>
#include <QUrl>

namespace KVO {

namespace {

// The file in the program's resources that the name stands for; empty for
// anything else.
QString resourcePath(const QUrl& name)
{
    const QString text = name.toString();
    if (text.startsWith(QLatin1String(":/")))
        return text;
    if (name.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + name.path();
    if (name.scheme() == QLatin1String("kvo") && name.host() == QLatin1String("image"))
        return resolveImageLinks(text);
    return QString();
}

} // namespace

OwnResourceDocument::OwnResourceDocument(QObject* parent) : QTextDocument(parent)
{
}

void OwnResourceDocument::setCappedHtml(const QString& html)
{
    if (html.size() > kMaxHtmlChars)
        setPlainText(html.left(kMaxHtmlChars));
    else
        setHtml(html);
}

QVariant OwnResourceDocument::ownResource(int type, const QUrl& name)
{
    const QString path = resourcePath(name);
    QFile file(path);
    if (path.startsWith(QLatin1Char(':')) && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (type == ImageResource)
            return QImage::fromData(bytes);
        return type == StyleSheetResource ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
    }
    // Given no picture, Qt would load the file by its name itself.
    if (type == ImageResource) {
        QImage placeholder(1, 1, QImage::Format_ARGB32);
        placeholder.fill(Qt::transparent);
        return placeholder;
    }
    return QVariant();
}

QVariant OwnResourceDocument::loadResource(int type, const QUrl& name)
{
    return ownResource(type, name);
}

OwnResourceBrowser::OwnResourceBrowser(QWidget* parent)
    : QTextBrowser(parent), m_document(new OwnResourceDocument(this))
{
    setDocument(m_document);
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void OwnResourceBrowser::setCappedHtml(const QString& html)
{
    m_document->setCappedHtml(html);
    // A new text is read from its start.
    moveCursor(QTextCursor::Start);
}

QVariant OwnResourceBrowser::loadResource(int type, const QUrl& name)
{
    // A page of the program's resources names its neighbours relative to itself.
    const QUrl full = name.isRelative() && source().isValid() ? source().resolved(name) : name;
    return OwnResourceDocument::ownResource(type, full);
}

} // namespace KVO
