#include "gui/mainwindow/vnsteuermainwindow.h"

#include "core/case/casestore.h"

vnSteuerMainWindow::vnSteuerMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : vnProjectMainWindow(parent, flags)
{
}

int vnSteuerMainWindow::LoadProject(const QString& path, int, bool)
{
    if (path.isEmpty() || !checkLoadAllowed(path) || !checkIfDifferentFile(path))
        return 0;
    return loadCaseFileByPath(path) ? 1 : 0;
}

int vnSteuerMainWindow::ladenDB(const QString& path, int slot, int importMode, HortelProjectInfoInfoCollection* infos,
                                int flags)
{
    return vn_ladenDB(path, ProjektIndex(slot), importMode, infos, flags);
}

int vnSteuerMainWindow::sichernDB(const QString& path, int slot)
{
    return vn_sichernDB(path, ProjektIndex(slot));
}
