#pragma once

#include <QScrollArea>

namespace KVO {

// A scroll area of the widget kit: no frame, a widget that follows the
// area's size, and the kit's scroll bars (KVO::ScrollBar, style Normal).
class ScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit ScrollArea(QWidget* parent = nullptr);
};

// A scroll area that asks for room for its whole widget, as far as the
// screen allows: its size hint is twice the frame width, plus the widget's
// size hint (at least its minimum size; its size when the widget is not
// resizable; 12 by 8 font heights without a widget), plus the scroll bars
// that are always on, bounded by the available screen size less the
// reserved width and height.
class LargerScrollArea : public ScrollArea
{
    Q_OBJECT

public:
    explicit LargerScrollArea(QWidget* parent = nullptr, int reservedWidth = 0, int reservedHeight = 0);

    QSize sizeHint() const override;

private:
    int m_reservedWidth;
    int m_reservedHeight;
};

} // namespace KVO
