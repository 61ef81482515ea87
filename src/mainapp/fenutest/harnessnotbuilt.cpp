#include "mainapp/fenutest/harnessnotbuilt.h"

#include "base/log/vnlog.h"
#include "kvoservices/notavailable/notavailable.h"

namespace {

struct StepRow
{
    HarnessStep step;
    const char* operation;
};

const StepRow kSteps[] = {
    {HarnessStep::ElsterCheckInteractive, "vnFhoMainWindow::runRegressionTests/runElsterCheckInteractive"},
    {HarnessStep::ElsterTestSend, "vnFhoMainWindow::runRegressionTests/runElsterTestSend"},
};

} // namespace

void answerHarnessStepNotBuilt(HarnessStep step)
{
    for (const StepRow& row : kSteps) {
        if (row.step != step)
            continue;
        KvoServices::vn_notAvailable(QLatin1String(row.operation));
        vn_logFatalError(QStringLiteral("Testschritt nicht ausführbar: %1").arg(QLatin1String(row.operation)));
        return;
    }
}
