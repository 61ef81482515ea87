#pragma once

#include "gui/wizard/wizarddialoginterface.h"

namespace KVO {

// The result of the check and the objection are not built yet: each step
// says so in one sentence on entry and answers from the ledger; it stores
// nothing and lets the user go back or finish.
class BescheidpruefungStepSpaeter : public WizardDialogInterface
{
    Q_OBJECT

public:
    void activateStep() override;

protected:
    BescheidpruefungStepSpaeter(QWidget* parent, const QString& name);
};

// Third step: the result of the check.
class BescheidpruefungStepErgebnispruefung : public BescheidpruefungStepSpaeter
{
    Q_OBJECT

public:
    explicit BescheidpruefungStepErgebnispruefung(QWidget* parent, const QString& name = QString());
};

// Fourth step: the objection; shown only while points are marked for it.
class BescheidpruefungStepEinspruch : public BescheidpruefungStepSpaeter
{
    Q_OBJECT

public:
    explicit BescheidpruefungStepEinspruch(QWidget* parent, const QString& name = QString());
};

} // namespace KVO
