#include "kvoservices/update/scopedupdateblocker.h"

#include "kvoservices/dialog/dialoghelper.h"

#include <QWidget>

namespace KvoServices {

ScopedUpdateBlocker::ScopedUpdateBlocker()
    : ScopedUpdateBlocker(true, true, nullptr)
{
}

ScopedUpdateBlocker::ScopedUpdateBlocker(bool enabled, bool repaint, QWidget* widget)
    : m_repaint(repaint)
{
    if (!enabled)
        return;
    QWidget* target = widget ? widget : DialogHelper::mainWidget();
    if (!target || !target->updatesEnabled())
        return;
    target->setUpdatesEnabled(false);
    m_widget = target;
}

ScopedUpdateBlocker::~ScopedUpdateBlocker()
{
    if (!m_widget)
        return;
    m_widget->setUpdatesEnabled(true);
    if (m_repaint)
        m_widget->update();
}

} // namespace KvoServices
