#pragma once

class vnCommandEvt;
class vnFhoMainWindow;

// The main window's tools (Aufruf_von_Tools): the bookmarks, the lists of
// the input check, the root dialogs of the notice check, the tool dialogs
// the dialog factory builds from the navigation's tools (modal in a frame
// of their own), and the aliases of tool commands. Keeps no state.
class ToolCalls
{
public:
    explicit ToolCalls(vnFhoMainWindow& window) : m_window(window) {}

    // 1 handled, 0 the id is no tool's.
    int call(vnCommandEvt* evt);

    // The target of an alias id; 0 for an id of no alias.
    static int aliasTarget(int id);
    // The print flags of a dialog of the printing group.
    static int printDialogFlags(int id);

private:
    int bookmarks();
    int inputCheck(int id);
    int rootDialog(int id);
    int toolDialog(int id, int owner);
    int noticeDialog(int id);
    int printDialog(int id);
    // A tool the navigation has no dialog for: logged as a fault; 1.
    int notBuilt(int id);

    vnFhoMainWindow& m_window;
};
