/*
 * Builds the menu afresh from the current log-in state on each call, so a list fetched before a
 * log-in or log-out no longer fits afterwards.
 */
#include "gui/cloud/cloudserviceentries.h"

#include "core/cloud/vncloudaccessmanager.h"
#include "core/macro/macrotext.h"

namespace {

// Adds the shared prefix: "about" becomes "backstage.tolmcloud.about".
QString command(const char* name)
{
    return QStringLiteral("backstage.tolmcloud.") + QLatin1String(name);
}

} // namespace

QVector<CloudServiceEntry> vn_cloudServiceEntries()
{
    QVector<CloudServiceEntry> entries;
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    if (cloud->isLoggedIn()) {
        // The empty command marks this as the line that only informs.
        entries.append({QStringLiteral("Angemeldet als ") + cloud->accountName(), QString()});
        entries.append({QStringLiteral("Fall hochladen …"), command("uploadnew")});
        entries.append({QStringLiteral("Fall aus der Ablage holen …"), command("remove")});
        entries.append({QStringLiteral("Abmelden"), command("abmelden")});
    } else {
        entries.append({QStringLiteral("Anmelden …"), command("anmelden")});
    }
    // The third value sets separated, which is false for the entries above.
    entries.append({vn_replaceMacroText(QStringLiteral("Was ist $TR(TOLM_WEB)?")), command("about"), true});
    return entries;
}
