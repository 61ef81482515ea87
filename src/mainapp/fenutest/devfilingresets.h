#pragma once

class vnFhoMainWindow;

// The developer menu's resets of the active case's filing data, so that
// filing tests can start again: every filing list (136), this year's
// assessment notices (137) and the stored e-filing account data (138).
class DevFilingResets
{
public:
    explicit DevFilingResets(vnFhoMainWindow& window);

    static bool handles(int code);
    void run(int code);

private:
    void deleteFilingLists();
    void deleteNotices();
    void clearAccountData();
    bool ask(const char* question);
    void caseChanged();

    vnFhoMainWindow& m_window;
};
