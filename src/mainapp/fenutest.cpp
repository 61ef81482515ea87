// The developer test harness's runners on the main window.
#include "mainapp/fenu.h"

int vnFhoMainWindow::runRegressionTests(QStringList&, vnCommonMainWindow*, FenuIni*, HortelParameter*)
{
    // 0: the last case was not loaded.
    notAvailable("runRegressionTests");
    return 0;
}

int vnFhoMainWindow::runAutoTest(HortelParameter*)
{
    notAvailable("runAutoTest");
    return 0;
}
