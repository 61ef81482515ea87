#include "widgets/style/font.h"

#include <QtMath>

namespace KVO {

namespace {
double& currentScale()
{
    static double scale = 1.0;
    return scale;
}
} // namespace

const Font& Font::instance()
{
    static const Font font;
    return font;
}

QString Font::semibold() const
{
    return QStringLiteral("font-weight: 600;");
}

QString Font::pixelSize(int pixels) const
{
    return QStringLiteral("font-size: %1px;").arg(qRound(pixels * currentScale()));
}

void Font::setScale(double scale)
{
    currentScale() = scale > 0 ? scale : 1.0;
}

double Font::scale()
{
    return currentScale();
}

} // namespace KVO
