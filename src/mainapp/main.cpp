#include "banking/folderbankingservice.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "gui/application/vnencoding.h"
#include "inc/repdef/repdefsp.h"
#include "interview/formcatalog.h"
#include "mainapp/fenuapp.h"

#include <QApplication>
#include <QOpenGLContext>

#include <malloc.h>

#include <memory>

namespace {

// The program draws nothing with OpenGL. Without the X11 platform's GL
// integration its first window comes without loading the GL driver (Mesa
// and LLVM on a machine without a graphics card): about a third of the work
// of a start and some 30 MiB. The variable is that platform's one switch; a
// value the user set is kept.
const char glIntegration[] = "QT_XCB_GL_INTEGRATION";

// How much a malloc heap grows at a time. Each growth of a thread's heap is
// an mprotect, which holds the process's memory map while the page faults
// of every other thread wait: at glibc's 128 KiB the threads that read a
// large case (100,000 bookings: some 60 MiB made on eight threads at once)
// waited for each other some hundred times. Growth only reserves the
// address space; pages still come at their first use, and a heap keeps as
// much at its top when memory is freed. Setting it also fixes glibc's mmap
// threshold at 128 KiB: freed large blocks no longer raise it (the bank
// takeover's longest turn took about 2 ms more for that, some 36 ms).
constexpr int kHeapGrowthBytes = 16 << 20;

} // namespace

int main(int argc, char** argv)
{
    mallopt(M_TOP_PAD, kHeapGrowthBytes);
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
