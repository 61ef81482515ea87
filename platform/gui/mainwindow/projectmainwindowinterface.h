#pragma once

#include <QString>

class HortelProjectInfoInfoCollection;

// Loading and saving a case file: the hooks the main-window bases call and
// the program's window overrides. Results: 0 success, negative an error code
// of the case store.
class ProjectMainWindowInterface
{
public:
    virtual ~ProjectMainWindowInterface() = default;

    virtual int loadProjectDB(const QString& path, int slot, int importMode, HortelProjectInfoInfoCollection* infos,
                              int flags);
    virtual int saveProjectDB(const QString& path, int slot);
    // The plain load and save into a case slot.
    virtual int ladenDB(const QString& path, int slot, int importMode, HortelProjectInfoInfoCollection* infos,
                        int flags) = 0;
    virtual int sichernDB(const QString& path, int slot) = 0;
    // False when the file must not be loaded now.
    virtual bool checkLoadAllowed(const QString& path);
    // Opens the case file of the path (the command line's, another
    // program's): true when its opening was started. The plain form opens
    // nothing.
    virtual bool openProjectByPath(const QString& path);
    virtual int saveProjectToFile(const QString& path);
};
