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
