#pragma once

#include <QPushButton>

class QMainWindow;

// The booking button at the bottom right of the main window, in a bar of
// its own below the work area (so it never covers a form's buttons): it
// shows BookingButtonState and calls its slot on the window.
class vnBookingButton : public QPushButton
{
    Q_OBJECT

public:
    explicit vnBookingButton(QMainWindow* window);

    // Takes the state anew from the booking factory.
    void update(bool caseOpen);

private:
    QMainWindow* m_window;
    const char* m_slot = nullptr;
};
