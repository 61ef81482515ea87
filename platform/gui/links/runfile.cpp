#include "gui/links/runfile.h"

#include "base/log/vnlog.h"
#include "core/cloud/kontolupesetuplauncher.h"
#include "core/cloud/vncloudaccessmanager.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

std::function<bool(const QString&)>& openerForTests()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

} // namespace

void setRunFileOpenerForTests(std::function<bool(const QString& file)> opener)
{
    openerForTests() = std::move(opener);
}

bool runFile(const QString& file, int, const QString&)
{
    if (openerForTests())
        return openerForTests()(file);
    if (KontolupeSetupLauncher::isSetupAddress(file)) {
        const bool loggedIn = vnCloudAccessManager::hasInstance() && vnCloudAccessManager::getInstance()->isLoggedIn();
        return KontolupeSetupLauncher::start(loggedIn ? vnCloudAccessManager::getInstance()->accountName() : QString());
    }
    // A folder of the computer opens in the file manager; a file or a
    // program never does.
    const QFileInfo local(file);
    if (local.isAbsolute() && local.isDir())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(local.absoluteFilePath()));
    const QUrl url(file, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return QDesktopServices::openUrl(url);
    vn_logWarning(QStringLiteral("Nicht geöffnet (keine Internetadresse): %1").arg(file));
    return false;
}
