#pragma once

// The viewers the view controller shows in the work area. The numbers are
// fixed by their callers.
enum ViewerType : int {
    // Every viewer of form pages, print lists and previews at once (1, 13,
    // 14, 15, 18, 19): existViewer asks whether any is there, deleteViewer
    // removes them all.
    AllPageViewers = -2,
    // The input dialogs of the work area.
    CentralViewer = 0,
    // The form viewer: the form contents' pages as they print.
    FormViewer = 1,
    // Direct form entry: the forms of the mode with their dialog and page.
    DirectFormEntryViewer = 13,
    // Form entry of the second product line.
    FormEntryViewer = 14,
    // A document shown read-only (the ELSTER preview of a return).
    DocumentViewer = 15,
    // The interview: navigation and input dialogs.
    InterviewViewer = 17,
    // The print list: the pages with their print marks ("vnFormularPreview").
    PrintListViewer = 18,
    // The second form-entry viewer: every form of the mode, whatever the
    // case's main filter.
    SecondFormEntryViewer = 19,
};
