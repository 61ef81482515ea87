#include "gui/help/vninet.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/links/vnlinkdispatcher.h"
#include "gui/message/vnmessagebox.h"

#include <QUrl>

bool vnInet::callHelpdesk()
{
    const QString address = vnOptionsGlobal::getOptionData(QStringLiteral("HelpdeskUrl")).toQString().trimmed();
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        return vnLinkDispatcher::dispatch(url, LinkOrigin::Program);
    if (!address.isEmpty())
        vn_logWarning(QStringLiteral("Helpdesk: keine https-Adresse: %1").arg(address));
    kvoMessageHinweis(vnCommonApplication::appMainWidget(false),
                      KvoServices::MessageText(QStringLiteral("Für den Helpdesk ist keine Internetadresse eingerichtet.")));
    return false;
}
