#pragma once

#include "gui/mainwindow/vnprojectmainwindow.h"

class FenuIni;
class HortelParameter;
class HortelProjectInfo;
class vnCommandEvt;
class vnNaviBaseNode;

// The main-window base of the tax program: opens case files.
class vnSteuerMainWindow : public vnProjectMainWindow
{
    Q_OBJECT

public:
    vnSteuerMainWindow(QWidget* parent, Qt::WindowFlags flags);

    // The cases of the start parameters, after the first show (every start
    // that names cases, and every test run): cases receives the list; the
    // result says whether the last case processed loaded (1 when none was).
    // The base opens the first case by openProjectByPath, telling the user
    // of a file that is not there. The program's window runs the developer
    // test runs here (docs/harness.md).
    virtual int runRegressionTests(QStringList& cases, vnCommonMainWindow* window, FenuIni* ini,
                                   HortelParameter* parameters);
    // The program's own part of a test run whose test mode tests.conf maps
    // to "auto"; the base has none (0).
    virtual int runAutoTest(HortelParameter* parameters);

    // Loads the case file into the active case slot in place of the open
    // case: 1 loaded, 0 not.
    virtual int LoadProject(const CasePassage& passage, const QString& path, int unused, bool batch);
    // Opens the file by loadCheckedFile; true when it was loaded.
    bool openProjectByPath(const QString& path) override;
    // The plain open command: the file dialog, then loadCheckedFile. 1 when done
    // or cancelled, 0 when the load failed.
    virtual int fOpenNormal(vnCommandEvt* evt, int, ProjektIndex slot, int, const QString&);
    // Lets the user choose a case file and loads it into the slot (not as the
    // open case: the window's file name stays), then asks for that case's
    // own password when it has one. 1 loaded; 0 cancelled, failed (the
    // error was shown) or the password refused: the slot is freed then.
    virtual int openFile(vnCommandEvt* evt, ProjektIndex slot, int, const QString& name);

    // Whether a file of a newer program version (error CaseFileNewerVersion
    // of its HortelProjectInfo) can be opened: 0 when the case store reads
    // the whole file, else the store's error code. Other error values come
    // back unchanged. Nothing is asked and the open case stays as it is;
    // the modes and the last argument change nothing here.
    virtual int testDVersionTooNew(int error, const HortelProjectInfo& info, quint32 modes, bool ask);

    // The case store's load and save (vn_ladenDB, vn_sichernDB).
    int ladenDB(const QString& path, int slot, int importMode, HortelProjectInfoInfoCollection* infos,
                int flags) override;
    CaseFileResult sichernDB(const QString& path, int slot, const CaseStore::WriteRunner& runs) override;

    // The commands of the tax framework: CommandId::AccountsForms, the forms
    // of the accounts module (kontenFormulare), and
    // CommandId::LoadCaseFile with a text, which opens the case file it names
    // (loadCheckedFile). The rest goes on to the case-file base.
    int command(vnCommandEvt* evt) override;
    static bool handlesCommand(unsigned short id);

    // The Anlage EÜR with the values of the bookkeeping taken over
    // ("Formulare zu den Konten").
    void kontenFormulare();

    // Whether a root dialog may open now; the base allows it while a case is
    // open.
    virtual bool isRootDialogAllowed() const;
    // Opens the dialog of a tool's root node in the work area (the dialog
    // factory's default window mode applies); false when it may not open
    // or nothing was opened.
    virtual bool openRootDialogByFactory(const vnNaviBaseNode* node);

protected:
    // Checks the file, then passes the case gate and loads it by
    // LoadProject: a file that cannot replace the case is refused before
    // anything is asked. True when it was loaded.
    bool loadCheckedFile(const QString& path);
};
