#pragma once

class vnCommandEvt;
class vnFhoMainWindow;

// The recent-project menu of the main window: opening an entry, or the path
// a command names, and the refresh after it. Keeps no state.
class RecentCases
{
public:
    explicit RecentCases(vnFhoMainWindow& window) : m_window(window) {}

    int menuLastProject(vnCommandEvt* evt);
    void afterLoad(int value);

private:
    vnFhoMainWindow& m_window;
};
