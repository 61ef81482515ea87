#pragma once

// The kinds of viewer the view controller shows in the work area. The
// numbers are fixed by their callers; only those named here have a name.
enum ViewerType : int {
    NoViewer = 0,
    FormViewer = 1,
    DirectFormEntryViewer = 13,
    PrintListViewer = 18,
    SecondFormEntryViewer = 19,
};
