#pragma once

#include <QString>

namespace KVO {

// Font weights of the program's texts as style-sheet declarations, so that a
// label gets them with setStyleSheet and a caller can append them to its own
// declarations. The weights match the text macro $SEMIBOLD (600).
class Font
{
public:
    static const Font& instance();

    // "font-weight: 600;"
    QString semibold() const;
    // "font-size: <n>px;" for a size drawn at the default text size: it
    // follows the scale of the program's text.
    QString pixelSize(int pixels) const;

    // The program's text against its default size (1: unchanged); the GUI
    // framework's font manager sets it.
    static void setScale(double scale);
    static double scale();

private:
    Font() = default;
};

} // namespace KVO
