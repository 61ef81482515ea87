#include "mainapp/casestartwizard.h"

namespace {

// The answer of a wizard that did not run to its end.
const int wizardNotFinished = 128;

} // namespace

int startWizardStub(QWidget*, int)
{
    // The wizard at the start of a case has no pages: it ends at once,
    // showing nothing, and its caller goes on as without it.
    return wizardNotFinished;
}
