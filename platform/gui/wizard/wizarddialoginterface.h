#pragma once

#include "gui/wizard/kvowizard.h"

#include <QPointer>
#include <QWidget>

class PdfDocumentsView;
class QSlider;

namespace KVO {

// A step of a wizard. The wizard calls the four operations as it moves
// (Wizard): a step builds its page on the first activateStep (isBuilt,
// setBuilt) and refreshes it on later ones, may change the button texts on
// entry and restores the wizard's texts in deactivateStep.
class WizardDialogInterface : public QWidget
{
    Q_OBJECT

public:
    // wizard may be null: prepareWizardStep sets it.
    WizardDialogInterface(QWidget* parent, Wizard* wizard, const QString& name);

    virtual void activateStep() {}
    // Asked before the step is left; false keeps it.
    virtual bool checkInput(KVO::WizardStepDirections direction) { return true; }
    virtual void deactivateStep() {}

    Wizard* wizard() const { return m_wizard; }
    void setWizard(Wizard* wizard) { m_wizard = wizard; }
    // The wizard's data object; null without a wizard.
    WizardStepsDataInterface* DataPointer() const;
    bool isBuilt() const { return m_built; }
    void setBuilt(bool built) { m_built = built; }

    // The wizard's button texts (the defaults without a wizard).
    WizardNavigationButtonTexts navigationButtonTexts() const;
    void setNavigationButtonTexts(const WizardNavigationButtonTexts& texts);

    // A slider for the zoom of the viewer's pages (50 to 200 per cent, steps
    // of 25), owned by this step, for the wizard's left side.
    QSlider* createZoomSlider(PdfDocumentsView* viewer);

public slots:
    // After the step is shown.
    virtual void afterShow() {}

private:
    QPointer<Wizard> m_wizard;
    bool m_built = false;
};

} // namespace KVO
