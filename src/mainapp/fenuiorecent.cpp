#include "mainapp/fenuiorecent.h"

#include "mainapp/fenu.h"
#include "mainapp/fenuio.h"

#include "core/options/vnoptionsglobal.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "ztools/zapp/zapph/vncommandid.h"

int RecentCases::menuLastProject(vnCommandEvt* evt)
{
    if (!evt->hasStringValue()) {
        m_window.toggleFormViewer();
        const int index = m_window.MenuLastProject_Index(evt);
        if (index == 0 || !m_window.MenuLastProject_FileCheck(index))
            return 1;
        const std::optional<CasePassage> passage = m_window.passCaseGate();
        if (!passage)
            return 1;
        GetFensterStack(1)->KillAll();
        if (!m_window.MenuLastProject_LadenDB(*passage, index))
            m_window.updateGui(1024);
        return 1;
    }
    const std::optional<CasePassage> passage = m_window.passCaseGate();
    if (!passage)
        return 1;
    GetFensterStack(1)->KillAll();
    if (!m_window.MenuLastProject_PrepareLadenDB(0))
        return 0;
    m_window.MenuLastProject_BeforeLadenDB(0);
    m_window.loadCaseFileByPath(*passage, evt->stringValue());
    m_window.MenuLastProject_AfterLadenDB(0);
    return 1;
}

void RecentCases::afterLoad(int value)
{
    m_window.buildMenu();
    m_window.makeToolbarByModi(0);
    m_window.updateLastProject(QString());
    m_window.resetDefaultViewer(vnOptionsGlobal::isProg(QStringLiteral("NV*")));
    m_window.vnSteuerMainWindow::MenuLastProject_AfterLadenDB(value);
    // The program has no separate form application: the form viewer always
    // needs the form entry started.
    if (m_window.m_viewController && m_window.m_viewController->currentViewerType() == SecondFormEntryViewer)
        PostQtWmCommand(m_window, CommandId::FormEntry);
    if (!m_window.getFName().isEmpty()) {
        // The opened case takes the place of the start page.
        if (m_window.isCaseOpen())
            CaseLoad(m_window).refreshRibbonAfterLoad(false);
        m_window.queueRegularBookingsAfterLoad();
    }
}
