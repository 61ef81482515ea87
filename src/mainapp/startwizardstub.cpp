#include "mainapp/startwizardstub.h"

namespace {

// The answer of a wizard that did not run to its end.
const int wizardNotFinished = 128;

} // namespace

int startWizardStub(QWidget*, int)
{
    return wizardNotFinished;
}
