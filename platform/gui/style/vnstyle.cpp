#include "gui/style/vnstyle.h"

#include "base/log/vnlog.h"
#include "core/options/vnoptionsglobal.h"
#include "widgets/style/css.h"

#include <QApplication>
#include <QFile>

namespace {

QString picturePath(const QString& name)
{
    for (const char* suffix : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/icons/") + name + QLatin1String(suffix);
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

QString knownPicturePath(const QString& name)
{
    const QString path = picturePath(name);
    if (path.isEmpty())
        vn_logWarning(QStringLiteral("Bild %1 fehlt in den Ressourcen").arg(name));
    return path;
}

} // namespace

QColor vn_getColor(const QString& name)
{
    // The second product line (edition code "*NV*") has colours of its own
    // where its section names them.
    QColor color;
    if (vnOptionsGlobal::isProg(QStringLiteral("*NV*")))
        color = KVO::Css::instance().colorOf(QStringLiteral("ColorsSecondLine"), name);
    if (!color.isValid())
        color = KVO::Css::instance().color(name);
    if (!color.isValid())
        vn_logWarning(QStringLiteral("Farbe %1 fehlt in den Ressourcen").arg(name));
    return color;
}

QIcon vn_getIcon(const QString& name)
{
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
    return !picturePath(group + QLatin1Char('_') + name).isEmpty();
}

void vn_refreshStyle()
{
    QFile style(QStringLiteral(":/style/fenu.qss"));
    if (!style.open(QIODevice::ReadOnly)) {
        vn_logWarning(QStringLiteral("Stylesheet fehlt in den Ressourcen"));
        return;
    }
    qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
}

QFont vnFontManager::getFont(int kind) const
{
    QFont font = QApplication::font();
    if (kind == 0) {
        font.setPointSizeF(font.pointSizeF() * 1.1);
        font.setWeight(QFont::DemiBold);
    }
    return font;
}

vnFontManager* vn_getFontManager()
{
    static vnFontManager manager;
    return &manager;
}
