#pragma once

#include "core/case/casestore.h"
#include "gui/mainwindow/casepassage.h"

#include <QString>

class HortelProjectInfoInfoCollection;

// Loading and saving a case file: the hooks the main-window bases call and
// the program's window overrides. Results: 0 success, negative an error code
// of the case store (a save's with its reason).
class ProjectMainWindowInterface
{
public:
    virtual ~ProjectMainWindowInterface() = default;

    // The load replaces the slot's case: only on a passage of the case gate.
    virtual int loadProjectDB(const CasePassage& passage, const QString& path, int slot, int importMode,
                              HortelProjectInfoInfoCollection* infos, int flags);
    virtual CaseFileResult saveProjectDB(const QString& path, int slot);
    // The plain load and save into a case slot; the save's file is written
    // by the runner (CaseStore::saveCase).
    virtual int ladenDB(const QString& path, int slot, int importMode, HortelProjectInfoInfoCollection* infos,
                        int flags) = 0;
    virtual CaseFileResult sichernDB(const QString& path, int slot, const CaseStore::WriteRunner& runs) = 0;
    // False when the file must not be loaded now.
    virtual bool checkLoadAllowed(const QString& path);
    // Opens the case file of the path (the command line's, another
    // program's): true when its opening was started. The plain form opens
    // nothing.
    virtual bool openProjectByPath(const QString& path);
    virtual int saveProjectToFile(const QString& path);
};
