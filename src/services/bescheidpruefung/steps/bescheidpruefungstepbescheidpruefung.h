#pragma once

#include "gui/wizard/wizarddialoginterface.h"

namespace KVO {

// Second step of the assessment notice check: the deviations of the notice
// from the program's result on the check pages, beside the info centre.
class BescheidpruefungStepBescheidpruefung : public WizardDialogInterface
{
    Q_OBJECT

public:
    explicit BescheidpruefungStepBescheidpruefung(QWidget* parent, const QString& name = QString());
};

} // namespace KVO
