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
    // Opens the dialog once the planning mode has ended; with the guide on,
    // a topic that holds no data up to its first level asks its question.
    void openAfterPlanning(const QString& dlgPath);

    // The topic of the path and those above it down to level 1 hold no data
    // (false for a path the navigation does not know).
    static bool isEmptyTopic(const QString& dlgPath);
    // The top dialog asks the guide's question (command 932) when the
    // guide's current step is a question (query type 1).
    static void askQuestionOfEmptyTopic();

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
