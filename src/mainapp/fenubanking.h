#pragma once

class vnFhoMainWindow;

// The window's banking slots: the set-up and the refresh of the case's
// bookings from the banking service.
class BankingCommands
{
public:
    explicit BankingCommands(vnFhoMainWindow& window) : m_window(window) {}

    // Runs the banking set-up over the dialog parent, then the start page
    // builds itself anew.
    void startBankingEinrichtung();
    // Fetches the bookings of the tax year anew and stores them in the case
    // through the banking plug-in; tells the user whether they changed.
    void getBookingsFromKontolupe();

private:
    vnFhoMainWindow& m_window;
};
