#include "mainapp/fenutest/checklog.h"

#include "base/log/vnlog.h"
#include "core/params/hortelparameter.h"
#include "gui/application/vntestrun.h"
#include "mainapp/fenutest/harnesstools.h"

#include <QApplication>
#include <QFile>

void openCheckLog(bool* testRuns, const QString& path)
{
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    *testRuns = parameters && vnTestRun::endsByItself(*parameters);
    if (*testRuns)
        return;
    // Each check starts its file anew.
    QFile::remove(path);
    if (!vn_openLogFile(path, false))
        vn_logError(QStringLiteral("Die Prüfdatei \"%1\" kann nicht geschrieben werden.").arg(path));
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void showCheckLog(bool testRuns, const QString& path)
{
    if (testRuns)
        return;
    QApplication::restoreOverrideCursor();
    vn_deleteLogFile();
    if (path.isEmpty())
        return;
    showFileWindow(path, QStringLiteral("CheckSpelling"), QStringLiteral("CheckSpelling: "));
}
