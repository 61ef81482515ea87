#pragma once

#include <QWidget>

namespace KVO {

class Button;

// The tax meter's tool of the side panel (tool 20, registered as
// "vnTachoWidget"; the planning mode opens and closes it): the tax-meter
// button, named "vnZuduzuRuzarTool" so that the fly-out points at it. A
// click sends the main window the string command "vnTachoOpen".
class TachoTool : public QWidget
{
    Q_OBJECT

public:
    explicit TachoTool(QWidget* parent = nullptr);

    Button* openButton() const { return m_open; }

private:
    Button* m_open;
};

} // namespace KVO
