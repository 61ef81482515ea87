#include "gui/mainwindow/vnsteuermainwindow.h"

#include "core/case/casestore.h"
#include "kvoservices/notavailable/notavailable.h"

namespace {
// The forms of the accounts module (a toolbar button of the profit determination).
const unsigned short kAccountsForms = 1238;
} // namespace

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

bool vnSteuerMainWindow::handlesCommand(unsigned short id)
{
    return id == kAccountsForms;
}

int vnSteuerMainWindow::command(vnCommandEvt* evt)
{
    if (evt->id() == kAccountsForms) {
        KvoServices::vn_notAvailable(QStringLiteral("vnSteuerMainWindow::kontenFormulare"), this);
        return 1;
    }
    return vnProjectMainWindow::command(evt);
}
