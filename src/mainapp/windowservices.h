#pragma once

#include <QString>

class vnEvent;
class vnFhoMainWindow;

// Small services of the main window that other parts call by name or
// through the window's virtual operations: the direct form entry, the read
// state of tips pages, the editing status of a navigation branch, the
// default sizes after a resize, the permission of a command, the
// activation message, the print selection and the first input-check hint.
// Keeps no state beyond the navigation order to go back to after the form
// entry.
class WindowServices
{
public:
    // The developer test flag of the one-time default sizes.
    static constexpr quint32 kDefaultSizesTestFlag = 0x20000000;
    // Above this width the default sizes apply.
    static constexpr int kDefaultSizesMinWidth = 1024;

    explicit WindowServices(vnFhoMainWindow& window) : m_window(window) {}

    // The second product line shows or removes its form-entry viewer (14);
    // the others switch the navigation to the forms alone (order mode 5)
    // and back to the order before.
    void toggleFormularDirekt();

    bool isTTGelesen(const QString& path, const QString& name);
    void toggleTTGelesenState(const QString& path, const QString& name);

    // The status (DatenBase::Entered or TakenOver) for the records of the
    // node of the dialog path and all below it; the case has changed. No
    // node of that path: nothing.
    void setEditingStatusForAllChilds(const QString& dlgPath, int status);

    // Command 1582 "Bearbeitungsmarken zurücksetzen": clears the flags on
    // every record of the active case. The one flag is the takeover mark
    // kTakeoverMark: a record's editing status TakenOver (the yellow mark of
    // data taken over) goes back to the one its content gives. The number is
    // not read. The case has changed when a mark went; the number of marks
    // cleared.
    static constexpr unsigned long kTakeoverMark = 0x2000000;
    int clearFlagAllChilds(unsigned long flags, int);

    void afterResize(int width);

    bool isCommandAllowed(int commandId);
    long handleActivateApp(vnEvent* evt);
    void showPrintDialog(const QString& who);
    void showFirstPlausi();

private:
    vnFhoMainWindow& m_window;
};
