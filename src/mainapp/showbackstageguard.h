#pragma once

// Scope object of the window's text commands: a command that gives up after
// a failure or a cancelled file dialog sets it, and when the scope ends the
// start page is shown again ("showBackStageQueued" on the common main
// widget, which shows it once the current event is done).
class ShowBackStageGuard
{
public:
    ShowBackStageGuard();
    ~ShowBackStageGuard();
    ShowBackStageGuard(const ShowBackStageGuard&) = delete;
    ShowBackStageGuard& operator=(const ShowBackStageGuard&) = delete;

    void setShowBackStage() { m_showBackStage = true; }
    bool showsBackStage() const { return m_showBackStage; }

private:
    bool m_showBackStage = false;
    // "Private"/"UseStartcenter" when the command began; kept for the
    // commands that look at it.
    int m_useStartcenter;
};
