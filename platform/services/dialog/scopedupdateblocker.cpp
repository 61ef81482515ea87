#include "services/dialog/scopedupdateblocker.h"

#include "services/dialog/dialoghelper.h"

namespace KvoServices {

ScopedUpdateBlocker::ScopedUpdateBlocker(bool block, bool repaint, QWidget* widget)
    : m_widget(widget ? widget : DialogHelper::mainWidget()), m_repaint(repaint)
{
    if (block && m_widget && m_widget->updatesEnabled()) {
        m_widget->setUpdatesEnabled(false);
        m_blocking = true;
    }
}

ScopedUpdateBlocker::~ScopedUpdateBlocker()
{
    if (!isBlocking())
        return;
    m_widget->setUpdatesEnabled(true);
    if (m_repaint)
        m_widget->update();
}

} // namespace KvoServices
