#pragma once

#include <QString>

class KVO_StartCenter;
class vnFhoMainWindow;

// The start page of the main window in its two forms ("Private"/
// "UseStartcenter"): nonzero, the start centre, a window of its own shown
// while the main window is hidden; 0, the start page inside the main window.
// It shows the start page, closes it for the input (opening a dialog) and
// leaves the open case for it. The window keeps the one start centre it made
// (vnFhoMainWindowPrivate::m_StartCenter); made per call.
class StartPageDisplay
{
public:
    explicit StartPageDisplay(vnFhoMainWindow& window) : m_window(window) {}

    void show();
    // The start centre or the start page in the window shows.
    bool isShown() const;
    // Closes the start page and opens the dialog of the path: an empty path
    // the edition's default dialog (none in "HQ_*" editions), "donotopen"
    // none, any other the path.
    void close(const QString& dlgPath);
    // Hides the start page (the start centre goes) for the work area; when
    // the work area shows no help page, the edition's default dialog opens.
    void hide();
    // Leaves the open case (asking to save it) for the start page's page of
    // new cases.
    void jumpToOpenNew();

    // The dialog that close opens for the path; empty: none.
    static QString dialogAfterClose(const QString& dlgPath);

private:
    void showStartCentre();
    void showInWindow();
    // False when the user cancelled or the save failed.
    bool saveBeforeLeaving();
    // The start centre goes at once for every caller: it is hidden and loses
    // its name and the window's pointer now, and is deleted once the event
    // that runs (perhaps one of its own slots) is done.
    void deleteStartCentre();

    vnFhoMainWindow& m_window;
};

// The start page is the start centre window ("Private"/"UseStartcenter"
// nonzero).
bool usesStartCentreWindow();
