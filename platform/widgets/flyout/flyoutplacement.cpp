#include "widgets/flyout/flyoutplacement.h"

#include <QtGlobal>

namespace KVO {

namespace {
// Moves the span [start, start + length) into [low, high]; a span longer than
// the room starts at low.
int keepInside(int start, int length, int low, int high)
{
    return qMax(low, qMin(start, high + 1 - length));
}
} // namespace

FlyoutGeometry placeFlyout(const QRect& anchor, const std::optional<QPoint>& point, const QSize& size,
                           int pointerPosition, const QRect& screen)
{
    FlyoutGeometry result;
    if (pointerPosition == 0) {
        const int left = anchor.left() + (anchor.width() - size.width()) / 2;
        const int top = anchor.top() + (anchor.height() - size.height()) / 2;
        result.frame = QRect(QPoint(keepInside(left, size.width(), screen.left(), screen.right()),
                                    keepInside(top, size.height(), screen.top(), screen.bottom())),
                             size);
        return result;
    }

    const int middle = anchor.left() + anchor.width() / 2;
    const QPoint below = point ? *point : QPoint(middle, anchor.top() + anchor.height());
    const QPoint above = point ? *point : QPoint(middle, anchor.top());
    const int roomBelow = screen.bottom() + 1 - below.y();
    const int roomAbove = above.y() - screen.top();
    const bool onTop = size.height() <= roomBelow || (size.height() > roomAbove && roomBelow >= roomAbove);
    const QPoint target = onTop ? below : above;
    result.side = onTop ? FlyoutGeometry::PointerOnTop : FlyoutGeometry::PointerOnBottom;

    const int wanted = pointerPosition > 0 ? pointerPosition : size.width() / 2;
    const int left = keepInside(target.x() - wanted, size.width(), screen.left(), screen.right());
    const int top = keepInside(onTop ? target.y() : target.y() - size.height(), size.height(), screen.top(),
                               screen.bottom());
    result.frame = QRect(QPoint(left, top), size);
    const int highest = qMax(flyoutPointerInset, size.width() - flyoutPointerInset);
    result.pointerOffset = qBound(flyoutPointerInset, target.x() - left, highest);
    return result;
}

} // namespace KVO
