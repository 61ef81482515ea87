#include "gui/mainwindow/vnsteuermainwindow.h"

#include "base/log/vnlog.h"

namespace {
// INTERIM: the answer of ladenDB/sichernDB until the case store is merged.
const int noCaseStore = -1;
} // namespace

vnSteuerMainWindow::vnSteuerMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : vnProjectMainWindow(parent, flags)
{
}

int vnSteuerMainWindow::LoadProject(const QString& path, int, bool)
{
    if (path.isEmpty() || !checkLoadAllowed(path))
        return 0;
    const int result = loadProjectDB(path, 1, 0, nullptr, 0);
    if (result < 0)
        return 0;
    setFName(path);
    return 1;
}

int vnSteuerMainWindow::ladenDB(const QString& path, int, int, HortelProjectInfoInfoCollection*, int)
{
    vn_logError(QStringLiteral("Datei %1 kann nicht geladen werden: keine Falldatenbank").arg(path));
    return noCaseStore;
}

int vnSteuerMainWindow::sichernDB(const QString& path, int)
{
    vn_logError(QStringLiteral("Datei %1 kann nicht gespeichert werden: keine Falldatenbank").arg(path));
    return noCaseStore;
}
