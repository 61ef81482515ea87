#include "mainapp/filter/filterdlgpur.h"

#include "mainapp/fenu.h"

#include "kvoservices/notavailable/notavailable.h"

bool filterDlgPurForCurrentMode(vnFhoMainWindow* window, bool&, bool)
{
    KvoServices::vn_notAvailable(QStringLiteral("vnFhoMainWindow::filterDlgPurForCurrentMode"), window);
    return false;
}
