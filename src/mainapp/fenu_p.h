#pragma once

// The main window's private implementation: its areas that keep state and
// the state no caller of the window sees. Only the window's own files and
// its areas include it, so a change here recompiles them alone. The areas
// without state (case load, password, recent cases, command routing, life
// cycle, GUI update events, window messages) are made per call.

#include "mainapp/caseexitgate.h"
#include "mainapp/fenuiosave.h"
#include "mainapp/fenumodi.h"
#include "mainapp/fenuplanning.h"

#include <QPointer>

class KVO_StartCenter;
namespace KVO {
class NewsManager;
}
class vnToolbarOverlay;
class vnCalendarDialog;
class OpenDialog;
class vnFhoMainWindow;
class vnImportTree;
class vnImportTreeDialog;

class vnFhoMainWindowPrivate
{
public:
    explicit vnFhoMainWindowPrivate(vnFhoMainWindow& window)
        : modeSelection(window), caseSave(window), planningMode(window)
    {}

    ModeSelection modeSelection;
    CaseSave caseSave;
    // The passage of the command in progress (passCaseGate).
    HeldPassage passage;
    PlanningMode planningMode;
    // The import tree and its dialog, while they are open, and the case
    // the tree's bookings were imported into (its tree id, DatenBase::treeId).
    vnImportTree* importTree = nullptr;
    vnImportTreeDialog* importTreeDialog = nullptr;
    quint64 importTreeCase = 0;
    // The import state word the import library keeps between calls.
    int importState = 0;
    // The newest open dialog while it lives, and the passage of the command
    // that showed it after passing the gate.
    QPointer<OpenDialog> openDialog;
    std::optional<CasePassage> openDialogPassage;
    // Set by the cloud command "abmelden" while a cloud case is open: the
    // log-out follows when closeCloudFile has closed it.
    bool cloudLogoutPending = false;
    // The edit menu cleared a filter the case had.
    int editMenuFlag = 0;
    // The start centre the window made, while it lives (StartPageDisplay).
    QPointer<KVO_StartCenter> m_StartCenter;
    // The start page's news, registered with KVO::GlobalNewsManager, which
    // deletes it when the window goes.
    QPointer<KVO::NewsManager> m_newsManager;
    // The toolbar fly-out that is open; at most one (WindowUtilities).
    QPointer<vnToolbarOverlay> toolbarOverlay;
    // The one calendar window while it lives, and the case it shows (the
    // case's tree id, DatenBase::treeId): another case closes it.
    QPointer<vnCalendarDialog> m_calendarWindow;
    quint64 calendarCase = 0;
    // The case came from a takeover into the profit determination and the
    // temporary case file saved for it is still to be deleted: that file. A
    // failed reload of it leaves the last-case entry alone.
    bool m_caseFromTakeover = false;
    // A batch takeover runs (BatchTakeover): no other command, no close.
    bool batchTakeoverRunning = false;
    QString takeoverTemporaryFile;
};
