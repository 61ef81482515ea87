#include "mainapp/viewcontroller.h"

#include "kvoservices/notavailable/notavailable.h"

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
