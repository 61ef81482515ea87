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

private:
    Font() = default;
};

} // namespace KVO
