#include "services/bescheidpruefung/steps/bescheidpruefungstepbescheidpruefung.h"

namespace KVO {

BescheidpruefungStepBescheidpruefung::BescheidpruefungStepBescheidpruefung(QWidget* parent, const QString& name)
    : WizardDialogInterface(parent, nullptr, name)
{
}

} // namespace KVO
