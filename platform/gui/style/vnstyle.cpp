#include "gui/style/vnstyle.h"

#include "core/data/datentyp.h"
#include "gui/style/vnicons.h"

#include "base/log/vnlog.h"
#include "core/options/vnoptionsglobal.h"
#include "widgets/style/css.h"
#include "widgets/style/pictures.h"
#include "widgets/util/kithelpers.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPointer>
#include <QStyle>
#include <QVector>
#include <QWidget>

namespace {

QString knownPicturePath(const QString& name)
{
    const QString path = KVO::picturePath(name);
    if (path.isEmpty())
        vn_logWarning(QStringLiteral("Bild %1 fehlt in den Ressourcen").arg(name));
    return path;
}

// The colour of the table; invalid when it lacks the name.
QColor tableColor(const QString& name)
{
    // The second product line (edition code "*NV*") has colours of its own
    // where its section names them; a chosen scheme wins over them.
    QColor color;
    if (KVO::Css::instance().scheme() == 0 && vnOptionsGlobal::isProg(QStringLiteral("*NV*")))
        color = KVO::Css::instance().colorOf(QStringLiteral("ColorsSecondLine"), name);
    return color.isValid() ? color : KVO::Css::instance().color(name);
}

QString resourceText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Rules in the current scheme's colours and the font types' sizes. The
// sheets are written anew with every restyle (a window made, a mode, a font
// step) and mostly come out as before: a sheet written for the same rules,
// sizes and scheme is kept (the scheme's colours never change).
QString styledSheet(const QString& rules)
{
    const KVO::Css& colours = KVO::Css::instance();
    const QString sized = vn_getFontManager()->replaceFontSizes(rules);
    static QHash<QString, QString> written;
    const QString key = QString::number(colours.scheme()) + QLatin1Char('\n') + sized;
    auto sheet = written.constFind(key);
    if (sheet == written.cend()) {
        if (written.size() >= 16)
            written.clear();
        sheet = written.insert(key, colours.replaceCss(sized));
    }
    return *sheet;
}

// The containers' own style sheet: empty while the program has none.
QString& containerSheet()
{
    static QString sheet;
    return sheet;
}

QList<QPointer<QWidget>>& containers()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

void applyContainerSheet(QWidget* container)
{
    if (container->styleSheet() != containerSheet())
        container->setStyleSheet(containerSheet());
}

} // namespace

QColor vn_getColor(const QString& name)
{
    const QColor color = tableColor(name);
    if (!color.isValid())
        vn_logWarning(QStringLiteral("Farbe %1 fehlt in den Ressourcen").arg(name));
    return color;
}

QPalette vn_getPalette(const QString& name)
{
    struct RoleColours
    {
        const char* suffix;
        QVector<QPalette::ColorRole> roles;
    };
    const RoleColours table[] = {
        {"_BACKGROUND", {QPalette::Window, QPalette::Base, QPalette::Button}},
        {"_TEXT", {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}},
        {"_HIGHLIGHT", {QPalette::Highlight}},
        {"_HIGHLIGHTED_TEXT", {QPalette::HighlightedText}},
    };
    QPalette palette = QApplication::palette();
    bool named = false;
    for (const RoleColours& entry : table) {
        const QColor color = tableColor(name + QLatin1String(entry.suffix));
        if (!color.isValid())
            continue;
        named = true;
        for (const QPalette::ColorRole role : entry.roles)
            palette.setColor(role, color);
    }
    if (!named)
        vn_logWarning(QStringLiteral("Palette %1 fehlt in den Ressourcen").arg(name));
    return palette;
}

