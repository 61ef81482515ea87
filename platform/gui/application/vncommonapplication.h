#pragma once

#include "core/project/programmode.h"
#include "gui/application/filterlist.h"

#include <QApplication>

class vnCommonMainWindow;
class vnSteuerMainWindow;
namespace KvoPlatformApi {
class KvoFramelessMainWindow;
namespace PeerLink {
class PeerLinkServer;
}
}

// The framework's application base. main() runs the whole program: it reads
// the start parameters from the command line; when the user's instance of
// the program runs already, it sends that one "WM_VN_SETFORGROUNDWINDOW18"
// over the peer link, with the case file named on the command line as its
// text (an absolute path), and ends with status 0. Otherwise this process serves
// the peer link and main() calls the application's hooks in this order:
//   1. setUpProgramMode()   program mode and edition
//   2. initAllLocal()       process-wide services
//   3. createMainWindow()   the main window (it becomes the main widget)
//   4. the window is shown; once the event loop runs, its
//      doAfterShowMainWindow(), one message about settings files that could
//      not be read (SettingsFileCheck), and then, when the command line names
//      cases or starts a test run, the window's runRegressionTests with the
//      start parameters, which opens the first case that loads or runs the
//      test run (gui/application/vntestrun.h)
//   5. the event loop, until the main window is closed (other windows,
//      such as a start centre standing in for the hidden main window or a
//      dialog, end nothing when they close)
//   6. deleteMainWindow()   (a window the hook leaves is deleted after it)
//   7. the peer link closes (its socket is removed), then
//      exitCleanUp()        release of process-wide objects
// The exit status of the event loop is kept in exitStatus().
class vnCommonApplication : public QApplication
{
    Q_OBJECT

public:
    // terminal: a program without windows (no main window is made).
    vnCommonApplication(int& argc, char** argv, bool terminal);
    ~vnCommonApplication() override;

    int main();
    int exitStatus() const { return m_exitStatus; }
    bool isTerminalApplication() const { return m_terminal; }

    // The case file named on the command line; empty when none.
    QString caseFileArgument() const;
    // Opens that file in the window once the program has started, through
    // the window's open hook (openProjectByPath); a file that is not there is
    // named in a message. True when it opened.
    static bool openCaseFileArgument(vnSteuerMainWindow* window, const QString& caseFile);

    // The extension of the case files of the mode (null: the current mode),
    // with its point, for example ".tolm2017". The flag is not read.
    static QString getCurrentFileExtensionWithPoint(const PROGRAM_MODE* mode = nullptr, bool = true);
    // The short description of the mode's case files ("ESt 2017"); with a
    // name, the name, " - " and the description.
    // The case files a file dialog offers for the current mode: kind 1 this
    // tax year's, kind 2 the last tax year's; any other kind none.
    static KVO::filterList getFileOpenTypes(int kind);
    // The extension of the active mode's case files with its point, of last
    // tax year with lastYear (".tolm2016"); ok (may be null) tells whether
    // the mode has case files. The third flag is not read.
    static QString getModiActiveFileExtensionWithPoint(bool lastYear, bool* ok, bool);
    static QString getCurrentFileModiShortFileDescription(PROGRAM_MODE mode);
    static QString getCurrentFileModiShortFileDescription(const QString& name, PROGRAM_MODE mode);

    // The window main widget (the main window); null when none. With
    // visibleOnly, null while it is hidden.
    static void setMainWidget(QWidget* widget);
    static QWidget* appMainWidget(bool visibleOnly = false);
    // The main widget as the framework's main window; null when none.
    static vnCommonMainWindow* commonMainWidget();
    // Shows the main widget, brings it to the front and gives it the focus;
    // while it is hidden behind a window of its own that stands in for it
    // (the start centre), that window comes to the front instead.
    static void activateMainWidget();
    // A splash screen with the product name in front of the main window;
    // it closes itself after a few seconds or on a click.
    void startSplash();

    // The peer link this process serves; null while it serves none.
    static KvoPlatformApi::PeerLink::PeerLinkServer* peerLink();
    // Serves this link instead (tests serve their own; not owned).
    static void setPeerLink(KvoPlatformApi::PeerLink::PeerLinkServer* server);

    // Window geometry of the main window, kept in the settings folder.
    virtual void readSettings();
    virtual void saveSettings(bool onlyWhenVisible);
    // The end of the session (SIGTERM): the program ends as its window's
    // close ends it, with no one to answer: a read of the start's case is
    // given up, a box open now is closed, what is unsaved or refused is
    // given up (UnattendedUser), nothing of the case is written; the
    // settings are. A running work is waited for.
    void endSession();

protected:
    virtual void setUpProgramMode() = 0;
    virtual void initAllLocal() = 0;
    virtual KvoPlatformApi::KvoFramelessMainWindow* createMainWindow() = 0;
    virtual void deleteMainWindow() = 0;
    virtual void exitCleanUp() = 0;

    // Tells the user in one message which settings files could not be read
    // as they were; nothing when all could.
    static void tellSettingsProblems(QWidget* window);

private:
    void installGermanQtTexts();
    void afterFirstShow();
    void afterStartQueued(vnSteuerMainWindow* window);
    // True when the user's running instance was asked to come forward.
    bool forwardToRunningInstance();
    void closePeerLink();

    bool m_terminal;
    int m_exitStatus = 0;
    // The main window was not shown at the start: a window of its own stands in.
    bool m_mainWindowHeldBack = false;
    // Boxes closed for the end of the session so far.
    int m_boxesClosedForTheEnd = 0;
};

// Last tax year's case files of the active mode (getFileOpenTypes(2)); ok
// (may be null) tells whether there are any.
KVO::filterList getFileTypeLastYearActMode(bool* ok);

// The application object; null when it is not a vnCommonApplication.
vnCommonApplication* vn_getCommonApplication();
// The common main window; null when none.
vnCommonMainWindow* vn_getCommonMainWindow();
// Ends the program the way the user closes its window: through the window's
// quit preparation, which may keep it running. Without a window the event
// loop ends, queued, so also when it runs only later; the teardown after the
// loop follows either way.
void vn_quitApplication();
