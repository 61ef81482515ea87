#pragma once

#include <QString>

class CasePassage;
class vnCommandEvt;
class vnFhoMainWindow;

// The planning mode of the main window: the user tries entries on the open
// case (the tax meter compares them with the unchanged case) and then
// discards or keeps them. Switching on parks the case in a temporary file of
// this process and its file name in an option, so that what-if data never
// get the case's name; switching off either reloads that file or keeps the
// changed case, and gives the name back.
class PlanningMode
{
public:
    explicit PlanningMode(vnFhoMainWindow& window);
    PlanningMode(const PlanningMode&) = delete;
    PlanningMode& operator=(const PlanningMode&) = delete;

    bool isActive() const { return m_active; }
    // The commands of the mode (on, off, the tax meter); the command wins
    // over the event's id. Always 1.
    int end(vnCommandEvt* evt, int command);
    // True while the mode stays on: the user declined to switch it off (not
    // asked when silent), or switching it off did not happen.
    bool check(bool silent);

    // The temporary file the case is parked in while the mode is on.
    static QString temporaryFile();
    // Removes the temporary files of processes that ended in the mode
    // without switching it off (a crash, a kill), by the one sweep of
    // leftovers; the number removed.
    static int removeLeftTemporaryFiles();

private:
    void switchOn();
    void switchOff();
    // After switching on: a planning file the user chooses replaces the
    // case's data, on the passage of the switch.
    void loadPlanningFile(const CasePassage& passage);
    // Back to the state before switchOn after its save failed.
    void undoSwitchOn(const QString& parkedName);
    void commonEnd();

    vnFhoMainWindow& m_window;
    bool m_active = false;
};
