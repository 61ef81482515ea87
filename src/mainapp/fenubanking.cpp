// The main window's way into the booking overview.
#include "mainapp/fenu.h"

#include "services/finance/overview/bankingoverview.h"

void vnFhoMainWindow::showBankingOverview()
{
    KVO::BankingOverview::showBankingOverview(this, this);
}
