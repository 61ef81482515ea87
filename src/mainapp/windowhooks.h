#pragma once

class vnFhoMainWindow;
class zWinDialog;

// The main window's answers to the framework's hooks around input dialogs:
// after a dialog stored its data (checkAfterDataSaved), after it closed
// (checkGuiAfterClose posts the check, afterDialogClosed runs it from the
// event loop) and when pop-ups are to be closed. Keeps no state.
//
// Child ids of the dialogs named here, as the form catalogue and our
// profit determination give them: 1075 the taxpayer's master data, 1125
// the children, 7534 the pensions, 12000, 12800, 15000, 20000 and 20100
// the topic pages of the income kinds and deductions, 12640 the profit
// determination's overview, 12655, 12735 and 12780 its receipts, assets
// and vehicle pages. The others (1045, 1080, 1092, 1160, 7529 and the
// dialogs that never touch the computation) are the framework's; forms of
// ours do not use them.
class WindowHooks
{
public:
    // The flags of closePopups.
    static constexpr unsigned long kToolPopups = 2;
    static constexpr unsigned long kImportTreeDialog = 4;

    explicit WindowHooks(vnFhoMainWindow& window) : m_window(window) {}

    void checkAfterDataSaved(zWinDialog* dialog);
    void checkGuiAfterClose(zWinDialog* dialog);
    void afterDialogClosed(int childId);
    // The flags of what was closed.
    unsigned long closePopups(unsigned long flags);
    // Command 3037: the tool pop-over, the bookmark and input-check
    // fly-outs.
    void closeFlyouts();

private:
    // After the children or pensions dialog: their first records go again
    // when empty, unless the dialog on top still shows them.
    void releaseEmptyRecords(int childId);
    // Navigation, default viewer and toolbar after a dialog of the work area.
    void refreshAfterDialog(bool naviTree);

    vnFhoMainWindow& m_window;
};
