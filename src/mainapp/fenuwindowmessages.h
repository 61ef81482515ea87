#pragma once

#include <QString>

#include <cstdint>

class vnEvent;
class vnFhoMainWindow;

// The main window's handling of window messages (vnEvent with a message
// number other than a command's, and commands on their way to the base):
//   19   the minimised window is being restored: refused (nonzero) while a
//        question about it is open, and when the help-association connector
//        holds the program locked (unless the user ends the program) or the
//        client management has no case open
//   36   first show: the window keeps at least 200 by 200 pixels
//   256, 257  keys go on to the form view of viewer 1 as well
//   274  the screen saver (0xF140) is refused
//   275  the auto-save clock's tick
// and the registered messages that other programs send over the peer link.
// What such a program would read from its own memory comes back as the
// event's reply value; no other process is read or written.
// The counter of nested 19 messages is process-wide.
class WindowMessageDispatcher
{
public:
    explicit WindowMessageDispatcher(vnFhoMainWindow& window) : m_window(window) {}

    int dispatch(vnEvent* evt);
    // Whether the message reaches the window while a batch takeover runs:
    // only the notices that change no case (19, 26, 28, 36); commands, keys,
    // the auto-save clock and other programs' messages wait for no one and
    // are dropped.
    static bool passesWhileBusy(std::uint32_t message);
    // Message 26: the printers changed ("devices").
    int handleSettingChange(vnEvent* evt);
    // Nothing in planning mode, in a sample case or in the modes without
    // auto-save; else the auto-save step.
    void autoSaveTick();
    // Logs the first module loaded although no mode of the run needs it.
    void checkDelayLoadDlls();
    void dllCheckTest(const QString& name);

private:
    int queryOpen();
    int registeredMessage(vnEvent* evt);
    // The connector hands the program back; false when it failed.
    bool connectorForeground();
    // "WM_VN_MV_MESSAGE": code, value, text and sender go to the link; what
    // it asked for goes back as the reply value.
    static int clientManagementMessage(vnEvent* evt);
    void showRunningProgramNotice();
    // The case a second start names (the text of its message): checked as
    // every path of a peer (checkPeerPath), then opened once the event loop
    // is free, as a case of the command line is (after the open case's save
    // question); never while a dialog is open.
    void openCaseOfSecondStart(const QString& path);

    vnFhoMainWindow& m_window;
};
