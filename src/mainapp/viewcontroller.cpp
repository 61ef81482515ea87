#include "mainapp/viewcontroller.h"

#include "kvoservices/notavailable/notavailable.h"

namespace {
// Viewers the form viewer toggle looks at.
const int formViewer = 15;
const int defaultFormViewer = 14;
} // namespace

bool toggleFormViewer(ViewControllerBase* controller)
{
    if (controller) {
        if (controller->existViewer(formViewer))
            controller->deleteViewer(formViewer);
        else if (controller->existViewer(defaultFormViewer))
            controller->selectDefaultViewer(false, false);
    }
    return false;
}

int resetDefaultViewer(ViewControllerBase* controller, bool select)
{
    if (!controller)
        return 0;
    controller->setDefaultViewer(-1);
    if (select)
        controller->selectDefaultViewer(false, false);
    return 1;
}

ViewController::ViewController(vnCommonMainWindow*)
{
}

int ViewController::command(vnCommandEvt*)
{
    KvoServices::vn_notAvailable(QStringLiteral("ViewController::command"));
    return 0;
}

void ViewController::reset(bool)
{
    m_viewers.clear();
    m_currentViewer = 0;
}

bool ViewController::existViewer(int viewerType) const
{
    return m_viewers.contains(viewerType);
}

void ViewController::deleteViewer(int viewerType)
{
    m_viewers.remove(viewerType);
    if (m_currentViewer == viewerType)
        m_currentViewer = 0;
}

int ViewController::currentViewerType() const
{
    return m_currentViewer;
}

void ViewController::setDefaultViewer(int viewerType)
{
    m_defaultViewer = viewerType;
}

void ViewController::selectDefaultViewer(bool, bool)
{
    m_currentViewer = m_defaultViewer == -1 ? 0 : m_defaultViewer;
    m_viewers.insert(m_currentViewer);
}

QWidget* ViewController::getFormularView(bool, int)
{
    KvoServices::vn_notAvailable(QStringLiteral("ViewController::getFormularView"));
    return nullptr;
}
