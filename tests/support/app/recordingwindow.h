#pragma once

#include "gui/viewer/viewcontrollerbase.h"
#include "mainapp/fenu.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace FenuTest {

// A view controller that records the commands it gets and answers with a
// fixed result.
class RecordingViewController : public ViewControllerBase
{
public:
    explicit RecordingViewController(int answer) : ViewControllerBase(nullptr), m_answer(answer) {}

    int command(vnCommandEvt* evt) override;
    int existViewer(ViewerType) override { return 0; }

    QList<int> received;

private:
    int m_answer;
};

// The main window as the program makes it, with what the tests look at
// recorded. Every operation it records goes on to the window, except the
// commands (run only with runCommands) and the saves (real only with
// realSaves; otherwise they answer saveResult).
class RecordingWindow : public vnFhoMainWindow
{
public:
    // RunsAsTheProgram: runCommands and realSaves from the start.
    enum Start { Records, RunsAsTheProgram };
    explicit RecordingWindow(Start start = Records);
    ~RecordingWindow() override;

    // The ids of the commands that reached command(), in order.
    QList<int> commands;
    bool runCommands = false;
    // Delivers the commands posted so far and answers the record.
    QList<int> postedCommands();

    int saves = 0;
    bool realSaves = false;
    // A faked save's answer; a nonzero one clears the case's changed mark.
    int saveResult = 1;

    // The import mode of every load (ladenDB).
    QList<int> loads;
    QList<bool> viewerSelections;
    int guiChecks = 0;
    QList<QVariantList> closedDialogs;
    QList<int> refreshes;
    QStringList settingChanges;
    // The planning mode is on for the window.
    bool planning = false;

    // The window's view controller: none, a recording one that the window
    // owns, or the test's own (not owned).
    void removeViewController();
    RecordingViewController* installRecordingViewController(int answer);
    void useViewController(ViewControllerBase* controller);

    int command(vnCommandEvt* evt) override;
    int save(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& name) override;
    int ladenDB(const QString& path, int slot, int importMode, HortelProjectInfoInfoCollection* infos,
                int flags) override;
    void selectDefaultViewer(const bool& value) override;
    void checkGuiAfterClose(zWinDialog* dialog) override;
    void afterDialogClosed(int childId, int windowMode, bool flag) override;
    void refreshAfterProjectChange(int full) override;
    bool isPlanspielModus() const override;
    int handleSettingChange(vnEvent* evt) override;

private:
    bool m_foreignController = false;
};

// Loads the file in place of the open case, whose unsaved changes the test
// gives up: through the case gate, as a command does after "Nicht
// speichern". -1 when the gate keeps the open case (a failing entry, a
// running work).
int loadThroughGate(vnSteuerMainWindow& window, const QString& path, int mode = 0, bool batch = false);
// Switches the window to the mode the same way; false when refused or kept.
bool switchThroughGate(vnFhoMainWindow& window, PROGRAM_MODE mode, int flag);

} // namespace FenuTest
