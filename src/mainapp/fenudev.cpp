// The main window's developer slots: each hands its work to the developer
// test harness (mainapp/fenutest).
#include "mainapp/fenu.h"

#include "mainapp/fenutest/devcommandswitch.h"

void vnFhoMainWindow::debugHistory(int cmd)
{
    DevCommandSwitch(*this).run(cmd);
}
