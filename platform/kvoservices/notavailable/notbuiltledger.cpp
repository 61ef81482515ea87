// The ledger of what is not built yet: every operation of the program that
// answers "not built yet" (vn_notAvailable), with the area that will build it
// and who learns of it. TellUser: the user asked for it and is told;
// LogOnly: a step the program takes by itself, only logged. Operations of
// the main window carry its class name. When an area is built, its rows go.
#include "kvoservices/notavailable/notavailable.h"

namespace KvoServices {

const std::vector<NotBuiltOperation>& notBuiltLedger()
{
    constexpr NotAvailableNotice TellUser = NotAvailableNotice::TellUser;
    constexpr NotAvailableNotice LogOnly = NotAvailableNotice::LogOnly;
    static const std::vector<NotBuiltOperation> ledger{
        {"vnFhoMainWindow::vnFhoMainWindow/AbgabePreviewbuttonServices", "filing", LogOnly},
        // The filing through the user account is not offered: never reached.
        {"KVO::OXUWizard", "filing", TellUser},

        {"vnDlgInfoThek::refreshBookingWidget", "bookings and banking", LogOnly},

        {"vnFhoMainWindow::debugHistory/deletePreviousYearNotices", "developer test harness", TellUser},
        {"vnFhoMainWindow::printToolsTree", "developer test harness", TellUser},
        {"vnFhoMainWindow::printRibbonIndexkeys", "developer test harness", TellUser},
        {"vnFhoMainWindow::openFormEntryDialog", "form entry", LogOnly},
    };
    return ledger;
}

} // namespace KvoServices
