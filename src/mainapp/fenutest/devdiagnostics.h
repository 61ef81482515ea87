#pragma once

class vnFhoMainWindow;

// The developer menu's diagnostics of the case data, the log file and the
// test flags: one action per code of the developer command switch.
class DevDiagnostics
{
public:
    // Bit of the test flags that keeps assertion boxes away
    // (TESTFLAG_NO_ASSERT_MSG).
    static constexpr unsigned noAssertMessages = 0x4000;

    explicit DevDiagnostics(vnFhoMainWindow& window);

    // Whether the code belongs to this family.
    static bool handles(int code);
    void run(int code);

private:
    void showHistoryDiff();
    void toggleMonthsDialog();
    void copyDatabase();
    void checkInvariants();
    void dialogGridWidthTest();
    void chooseLogFile();
    // Sets or clears the bit and keeps the flags in the ini key "TestFlags".
    static void setNoAssertMessages(bool on);

    vnFhoMainWindow& m_window;
};
