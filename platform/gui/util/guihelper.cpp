#include "gui/util/guihelper.h"

QFont GuiHelper::calcFontSize(const QFont& font, int size)
{
    QFont sized = font;
    sized.setPixelSize(qMax(1, size));
    return sized;
}
