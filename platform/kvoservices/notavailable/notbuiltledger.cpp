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


        {"vnFhoMainWindow::vnProfilesPropertiesDlg", "start page", TellUser},

        {"vnFhoMainWindow::incCurrentFont", "menus and toolbar", TellUser},
        {"vnFhoMainWindow::decCurrentFont", "menus and toolbar", TellUser},
        {"vnFhoMainWindow::resetCurrentFont", "menus and toolbar", TellUser},
        {"vnFhoMainWindow::setFarbschema", "menus and toolbar", TellUser},
        {"vnFhoMainWindow::init/updateLastProjectIniPtr", "menus and toolbar", LogOnly},

        {"vnFhoMainWindow::undoRedo", "title bar", TellUser},
        {"vnCommonMainWindow::slotUndo", "title bar", TellUser},
        {"vnCommonMainWindow::slotRedo", "title bar", TellUser},
        {"vnCommonMainWindow::slotTitlebarCalculator", "title bar", TellUser},

        {"vnFhoMainWindow::cleanUpStage/kvoPdfArchiveSettings", "case files", LogOnly},

        {"vnToolbarOverlay", "toolbar fly-outs", LogOnly},

        {"vnInet::callActionsOnProjectEnd", "online services", LogOnly},
        {"vnInet::callActionsOnEnd", "online services", LogOnly},
        {"vnInet::checkUpdateProcess", "online services", LogOnly},

        {"vnFhoMainWindow::vnFhoMainWindow/AbgabePreviewbuttonServices", "filing", LogOnly},
        // The filing through the user account is not offered: never reached.
        {"KVO::OXUWizard", "filing", TellUser},

        {"vnProfilesPropertiesDlg::showCategory", "assessment notices", TellUser},

        {"vnDlgInfoThek::refreshBookingWidget", "bookings and banking", LogOnly},

        {"vnFhoMainWindow::openKalender", "calendar", TellUser},
        {"vnFhoMainWindow::slot_openVorgTermin", "calendar", TellUser},
        {"vnFhoMainWindow::slot_openIndiTermin", "calendar", TellUser},
        {"vnFhoMainWindow::setTermine", "calendar", LogOnly},

        {"vnInet::callActionsAfterPrint", "view controller", LogOnly},

        {"vnFhoMainWindow::checkResourcen", "developer test harness", TellUser},
        {"vnFhoMainWindow::debugHistory/family", "developer test harness", TellUser},
        {"vnFhoMainWindow::checkELSTERBescheid", "developer test harness", TellUser},
        {"vnFhoMainWindow::showGetSteuerPtrVarListDlg", "developer test harness", TellUser},
        {"vnFhoMainWindow::showSteuerberechnungVarListDlg", "developer test harness", TellUser},
        {"vnFhoMainWindow::showVarListDlg", "developer test harness", TellUser},
        {"vnFhoMainWindow::printToolsTree", "developer test harness", TellUser},
        {"vnFhoMainWindow::printRibbonIndexkeys", "developer test harness", TellUser},
        {"vnFhoMainWindow::runDidoVergleich", "developer test harness", TellUser},
        {"vnFhoMainWindow::runRegressionTests/runElsterCheckInteractive", "developer test harness", LogOnly},
        {"vnFhoMainWindow::runRegressionTests/runElsterTestSend", "developer test harness", LogOnly},
        {"vnFhoMainWindow::runRegressionTests/compareWithVerifyRegex", "developer test harness", LogOnly},
        {"vnFhoMainWindow::runRegressionTests/compareImportedDomTree", "developer test harness", LogOnly},
        {"vnFhoMainWindow::runRegressionTests/compareReferenceVariableFiles", "developer test harness", LogOnly},
        {"vnFhoMainWindow::runRegressionTests/runDataDeletionTest", "developer test harness", LogOnly},
        {"vnFhoMainWindow::runRegressionTests/exportToFile", "developer test harness", LogOnly},
        {"vnFhoMainWindow::runRegressionTests/checkTestModeCaseAge", "developer test harness", LogOnly},
        {"vnFhoMainWindow::runAutoTest/exportDump", "developer test harness", LogOnly},
        {"vnFhoMainWindow::openFormEntryDialog", "form entry", LogOnly},
    };
    return ledger;
}

} // namespace KvoServices
