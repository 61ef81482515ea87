#include "gui/links/runfile.h"

#include "base/log/vnlog.h"
#include "core/cloud/kontolupesetuplauncher.h"
#include "core/cloud/vncloudaccessmanager.h"

#include <QDBusConnection>
#include <QDBusMessage>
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

bool kvo_openOwnFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile()) {
        vn_logWarning(QStringLiteral("Nicht geöffnet (keine vorhandene Datei): %1").arg(path));
        return false;
    }
    if (openerForTests())
        return openerForTests()(file.absoluteFilePath());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool kvo_showInGraphicalShell(const QString& path)
{
    const QFileInfo local(path);
    if (path.isEmpty() || !local.isAbsolute() || !local.exists()) {
        vn_logWarning(QStringLiteral("Nicht im Dateimanager gezeigt (keine vorhandene Datei): %1").arg(path));
        return false;
    }
    const QString folder = local.isDir() ? local.absoluteFilePath() : local.absolutePath();
    if (openerForTests())
        return openerForTests()(folder);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(local.absoluteFilePath()).toString()} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
