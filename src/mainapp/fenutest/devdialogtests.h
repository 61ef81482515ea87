#pragma once

class vnFhoMainWindow;

// The developer menu's tests of dialogs: each code opens one dialog of the
// program so that developers can look at it and try it.
class DevDialogTests
{
public:
    explicit DevDialogTests(vnFhoMainWindow& window);

    static bool handles(int code);
    void run(int code);

private:
    void modelessFrameDialog();
    void modalFrameDialog();
    void flyoutTest(bool plausi);
    void overviewPageTest();
    void themeFilter();

    vnFhoMainWindow& m_window;
};
