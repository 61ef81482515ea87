#pragma once

#include <QPushButton>

namespace KVO {

// The push button of the widget kit. Its button style chooses the look; the
// style sheet reads it from the property "buttonStyle" (KVO--Button[...]):
//   0 Standard  a framed button                       "standard"
//   1 Primary   the dialog's main action, filled      "primary"
//   5 Tool      an icon button of a tool bar, flat     "tool"
//   6 Dismiss   a small cross that closes a box        "dismiss"
//   8 Clear     a small cross that clears a filter     "clear"
// Any other value looks like Standard. The two crosses have no text; they
// draw the cross themselves and get the tooltip "Schließen" or "Filter
// zurücksetzen" when they have none.
class Button : public QPushButton
{
    Q_OBJECT

public:
    enum ButtonStyle {
        Standard = 0,
        Primary = 1,
        Tool = 5,
        Dismiss = 6,
        Clear = 8,
    };

    explicit Button(QWidget* parent = nullptr, int style = Standard);
    explicit Button(const QString& text, QWidget* parent = nullptr, int style = Standard);

    void setButtonStyle(int value);
    int buttonStyle() const { return m_style; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawsCross() const { return m_style == Dismiss || m_style == Clear; }

    int m_style = Standard;
};

} // namespace KVO
