/*
 * Gives a wizard step access to the wizard it belongs to, and a zoom slider tied to a viewer. The
 * wizard is held by a QPointer, so once it is destroyed, as before one is set, the getters return
 * null or default texts and the setter does nothing.
 */
#include "gui/wizard/wizarddialoginterface.h"

#include "gui/viewer/pdfdocumentsview.h"

#include <QSlider>

namespace KVO {

WizardDialogInterface::WizardDialogInterface(QWidget* parent, Wizard* wizard, const QString& name)
    : QWidget(parent), m_wizard(wizard)
{
    setObjectName(name);
}

WizardStepsDataInterface* WizardDialogInterface::DataPointer() const
{
    return m_wizard ? m_wizard->DataPointer() : nullptr;
}

WizardNavigationButtonTexts WizardDialogInterface::navigationButtonTexts() const
{
    return m_wizard ? m_wizard->navigationButtonTexts() : WizardNavigationButtonTexts();
}

void WizardDialogInterface::setNavigationButtonTexts(const WizardNavigationButtonTexts& texts)
{
    if (m_wizard)
        m_wizard->setNavigationButtonTexts(texts);
}

QSlider* WizardDialogInterface::createZoomSlider(PdfDocumentsView* viewer)
{
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QStringLiteral("wizardZoomSlider"));
    slider->setRange(PdfDocumentsView::kMinZoom, PdfDocumentsView::kMaxZoom);
    slider->setSingleStep(PdfDocumentsView::kZoomStep);
    slider->setPageStep(PdfDocumentsView::kZoomStep);
    slider->setTickInterval(PdfDocumentsView::kZoomStep);
    slider->setTickPosition(QSlider::TicksBelow);
    // Set before connecting, so that the starting value does not call setZoom.
    slider->setValue(viewer ? viewer->zoom() : 100);
    slider->setToolTip(QStringLiteral("Vergrößerung"));
    if (viewer) {
        connect(slider, &QSlider::valueChanged, viewer, &PdfDocumentsView::setZoom);
        // The two connections do not loop, because QSlider emits valueChanged only when its value
        // really changes.
        connect(viewer, &PdfDocumentsView::zoomChanged, slider, &QSlider::setValue);
    }
    return slider;
}

} // namespace KVO
