#pragma once

#include <QFont>

// Small helpers of the GUI framework for the program's own widgets.
class GuiHelper
{
public:
    // The font with a height of size logical pixels (headings of pages use
    // 20); the screen's scaling is Qt's.
    static QFont calcFontSize(const QFont& font, int size);
};
