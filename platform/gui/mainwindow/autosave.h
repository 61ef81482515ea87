#pragma once

#include <QString>
#include <QTime>

class QWidget;

// Saves the open case every few minutes to an auto-save file, so that a
// crash loses little. The interval comes from the option "AutoSaveIntervall"
// (default section, minutes; 0 or missing: off). The clock repeats: at each
// tick the auto-save sends its window the timer message (275, wParam the
// auto-save's command) through the window's dispatch, and the program's
// window answers it with autoSave(window, 0) unless it skips the tick; a
// skipped tick waits for the next. The save itself goes through the window's
// saveProjectDB with getAutoSaveName(), so it never changes the case file and
// the case stays marked as changed.
class AutoSave
{
public:
    // Back to the start state: no window, nothing due. command is the number
    // the auto-save sends its window (in wParam) when a save falls due.
    static void initAutoSave(int command);
    // Stops the clock and removes the auto-save file (its case was saved,
    // closed or replaced).
    static void cleanUpAutoSave();
    // interval -1: (re)starts the clock for the window's newly opened or
    // saved case. interval 0: saves now when a save is due (a tick is being
    // answered) and the case has unsaved changes.
    static void autoSave(QWidget* window, int interval);
    // One tick of the clock, as when it runs out: the save falls due and the
    // window is sent the timer message.
    static void tick();
    // The interval as a time (0:00:00: off). A valid time sets it for the rest
    // of the run.
    static QTime autoSaveTime(const QTime& set = QTime());
    // The auto-save file of this program run, in the folder "autosave" of the
    // data folder.
    static QString getAutoSaveName();
    // The clock runs (a tick will come).
    static bool isClockRunning();
    // An auto-save is being written.
    static bool isInAutoSave();
    // The command sent when a save falls due (0 before initAutoSave).
    static int command();
};
