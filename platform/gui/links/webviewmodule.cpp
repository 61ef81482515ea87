#include "gui/links/webviewmodule.h"

#include "base/log/vnlog.h"
#include "gui/links/webviewengine.h"
#include "gui/util/programmodule.h"

QString WebViewModule::fileName()
{
    return QStringLiteral(FENU_WEBVIEW_MODULE_FILE);
}

WebViewModule WebViewModule::loadFrom(const QStringList& folders)
{
    const ProgramModule module = ProgramModule::loadFrom(fileName(), folders);
    WebViewModule found;
    found.engine = qobject_cast<WebViewEngine*>(module.instance);
    found.problem = module.instance && !found.engine ? QStringLiteral("%1 ist kein Webansicht-Modul").arg(fileName())
                                                     : module.problem;
    return found;
}

const WebViewModule& WebViewModule::ofProgram()
{
    static const WebViewModule module = [] {
        WebViewModule loaded = loadFrom(ProgramModule::folders());
        if (!loaded.engine)
            vn_logWarning(QStringLiteral("Anzeige von Webseiten nicht verfügbar: %1").arg(loaded.problem));
        return loaded;
    }();
    return module;
}
