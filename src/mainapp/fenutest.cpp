// The developer test harness's runners on the main window.
#include "mainapp/fenu.h"

int vnFhoMainWindow::runRegressionTests(QStringList&, vnCommonMainWindow*, FenuIni*, HortelParameter*)
{
    // Not built yet: no case is loaded; 0 = the last case was not loaded.
    notAvailable("runRegressionTests", KvoServices::NotAvailableNotice::LogOnly);
    return 0;
}

int vnFhoMainWindow::runAutoTest(HortelParameter*)
{
    // Not built yet: no test runs.
    notAvailable("runAutoTest", KvoServices::NotAvailableNotice::LogOnly);
    return 0;
}
