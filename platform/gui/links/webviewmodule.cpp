#include "gui/links/webviewmodule.h"

#include "base/log/vnlog.h"
#include "gui/links/webviewengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

QString WebViewModule::fileName()
{
    return QStringLiteral(FENU_WEBVIEW_MODULE_FILE);
}

WebViewModule WebViewModule::loadFrom(const QStringList& folders)
{
    WebViewModule found;
    QStringList problems;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName());
        if (!QFileInfo::exists(path)) {
            problems << QStringLiteral("%1 fehlt").arg(QDir::toNativeSeparators(path));
            continue;
        }
        // Never unloaded: the views it made may live until the program ends.
        auto* loader = new QPluginLoader(path);
        found.engine = qobject_cast<WebViewEngine*>(loader->instance());
        if (found.engine)
            return found;
        problems << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), loader->errorString());
        delete loader;
    }
    found.problem = problems.join(QStringLiteral("; "));
    return found;
}

const WebViewModule& WebViewModule::ofProgram()
{
    static const WebViewModule module = [] {
        const QString programFolder = QCoreApplication::applicationDirPath();
        QStringList folders{programFolder};
        // The build's program folder serves only programs of the same build
        // (its tests): an installed program never loads code from there.
        const QString buildRoot = QDir(QStringLiteral(FENU_BUILD_ROOT)).canonicalPath();
        const QString built = QStringLiteral(FENU_WEBVIEW_BUILD_DIR);
        if (!buildRoot.isEmpty() && QDir(programFolder).canonicalPath().startsWith(buildRoot + QLatin1Char('/'))
            && QDir(built) != QDir(programFolder))
            folders << built;
        WebViewModule loaded = loadFrom(folders);
        if (!loaded.engine)
            vn_logWarning(QStringLiteral("Anzeige von Webseiten nicht verfügbar: %1").arg(loaded.problem));
        return loaded;
    }();
    return module;
}
