// The recent-project menu: opening an entry or a path a command names.
#include "mainapp/fenu.h"
#include "mainapp/fenuiocommands.h"

#include "core/case/steuer.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/mainwindow/viewcontrollerbase.h"

int vnFhoMainWindow::MenuLastProject(vnCommandEvt* evt)
{
    if (!evt->hasStringValue()) {
        toggleFormViewer();
        const int index = MenuLastProject_Index(evt);
        if (index == 0 || !MenuLastProject_FileCheck(index))
            return 1;
        GetFensterStack(1)->KillAll();
        const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        if (steuer && steuer->SichernNoetig() != 0 && !askForSave())
            return 1;
        if (!MenuLastProject_LadenDB(index))
            updateGui(1024);
        return 1;
    }
    GetFensterStack(1)->KillAll();
    if (!MenuLastProject_PrepareLadenDB(0))
        return 0;
    MenuLastProject_BeforeLadenDB(0);
    loadCaseFileByPath(evt->stringValue());
    MenuLastProject_AfterLadenDB(0);
    return 1;
}

void vnFhoMainWindow::MenuLastProject_AfterLadenDB(int value)
{
    buildMenu();
    makeToolbarByModi(0);
    updateLastProject(QString());
    resetDefaultViewer(vnOptionsGlobal::isProg(QStringLiteral("NV*")));
    vnSteuerMainWindow::MenuLastProject_AfterLadenDB(value);
    // The program has no separate form application: the form viewer always
    // needs the form entry started.
    if (m_viewController && m_viewController->currentViewerType() == SecondFormEntryViewer)
        PostQtWmCommand(*this, FenuIoCommands::FormEntry);
    if (!getFName().isEmpty()) {
        // The opened case takes the place of the start page.
        if (isCaseOpen())
            refreshRibbonAfterLoad(false);
        queueRegularBookingsAfterLoad();
    }
}
