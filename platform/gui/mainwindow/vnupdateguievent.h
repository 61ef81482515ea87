#pragma once

#include <QEvent>

// Asks the main window to refresh itself after the case changed; posted so
// that the refresh runs after the current step. The flag says what changed
// (vnCommonMainWindow::updateGui).
class vnUpdateGuiEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = static_cast<QEvent::Type>(1101);

    explicit vnUpdateGuiEvent(int flag) : QEvent(EventType), m_flag(flag) {}
    int flag() const { return m_flag; }

private:
    int m_flag;
};
