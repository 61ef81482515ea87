#pragma once

#include "gui/application/vncommonapplication.h"

// The application object of the program: the framework's application base
// with the program's five hooks.
class vnFenuApplication : public vnCommonApplication
{
    Q_OBJECT

public:
    vnFenuApplication(int& argc, char** argv);
    ~vnFenuApplication() override;

    // The title-bar styling of a new main window (frameless windows only).
    static void styleTitleBar(class vnFhoMainWindow* window);
    // The title bar's font, colours and icons anew, after the font sizes or
    // the colour scheme changed; styleTitleBar connects it to the scheme.
    static void restyleTitleBar(class vnFhoMainWindow* window);

protected:
    void setUpProgramMode() override;
    KvoPlatformApi::KvoFramelessMainWindow* createMainWindow() override;
    void deleteMainWindow() override;
    void initAllLocal() override;
    void exitCleanUp() override;

private:
    // The case named on the command line is read while the window is made.
    void preloadCaseFileArgument();
};

// Logs one line when an argument after the program path starts with "-TEST";
// the argument itself is not logged.
void vn_logTestArgument(int argc, char** argv);