QIcon vn_getIcon(const QString& name)
{
    if (vn_hasIconKey(name))
        return vn_iconForKey(name);
    const QString path = knownPicturePath(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QPixmap vn_getPixmap(const QString& name)
{
    const QString path = knownPicturePath(name);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

bool vn_existPixmap(const QString& name, const QString& group)
{
    return !KVO::picturePath(group + QLatin1Char('_') + name).isEmpty();
}

void vn_refreshStyle()
{
    const QString sheet = resourceText(QStringLiteral(":/style/fenu.qss"));
    if (sheet.isEmpty()) {
        vn_logWarning(QStringLiteral("Stylesheet fehlt in den Ressourcen"));
        return;
    }
    QString rules = sheet;
    if (KVO::Css::instance().scheme() == 2)
        rules += resourceText(QStringLiteral(":/style/contrast.qss"));
    const vnFontManager* fonts = vn_getFontManager();
    if (fonts->fontSize(vnFontManager::dialogType) != fonts->fontSize(vnFontManager::applicationType))
        rules += resourceText(QStringLiteral(":/style/dialogs.qss"));
    // A new style sheet polishes every widget anew: only a changed one is
    // worth that (a mode switch or a scheme chosen again changes nothing).
    // Qt 5 polishes a widget once for itself and once for each of its
    // ancestors when the application's sheet is changed in place (an entry of
    // a form page some ten times), and a widget inside a container once for
    // each of its ancestors there when the application's sheet is set. With
    // every sheet taken away first and set anew, each widget is polished a
    // few times at most.
    QList<QPointer<QWidget>>& all = containers();
    all.removeAll(nullptr);
    const QString styled = styledSheet(rules);
    if (styled != qApp->styleSheet()) {
        for (QWidget* container : qAsConst(all))
            container->setStyleSheet(QString());
        if (!qApp->styleSheet().isEmpty())
            qApp->setStyleSheet(QString());
        qApp->setStyleSheet(styled);
    }
    containerSheet() = styledSheet(resourceText(QStringLiteral(":/style/containers.qss")) + rules);
    for (QWidget* container : qAsConst(all))
        applyContainerSheet(container);
}

void vn_styleContainer(QWidget* container)
{
    // Navigation views come and go with every rebuild.
    containers().removeAll(nullptr);
    containers().append(container);
    applyContainerSheet(container);
}

bool vn_setStyle(int scheme)
{
    if (scheme < 0 || scheme >= vnColorSchemeCount) {
        vn_logWarning(QStringLiteral("Unbekanntes Farbschema %1").arg(scheme));
        return false;
    }
    KVO::Css::instance().setScheme(scheme);
    vn_refreshStyle();
    emit vnStyleNotifier::instance()->styleChanged(scheme);
    return true;
}

void vn_applyUserStyle()
{
    const int scheme = vnOptionsGlobal::getOptionData(vnColorSchemeOption).toInt();
    KVO::Css::instance().setScheme(scheme >= 0 && scheme < vnColorSchemeCount ? scheme : 0);
    vn_getFontManager()->setAppFonts();
    vn_getFontManager()->setKvoSdkFontScale();
}

int vn_currentStyle()
{
    return KVO::Css::instance().scheme();
}

vnStyleNotifier* vnStyleNotifier::instance()
{
    static vnStyleNotifier notifier;
    return &notifier;
}

int vn_pixelMetric(int metric, const QWidget* widget)
{
    return QApplication::style()->pixelMetric(QStyle::PixelMetric(metric), nullptr, widget);
}

QPixmap vn_getLoadedPixmap(const QString& name, const vnPixmapConversion* conversion)
{
    const QString path = knownPicturePath(name);
    if (path.isEmpty())
        return QPixmap();
    const qreal ratio = qApp->devicePixelRatio();
    QImageReader reader(path);
    if (path.endsWith(QLatin1String(".svg")))
        reader.setScaledSize(reader.size() * ratio);
    QImage image = reader.read();
    if (image.isNull()) {
        vn_logWarning(QStringLiteral("Bild %1 ist nicht lesbar: %2").arg(name, reader.errorString()));
        return QPixmap();
    }
    if (conversion && (conversion->flags & vnPixmapConversion::Premultiplied))
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPixmap pixmap = QPixmap::fromImage(image);
    if (path.endsWith(QLatin1String(".svg")))
        pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

void vn_setTagValue(QWidget* widget, const QString& tag, const QVariant& value)
{
    KVO::setStyleProperty(widget, tag.toLatin1().constData(), value);
}

QVariant vn_getTagValue(const QWidget* widget, const QString& tag)
{
    return widget->property(tag.toLatin1().constData());
}

QString vn_resolveImageLinks(const QString& html)
{
    return KVO::resolveImageLinks(html);
}
