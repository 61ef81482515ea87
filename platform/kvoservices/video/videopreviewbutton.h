#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace KvoServices {

// A button that shows the preview picture of a video with a play sign in
// front of it and a border. Each of its four states has a picture behind, a
// picture in front and a border colour:
//   0 Normal   1 Hover (under the mouse)   2 Pressed   3 Focus (keyboard focus)
// A state without a picture draws none; pictures are scaled to the button
// (behind) or centred (in front).
class VideoPreviewButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum State { Normal = 0, Hover = 1, Pressed = 2, Focus = 3 };
    static constexpr int StateCount = 4;

    explicit VideoPreviewButton(QWidget* parent = nullptr);

    void setBackgroundImage(int state, const QPixmap& image);
    void setForegroundImage(int state, const QPixmap& image);
    void setBorderColor(int state, const QColor& color);
    QPixmap backgroundImage(int state) const;
    QPixmap foregroundImage(int state) const;
    QColor borderColor(int state) const;

    // The state the button is drawn in now.
    int currentState() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static bool isState(int state) { return state >= 0 && state < StateCount; }

    QPixmap m_background[StateCount];
    QPixmap m_foreground[StateCount];
    QColor m_border[StateCount];
};

} // namespace KvoServices
