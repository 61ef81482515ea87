#pragma once

#include "core/case/casefilestamp.h"
#include "core/case/projektindex.h"
#include "gui/mainwindow/projectmainwindowinterface.h"
#include "gui/mainwindow/casepassage.h"
#include "gui/mainwindow/vncommonmainwindow.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class HortelProjectInfo;
class RecentProjectFilter;
class RecentProjectModel;

class QMenu;

// The main-window base that holds the open case file: its name, the status of
// its medium, the file dialogs, the messages of load and save results, and the
// recent-project list with its menu and the steps of opening an entry. The
// program's window overrides the hooks (password, save, save-as, save
// question, recent list) with the full behaviour; the base forms here are the
// plain ones.
class vnProjectMainWindow : public vnCommonMainWindow, public ProjectMainWindowInterface
{
    Q_OBJECT

public:
    // Status flags of the open case (vnStatusFlags).
    enum CaseStatus : unsigned long {
        RestoredCopy = 1,    // the case is a restored copy
        WriteProtected = 2,  // the case's medium is write-protected
    };
    vnProjectMainWindow(QWidget* parent, Qt::WindowFlags flags);

    // Type 0: the full path; empty while the case has no file.
    QString getFName(int type = 0) const;
    void setFName(const QString& path);
    // The case file as the case was read from or last saved to it; a save
    // checks it (caseFileChangedOnDisk) before it replaces the file.
    const CaseFileStamp& fileStamp() const { return m_fileStamp; }
    void setFileStamp(const CaseFileStamp& stamp) { m_fileStamp = stamp; }
    // Another program changed the case file since this one read or saved it.
    bool caseFileChangedOnDisk() const;
    // The earlier case a takeover started from; empty when none.
    QString getProjectDueFilename() const { return m_dueFileName; }
    void setProjectDueFilename(const QString& path) { m_dueFileName = path; }

    // False when the path names the open case's file: it is open already.
    bool checkIfDifferentFile(const QString& path) const;
    // Tells on the status bar that the case of the path is open already.
    void tellAlreadyOpen(const QString& path);
    // File dialogs through the user-interaction seam; they fill the path and
    // answer false when cancelled. Open: kind 1 opens a case, kind 2 chooses
    // an earlier case to take over from (the mode's files of last year
    // offered first, then this year's). Save as: the path is proposed
    // (a relative name in the default folder); an empty filter list offers
    // the case files of the current mode.
    bool fOpenForm(QString& path, int kind);
    bool fSaveAsForm(QString& path, const QStringList& filters);
    // Tells the user what a load or save result means (one message per code)
    // and answers the result; a tolerated code (-11, newer version) is shown
    // as a hint and answers 0, the declined load (-12) shows nothing. A
    // negative answer means failure.
    int showIoError(int result);
    // The same for a file that is not (or not yet) the case file: the
    // message names that file.
    int showIoError(int result, const QString& path);
    // A save's result: a failed write names its reason.
    int showIoError(const CaseFileResult& result, const QString& path);
    // The password digest of the open case; empty when it has none.
    QString projectPassword() const;
    // Closes the pop-up windows (menus, fly-outs) before a case changes and
    // answers them; showPopups shows those again that still exist.
    using Popups = QList<QPointer<QWidget>>;
    Popups fOpenClosePopups(int, int);
    void showPopups(const Popups& popups);

    // Hooks of the case file. Password: 1 accepted or not needed, 0 refused
    // (the case was discarded, on the passage of the load that asked). Save
    // and save as: 1 saved, 0 not.
    virtual int checkCasePassword(const CasePassage& passage, int kind);
    virtual int save(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& name);
    virtual int saveAs(vnCommandEvt* evt, ProjektIndex slot, int noRecent, const QString& preset);
    // The case gate: the passage to end or replace the open case, or none
    // when the user stays with it. The base lets only an unchanged case go.
    virtual std::optional<CasePassage> passCaseGate();
    // Records the file first in the recent-project list and answers 1; an
    // empty path only refreshes the menu and answers 0.
    virtual int updateLastProject(const QString& path);
    // The same for a file whose header was read already.
    int updateLastProject(const QString& path, const HortelProjectInfo& info);

    // The recent-project menu; its entries post CommandId::RecentProjectFirst
    // plus the entry's position in the list less one.
    QMenu* lastProjectMenu();
    // The menu shows only the files of the file-dialog filter text (the
    // open-file types of the mode); the list itself keeps every file.
    void updateLastProjectIniPtr(const QString& filter);
    // Opens an entry of the menu (the event has no text) or the file the
    // event's text names.
    virtual int MenuLastProject(vnCommandEvt* evt);
    // The entry an event of the menu names, from 1; 0 when none.
    int MenuLastProject_Index(vnCommandEvt* evt) const;
    // The entry's file exists and is not the open one. A vanished file is
    // reported and leaves the list; the open one is named as open.
    bool MenuLastProject_FileCheck(int index);
    // Index 0 loads a file named otherwise; false when the entry is gone.
    bool MenuLastProject_PrepareLadenDB(int index);
    void MenuLastProject_BeforeLadenDB(int index);
    // Loads the entry's file, with the password step and the list update;
    // false when it was not opened.
    bool MenuLastProject_LadenDB(const CasePassage& passage, int index);
    bool MenuLastProject_PasswordCheck(const CasePassage& passage);
    virtual void MenuLastProject_AfterLadenDB(int value);

    // Answers the commands of the recent-project menu; the rest goes to the
    // common base.
    int command(vnCommandEvt* evt) override;

    // Starts the program's mode selection anew; the program's window
    // overrides it (the base has no mode selection).
    virtual void restartModeSelection(const CasePassage& passage, bool value, bool keep);

public slots:
    // Runs once after the window is first shown: no case exists yet
    // ("Private"/"KeinFallAngelegt"), and the mode selection starts with the
    // start page.
    virtual void doAfterShowMainWindow();

protected:
    // Loads the file into the active slot as the case file: the name, the
    // load, its message, the password step, the recent list and the mark
    // that a case is open (setCaseOpen). A failed load leaves case and name
    // as they were; a refused password leaves an empty unnamed case. True
    // when it was opened.
    bool loadCaseFileByPath(const CasePassage& passage, const QString& path);
    // Replaces the open case by an empty, unnamed one and lets its file go.
    void discardOpenCase(const CasePassage& passage);

private:
    void fillLastProjectMenu();

    QString m_fileName;
    CaseFileStamp m_fileStamp;
    QString m_dueFileName;
    QMenu* m_lastProjectMenu = nullptr;
    // What the menu shows; made with the menu.
    RecentProjectModel* m_recentProjects = nullptr;
    RecentProjectFilter* m_recentShown = nullptr;
    QString m_recentFileFilter;
};
