#include "services/bescheidpruefung/steps/bescheidpruefungstepspaeter.h"

#include "kvoservices/notavailable/notavailable.h"
#include "widgets/label/kvolabel.h"

#include <QVBoxLayout>

namespace KVO {

namespace {

const QString kSentence = QStringLiteral(
    "Das Ergebnis der Prüfung und der Einspruch folgen in einer späteren Version; bis dahin wird hier nichts "
    "gespeichert.");

} // namespace

BescheidpruefungStepSpaeter::BescheidpruefungStepSpaeter(QWidget* parent, const QString& name)
    : WizardDialogInterface(parent, nullptr, name)
{
    auto* layout = new QVBoxLayout(this);
    auto* label = new Label(kSentence, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch(1);
}

void BescheidpruefungStepSpaeter::activateStep()
{
    KvoServices::vn_notAvailable(QStringLiteral("KVO::BescheidpruefungStepErgebnispruefung"), this, kSentence);
}

BescheidpruefungStepErgebnispruefung::BescheidpruefungStepErgebnispruefung(QWidget* parent, const QString& name)
    : BescheidpruefungStepSpaeter(parent, name)
{
}

BescheidpruefungStepEinspruch::BescheidpruefungStepEinspruch(QWidget* parent, const QString& name)
    : BescheidpruefungStepSpaeter(parent, name)
{
}

} // namespace KVO
