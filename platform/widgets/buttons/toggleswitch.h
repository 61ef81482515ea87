#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace KVO {

// An on/off switch: a rounded track with a knob, on the right and in the
// accent colour while checked. Space (or a click) switches it; clicked(bool)
// and toggled(bool) report the new state. A disabled switch is grey.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The switch's own area, left in the widget.
    QRect switchRect() const;
    void paintSwitch(QPainter& painter) const;
};

// The toggle of a yes/no question: the switch followed by "Ja" or "Nein".
class RadioToggle : public ToggleSwitch
{
    Q_OBJECT

public:
    explicit RadioToggle(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString stateText() const;
};

// A toggle drawn with a picture for each state (e.g. an open and a closed
// eye); without pictures it is the plain switch.
class PixmapToggle : public ToggleSwitch
{
    Q_OBJECT

public:
    explicit PixmapToggle(QWidget* parent = nullptr);

    void setPixmaps(const QPixmap& checked, const QPixmap& unchecked);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_checked;
    QPixmap m_unchecked;
};

} // namespace KVO
