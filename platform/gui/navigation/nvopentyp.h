#pragma once

// A step through the navigation: next or previous form, topic (the *_ISSUE
// steps) or theme, or back to the last dialog of the case.
enum NVOpenTyp : int {
    NV_OPEN_NEXT = 0,
    NV_OPEN_PREV = 1,
    NV_OPEN_NEXT_ISSUE = 2,
    NV_OPEN_PREV_ISSUE = 3,
    NV_OPEN_NEXT_THEME = 4,
    NV_OPEN_PREV_THEME = 5,
    NV_OPEN_LASTDLG = 6,
    NV_OPEN_PREV_ISSUE_ALT = 7,
};
