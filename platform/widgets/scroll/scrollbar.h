#pragma once

#include <QScrollBar>

namespace KVO {

// The slim scroll bar of the widget kit: a rounded handle without arrow
// buttons, drawn by the style sheet through the property "scrollBarStyle"
// (KVO--ScrollBar[...]):
//   0 Normal  10 pixels across   "normal"
//   1 Slim     8 pixels across   "slim"
// Any other value looks like Normal. A disabled bar with the dynamic property
// "DRAWHINT_NOPAINT_DISABLED" set to true paints nothing, so a list that does
// not scroll shows no empty track.
class ScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    enum ScrollBarStyle {
        Normal = 0,
        Slim = 1,
    };

    explicit ScrollBar(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr, int style = Normal);

    void setScrollBarStyle(int value);
    int scrollBarStyle() const { return m_style; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_style = Normal;
};

} // namespace KVO
