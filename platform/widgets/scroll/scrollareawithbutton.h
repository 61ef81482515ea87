#pragma once

#include "widgets/scroll/scrollarea.h"

class QAbstractButton;

namespace KVO {

// A scroll area without a vertical scroll bar: a button with an arrow lies
// over the top edge while there is more above and one over the bottom edge
// while there is more below. Pressing a button scrolls step by step (held,
// it repeats). The button margins are the buttons' distance from the left
// and right edge and from the top or bottom edge. The button style chooses
// their look, read by the style sheet from "scrollButtonStyle":
//   0 Light  for a light background  "light"
//   1 Dark   for a dark background   "dark"
class ScrollAreaWithButton : public ScrollArea
{
    Q_OBJECT

public:
    enum ButtonStyle {
        Light = 0,
        Dark = 1,
    };

    explicit ScrollAreaWithButton(QWidget* parent = nullptr);

    void setButtonMargins(int horizontal, int vertical);
    void setButtonStyle(int value);
    int buttonStyle() const { return m_style; }

    QAbstractButton* upButton() const { return m_up; }
    QAbstractButton* downButton() const { return m_down; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeButtons();
    void updateButtons();

    QAbstractButton* m_up;
    QAbstractButton* m_down;
    int m_horizontalMargin = 0;
    int m_verticalMargin = 0;
    int m_style = Light;
};

} // namespace KVO
