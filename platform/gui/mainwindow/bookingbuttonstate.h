#pragma once

#include <QString>

// What the main window's booking button shows: hidden without a case; with
// a case but no chosen bank account it offers the banking set-up; once
// accounts are chosen it counts the bookings not yet used in the case and
// opens the booking overview. The slot is a slot of the program's window,
// called by name.
struct BookingButtonState
{
    bool visible = false;
    QString text;
    const char* slot = nullptr;

    // From the booking factory (its banking plug-in).
    static BookingButtonState current(bool caseOpen);
};
