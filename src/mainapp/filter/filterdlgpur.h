#pragma once

class vnFhoMainWindow;

// The theme filter dialog at the start of a case in the current mode: true
// when the filter changed; continueFlag becomes false when the user
// cancelled it. The dialog is not built yet: it answers false and leaves the
// flag as it was.
bool filterDlgPurForCurrentMode(vnFhoMainWindow* window, bool& continueFlag, bool flag);
