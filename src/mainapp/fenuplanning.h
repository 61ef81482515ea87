#pragma once

class vnFhoMainWindow;

// The planning mode of the main window: whether it is on, and the question
// that switches it off before a function that needs it off. The mode itself
// (its commands, its case) is an area of the ledger of what is not built
// yet, so it never is on.
class PlanningMode
{
public:
    explicit PlanningMode(vnFhoMainWindow& window) : m_window(window) {}
    PlanningMode(const PlanningMode&) = delete;
    PlanningMode& operator=(const PlanningMode&) = delete;

    bool isActive() const { return m_active; }
    // True while the mode stays on: the user declined to switch it off (not
    // asked when silent), or switching it off failed.
    bool check(bool silent);

private:
    vnFhoMainWindow& m_window;
    bool m_active = false;
};
