#include "kvoservices/cursor/nowaitcursor.h"

#include <QGuiApplication>

namespace KvoServices {

NoWaitCursor::NoWaitCursor()
{
    while (const QCursor* cursor = QGuiApplication::overrideCursor()) {
        m_suspended.prepend(*cursor);
        QGuiApplication::restoreOverrideCursor();
    }
}

NoWaitCursor::~NoWaitCursor()
{
    for (const QCursor& cursor : qAsConst(m_suspended))
        QGuiApplication::setOverrideCursor(cursor);
}

} // namespace KvoServices
