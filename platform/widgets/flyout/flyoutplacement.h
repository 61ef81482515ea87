#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace KVO {

// Where a fly-out goes on the screen, worked out without widgets.
//
// The pointer position says where the pointer sits on the fly-out's edge:
//   0   no pointer: the fly-out lies centred over the anchor;
//   > 0 the pointer tip lies that many pixels from the fly-out's left edge;
//   < 0 automatic: the fly-out is centred on its target.
// With a pointer the target is the given point, else the middle of the
// anchor's bottom edge (below) or top edge (above). The fly-out hangs below
// the target with the pointer on its top edge when it fits on the screen
// there, else above it with the pointer on its bottom edge; when it fits
// nowhere it takes the side with more room. It is then moved into the
// screen; the pointer keeps pointing at the target but stays at least
// pointerInset pixels from either corner.
struct FlyoutGeometry
{
    enum PointerSide {
        NoPointer,
        PointerOnTop,
        PointerOnBottom,
    };

    QRect frame;          // the fly-out in screen coordinates, pointer strip included
    PointerSide side = NoPointer;
    int pointerOffset = 0; // the tip's distance from the frame's left edge
};

// The pointer strip's height and the least distance of the tip from a corner.
constexpr int flyoutPointerHeight = 10;
constexpr int flyoutPointerInset = 16;

// size: the whole fly-out, with a pointer strip when pointerPosition is not 0.
FlyoutGeometry placeFlyout(const QRect& anchor, const std::optional<QPoint>& point, const QSize& size,
                           int pointerPosition, const QRect& screen);

} // namespace KVO
