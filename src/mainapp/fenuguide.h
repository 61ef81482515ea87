#pragma once

#include <QString>

class vnFhoMainWindow;

// The guide ("Lotse") of the main window: switching it on and off, with the
// option "Lotse" and the case property "FallPilotAktiv" kept in step, and
// the place where it starts: from the beginning, where it was left in the
// case ("FallPilotData"), or at the topic on screen; the user is asked where
// that is not clear. Keeps no state.
class GuideToggle
{
public:
    explicit GuideToggle(vnFhoMainWindow& window) : m_window(window) {}

    // The option "Lotse" after the run; true when the switch failed.
    bool toggle(bool refreshOnly);

private:
    struct Run;

    // Opens the dialog a start at the target leads to (the landing rule);
    // false when the target names no node of the navigation.
    bool land(QString target, Run& run);
    // While the form entry runs, the guide asks to end it first; true when
    // it asked (the toggle ends there: yes ends the form entry and runs the
    // toggle again from the event queue).
    bool closesFormEntryFirst();
    bool ask(Run& run);
    bool successTail(const Run& run);
    bool failureTail(bool lotse);
    void refreshDisplay();
    void markInterviewAction();
    void markToggleAction(bool on);
    void openDialog(const QString& dlgPath);

    vnFhoMainWindow& m_window;
};
