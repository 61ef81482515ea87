#include "mainapp/casestartwizard.h"

#include "kvoservices/notavailable/notavailable.h"

namespace {

// The answer of a wizard that did not run to its end.
const int wizardNotFinished = 128;

} // namespace

int startWizardStub(QWidget* parent, int)
{
    KvoServices::vn_notAvailable(QStringLiteral("startWizardStub"), parent);
    return wizardNotFinished;
}
