#pragma once

// The information pane beside the input dialogs.
class vnDlgInfoThek
{
public:
    // Shows the bookings of the open input dialog anew.
    static void refreshBookingWidget();
};
