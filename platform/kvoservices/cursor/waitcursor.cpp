#include "kvoservices/cursor/waitcursor.h"

#include <QApplication>

namespace KvoServices {

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace KvoServices

bool vn_isWaitCursor()
{
    return QApplication::overrideCursor() != nullptr;
}

void vn_unsetWaitCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
