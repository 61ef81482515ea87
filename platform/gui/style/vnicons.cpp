#include "gui/style/vnicons.h"

#include "base/log/vnlog.h"
#include "gui/style/vnstyle.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

namespace {

const QHash<QString, QString>& iconTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> read;
        QFile file(QStringLiteral(":/icons/iconkeys.tsv"));
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logError(QStringLiteral("iconkeys.tsv fehlt in den Ressourcen"));
            return read;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList fields = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
            if (fields.size() != 2 || read.contains(fields.at(0)))
                vn_logError(QStringLiteral("iconkeys.tsv:%1: Zeile nicht lesbar").arg(i + 1));
            else
                read.insert(fields.at(0), fields.at(1));
        }
        return read;
    }();
    return table;
}

// The theme is looked for in the desktop's icon folders ($XDG_DATA_DIRS),
// which not every platform plug-in names (the offscreen one names none).
void useTheme()
{
    static const bool set = [] {
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                               QStandardPaths::LocateDirectory)) {
            if (!paths.contains(folder))
                paths.append(folder);
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(vn_iconThemeName());
        return true;
    }();
    Q_UNUSED(set)
}

} // namespace

QString vn_iconThemeName()
{
    return QStringLiteral("Adwaita");
}

QString vn_iconKeyBase(const QString& key)
{
    QString base = QUrl::fromPercentEncoding(key.toUtf8());
    const int decoration = base.indexOf(QLatin1Char('['));
    if (decoration > 0 && base.endsWith(QLatin1Char(']')))
        base.truncate(decoration);
    return base;
}

bool vn_hasIconKey(const QString& key)
{
    return iconTable().contains(vn_iconKeyBase(key));
}

namespace {

QIcon readIcon(const QString& base)
{
    const auto it = iconTable().constFind(base);
    if (it == iconTable().cend())
        return vn_getIcon(base);
    if (it->startsWith(QLatin1String(":/")))
        return QIcon(*it);
    const QIcon icon = QIcon::fromTheme(*it);
    if (icon.isNull()) {
        static QSet<QString> reported;
        if (!reported.contains(*it)) {
            reported.insert(*it);
            vn_logWarning(QStringLiteral("Symbol %1 fehlt im Symbolthema %2").arg(*it, vn_iconThemeName()));
        }
    }
    return icon;
}

// The icons read so far, by key: the menus and tool bars, built anew with
// every mode and case, get theirs without a picture parsed again. Emptied
// with the application, while the icon engines' plug-ins are still there.
QHash<QString, QIcon>& readIcons()
{
    static QHash<QString, QIcon>* const icons = [] {
        qAddPostRoutine([] { readIcons().clear(); });
        return new QHash<QString, QIcon>;
    }();
    return *icons;
}

} // namespace

QIcon vn_iconForKey(const QString& key)
{
    useTheme();
    const QString base = vn_iconKeyBase(key);
    QHash<QString, QIcon>& icons = readIcons();
    auto known = icons.constFind(base);
    if (known == icons.cend())
        known = icons.insert(base, readIcon(base));
    // A copy of its own draws its pictures anew, as an icon just read does:
    // none drawn under an earlier style or size is handed on.
    QIcon icon = *known;
    icon.detach();
    return icon;
}

QPixmap kvo_getPixmap(const QString& key, int size, int state)
{
    static const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    const QIcon::Mode mode = state >= 0 && state < 4 ? modes[state] : QIcon::Normal;
    return vn_iconForKey(key).pixmap(size, size, mode);
}
