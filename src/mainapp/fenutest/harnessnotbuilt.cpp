/*
 * Finds the given step in a fixed table and reports its operation name in two places, first to
 * vn_notAvailable, then as a fatal log line. The loop ends at the first matching row.
 */
#include "mainapp/fenutest/harnessnotbuilt.h"

#include "base/log/vnlog.h"
#include "kvoservices/notavailable/notavailable.h"

namespace {

struct StepRow
{
    HarnessStep step;
    const char* operation;
};

// Every HarnessStep value needs a row here: the lookup falls through without a log line for a step
// that has none, and the run would then not be marked as failed.
const StepRow kSteps[] = {
    {HarnessStep::VerifyRegex, "vnFhoMainWindow::runRegressionTests/compareWithVerifyRegex"},
    {HarnessStep::ImportedDomTree, "vnFhoMainWindow::runRegressionTests/compareImportedDomTree"},
    {HarnessStep::ReferenceVariableFiles, "vnFhoMainWindow::runRegressionTests/compareReferenceVariableFiles"},
    {HarnessStep::DataDeletionTest, "vnFhoMainWindow::runRegressionTests/runDataDeletionTest"},
    {HarnessStep::ExportToFile, "vnFhoMainWindow::runRegressionTests/exportToFile"},
    {HarnessStep::ExportDump, "vnFhoMainWindow::runAutoTest/exportDump"},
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
