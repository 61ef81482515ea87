#include "widgets/style/font.h"

namespace KVO {

const Font& Font::instance()
{
    static const Font font;
    return font;
}

QString Font::semibold() const
{
    return QStringLiteral("font-weight: 600;");
}

} // namespace KVO
