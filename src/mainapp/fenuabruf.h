#pragma once

#include <QDate>

#include <functional>

class vnFhoMainWindow;

// The automatic start of the tax-data retrieval after a case was loaded
// (vnFhoMainWindow::startSteuerAbrufAutomatic). With the component switch of
// the automation on, in the income-tax family and with "Printer"/
// "ElsterAbrufStart" 1 (the default), at most once a day for each case (the
// case's property "LetztesSteuerAbrufDatum", written into its file at once):
// with the service active the window's "tolm:Abruf-newbelege" is set, so
// that the next retrieval (1430) looks for new receipts; while the unlock
// codes are pending the user is reminded and may enter them.
class TaxDataRetrievalStart
{
public:
    using Today = std::function<QDate()>;

    explicit TaxDataRetrievalStart(vnFhoMainWindow& window) : m_window(window) {}

    void run();

    // The clock of the once-a-day test; null restores the system's date.
    static void setTodayForTests(Today today);

private:
    // Today's date is stored unless the case ran today already; false then.
    bool firstRunToday();
    void remindOfUnlockCodes();

    vnFhoMainWindow& m_window;
};
