#include "banking/folderbankingservice.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "gui/application/vnencoding.h"
#include "inc/repdef/repdefsp.h"
#include "mainapp/fenuapp.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    initReplaceDefFunctions();
    // The bank on this computer answers the banking requests of the online account.
    vnCloudAccessManager::setDefaultBankingService([] { return std::make_unique<FolderBankingService>(); });
    // Qt 5.15 always draws in many colours; the colour spec is obsolete there.
    QGuiApplication::setDesktopSettingsAware(false);
    vn_initDefaultEncoding();
    QCoreApplication::setApplicationVersion(QStringLiteral(FENU_VERSION_TEXT));
    // The process is never started DPI-unaware here and its arguments need no
    // expansion, so the command line goes to the application as it is.
    vnFenuApplication app(argc, argv);
    vn_logTestArgument(argc, argv);
    app.main();
    return app.exitStatus();
}
