#include "banking/folderbankingservice.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "gui/application/vnencoding.h"
#include "inc/repdef/repdefsp.h"
#include "interview/formcatalog.h"
#include "mainapp/fenuapp.h"

#include <QApplication>
#include <QOpenGLContext>

#include <memory>

namespace {

// The program draws nothing with OpenGL. Without the X11 platform's GL
// integration its first window comes without loading the GL driver (Mesa
// and LLVM on a machine without a graphics card): about a third of the work
// of a start and some 30 MiB. The variable is that platform's one switch; a
// value the user set is kept.
const char glIntegration[] = "QT_XCB_GL_INTEGRATION";

} // namespace

int main(int argc, char** argv)
{
    initReplaceDefFunctions();
    // The bank on this computer answers the banking requests of the online account.
    vnCloudAccessManager::setDefaultBankingService([] { return std::make_unique<FolderBankingService>(); });
    // Qt 5.15 always draws in many colours; the colour spec is obsolete there.
    QGuiApplication::setDesktopSettingsAware(false);
    vn_initDefaultEncoding();
    QCoreApplication::setApplicationVersion(QStringLiteral(FENU_VERSION_TEXT));
    const bool glIntegrationChosen = qEnvironmentVariableIsSet(glIntegration);
    if (!glIntegrationChosen)
        qputenv(glIntegration, "none");
    // The form catalogue, which every case needs, is read beside the
    // application's start (the display's connection, the fonts).
    const FormCatalog::ReadAhead catalogAhead;
    // The process is never started DPI-unaware here and its arguments need no
    // expansion, so the command line goes to the application as it is.
    vnFenuApplication app(argc, argv);
    if (!glIntegrationChosen) {
        // The platform settles its GL integration when first asked: asked
        // now, the switch goes again, and the programs started from here (a
        // browser, a PDF viewer) keep their OpenGL.
        QOpenGLContext::supportsThreadedOpenGL();
        qunsetenv(glIntegration);
    }
    vn_logTestArgument(argc, argv);
    app.main();
    return app.exitStatus();
}
