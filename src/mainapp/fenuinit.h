#pragma once

class CasePassage;
class vnFhoMainWindow;

// The life cycle of the main window for a program mode: initialisation, the
// navigation view, the staged clean-up (0 the window closes, 1 after a mode
// switch, 2 before it; keep spares auto-save, lock file, temporary files,
// settings and bookings), the restart of the mode selection, the quit
// preparation, the refresh after a GUI rebuild and the work done once the
// window is first shown. Keeps no state.
class WindowLifeCycle
{
public:
    explicit WindowLifeCycle(vnFhoMainWindow& window) : m_window(window) {}

    void init();
    void createMainNaviView();
    void cleanUpStage(int stage, bool keep);
    void restartModeSelection(const CasePassage& passage, bool value, bool keep);
    // Auto-save starts anew and the case file's lock is let go (logged).
    void restartAutoSaveAndReleaseLock();
    // The case gate, then the teardown; 1 keeps the program running.
    int prepareQuitWithoutInteraction();
    void refreshAfterRebuild();
    void doAfterShowMainWindow();

private:
    // Everything of the case and the window that goes when the window closes.
    void tearDown();

    vnFhoMainWindow& m_window;
};
