#include "gui/mainwindow/projectmainwindowinterface.h"

int ProjectMainWindowInterface::loadProjectDB(const CasePassage&, const QString& path, int slot, int importMode,
                                              HortelProjectInfoInfoCollection* infos, int flags)
{
    return ladenDB(path, slot, importMode, infos, flags);
}

CaseFileResult ProjectMainWindowInterface::saveProjectDB(const QString& path, int slot)
{
    return sichernDB(path, slot, CaseStore::WriteRunner());
}

bool ProjectMainWindowInterface::checkLoadAllowed(const QString&)
{
    return true;
}

bool ProjectMainWindowInterface::openProjectByPath(const QString&)
{
    return false;
}

int ProjectMainWindowInterface::saveProjectToFile(const QString& path)
{
    return saveProjectDB(path, 1).code;
}
