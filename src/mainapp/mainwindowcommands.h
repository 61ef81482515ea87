#pragma once

#include "core/project/programmode.h"
#include "gui/mainwindow/casepassage.h"

#include <QString>

class QWidget;
class vnCommandEvt;
class vnFhoMainWindow;

// The main window's own commands that do more than call one operation: the
// booking templates, a new empty case, the way back to and from the client
// management, the program switch and the end of the program, leaving the
// open case, help pages, the theme filter and the sibling programs of the
// product family. Keeps no state: the window's re-entry guard, status flags
// and options carry what lasts.
class MainWindowCommands
{
public:
    explicit MainWindowCommands(vnFhoMainWindow& window) : m_window(window) {}

    // Route-table handler for a member.
    template <int (MainWindowCommands::*Handler)(vnCommandEvt*)>
    static int route(vnFhoMainWindow& window, vnCommandEvt* evt)
    {
        return (MainWindowCommands(window).*Handler)(evt);
    }

    int bookingTemplates(vnCommandEvt* evt);
    int cashBook(vnCommandEvt* evt);
    int carryForwardBalances(vnCommandEvt* evt);
    int newEmptyCase(vnCommandEvt* evt);
    int backToClientManagement(vnCommandEvt* evt);
    int handBackFromClientManagement(vnCommandEvt* evt);
    int switchModeOrQuit(vnCommandEvt* evt);
    int leaveCase(vnCommandEvt* evt);
    int themeFilter(vnCommandEvt* evt);
    int contextHelp(vnCommandEvt* evt);
    int helpVersionPage(vnCommandEvt* evt);
    int elsterHelpPage(vnCommandEvt* evt);
    int startSiblingProgram(vnCommandEvt* evt);
    bool switchModeByCommand(const CasePassage& passage, vnCommandEvt* evt);

    // The program mode a switch id enters; none for other ids.
    static PROGRAM_MODE modeOfSwitchCommand(unsigned short id);
    // The sibling program of the id: its file (as the executable folder holds
    // it) and the mode whose title names it; an empty file for none.
    struct SiblingProgram
    {
        QString file;
        quint32 mode;
    };
    static SiblingProgram siblingProgram(unsigned short id);
    // Its path: the executable folder, the starter's prefix when the
    // starter's base name has exactly two parts ("<prefix>_<name>"), the file.
    static QString siblingProgramPath(const QString& executableDir, const QString& starterFile, unsigned short id);

    // Status flags of the window: the user chose to end the program in the
    // quit box; the window is hidden for the client management.
    static constexpr unsigned long EndChosen = 0x8000;
    static constexpr unsigned long HiddenForClientManagement = 0x4000;

private:
    enum class QuitBoxAnswer { BackToStart, EndProgram, None };

    int base(vnCommandEvt* evt);
    // The quit box of the second product line.
    QuitBoxAnswer askQuitBox();
    bool quitBoxShows() const;
    // The guide off, as the switch does when it stops at the save question.
    void guideOffWhenOn();
    void closeCloudCase();
    // The question before the case is left without unsaved data.
    static QString leaveQuestion(unsigned short id);
    std::optional<CasePassage> passLeavingQuestions(unsigned short id, bool import);
    void replaceCase(const CasePassage& passage, unsigned short id, bool import);
    // Where an import of another program's data goes while a case is open.
    enum class ImportTarget { NewCase, OpenCase, Cancelled };
    ImportTarget askImportTarget(unsigned short id);
    void importIntoOpenCase(unsigned short id);
    void openModeAssistantOnce(QWidget* mainWidget);

    vnFhoMainWindow& m_window;
};
