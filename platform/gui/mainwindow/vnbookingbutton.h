#pragma once

#include <QPushButton>

// The booking button in the bottom right corner of the main window (over the
// work area): it shows BookingButtonState and calls its slot on the window.
class vnBookingButton : public QPushButton
{
    Q_OBJECT

public:
    explicit vnBookingButton(QWidget* window);

    // Takes the state anew from the booking factory.
    void update(bool caseOpen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeInCorner();

    const char* m_slot = nullptr;
};
