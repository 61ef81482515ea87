#pragma once

#include "core/project/programmode.h"

#include <QString>

class CasePassage;
class ProjektIndex;
class vnFhoMainWindow;

// The program mode selection of the main window: the steps of
// handelModiSelection and its variant for the ribbon and start-centre
// interface, the start of a mode together with an action
// (slotHandleModiSelection), the switch of the window to a mode and the
// reopening of the last or the handed-over case. It keeps the state of the
// selection that runs; the window forwards its operations here.
class ModeSelection
{
public:
    explicit ModeSelection(vnFhoMainWindow& window) : m_window(window) {}
    ModeSelection(const ModeSelection&) = delete;
    ModeSelection& operator=(const ModeSelection&) = delete;

    // The selection's steps replace the open case (and may switch the
    // mode): only on a passage of the case gate.
    int handelModiSelection(const CasePassage& passage, ulong level, ulong cmd, int startUp, int mandantenModus);
    // The case gate, then handleModeSelection.
    void slotHandleModiSelection(PROGRAM_MODE modi, ulong command);
    void handleModeSelection(const CasePassage& passage, PROGRAM_MODE modi, ulong command);
    bool switchModeTo(const CasePassage& passage, PROGRAM_MODE mode, int flag);
    int reloadLastProject(const QString& path);
    void reopenHandedOverCase();
    // Forgets the selection: no mode chosen, none before, no filters kept.
    void resetState();

private:
    void noteModeChosen();
    void resetModeSelectionStep(const CasePassage& passage, bool fromStart, bool show, ProjektIndex slot);
    int startSelectionStep(const CasePassage& passage, int fourth);
    int modeChosenStep(const CasePassage& passage, ulong value, int startUp);
    int actionChosenStep(const CasePassage& passage, ulong action, int startUp, int fourth);
    int performSwitchStep(const CasePassage& passage, ulong value);
    int startModeSelectionForRibbon(const CasePassage& passage, ulong value);
    int continueConnectorStart(const CasePassage& passage);
    int runCaseStartWizard(const CasePassage& passage);
    void rememberCaseFilters();
    void prepareNewCase(ulong action);
    void storeCaseStartInfo();
    // Switches to the mode; when that is refused the mode before stays.
    void enterMode(const CasePassage& passage, PROGRAM_MODE mode, int flag);
    void giveSavedFiltersToCase();
    // True when the connector's pending action 1 (new case) ran.
    bool applyPlhStartAction();
    void exchangePlhPersData(int direction);
    void refreshForOpenCase();
    // A selection that cannot start now (a work runs, a selection runs,
    // planning stays on, the file to reopen is open), before anything is
    // asked.
    bool refusesStart(ulong command);
    // False when the handed-over file's password was refused.
    bool askHandedOverCasePassword();
    // A command that does not go on lets go of the case handed over to be
    // opened (the reopening of the last case).
    void dropHandedOverCase(ulong command);
    // The password of a protected case file before it is loaded, with the
    // prompt's text; false when it was refused. Only the file's digest is
    // kept for the load ("TempPasswort").
    bool askPasswordBeforeLoad(const QString& file, const QString& prompt);
    // After a failed or refused reopening: the mode selection and the start
    // page again.
    void backToModeSelection(const CasePassage& passage);
    // False (with a log line, a message and the hand-over emptied) for a mode
    // that is not one mode bit the edition offers.
    bool acceptsRequestedMode(PROGRAM_MODE mode);
    void startActionInMode(const CasePassage& passage, PROGRAM_MODE modi, ulong command);
    void startActionInSameMode(const CasePassage& passage, ulong command);
    // After a switch with a new case: the new mode's first page in place of
    // a page of the mode left.
    void leaveOtherModesPage();
    bool isBackStageActive() const;

    vnFhoMainWindow& m_window;
    bool m_fromStart = false;
    PROGRAM_MODE m_mode = PROGRAM_MODE::KEIN_MODUS;
    PROGRAM_MODE m_previousMode = PROGRAM_MODE::KEIN_MODUS;
    bool m_show = false;
    int m_mainFilter = -1;
    int m_subFilter = -1;
    int m_reductionKind = 0;
    // A selection runs (its steps let queued events run).
    bool m_inProgress = false;
};
