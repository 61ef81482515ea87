#pragma once

#include <QDate>
#include <QString>

class DBDialog;
class vnFhoMainWindow;

// The main window's slots of the bookkeeping: the takeover of the profit
// determination's values into a form, the recurring bookings after a load
// and on request, reminders, invoices, and the locking of the bookings
// after a VAT advance return was sent. Keeps no state.
class BookingSlots
{
public:
    explicit BookingSlots(vnFhoMainWindow& window) : m_window(window) {}

    void uebernahmeAusEUR(int id, const QString& dlgPath, bool embedded);
    void uebernahmeAusEURfuerMOSS();
    void doRegelmaessigBuchenAfterLoad();
    void slotErinnerungen();
    void slotRegelmaessigBuchen();
    void slotRechnungenVerbuchen();
    void festschreibungsdatumSetzenNachUstVA(int month, int quarter, bool infoOnly);

    // The message after a takeover of n values into the form of the id;
    // empty for a negative n.
    static QString takeoverText(int id, int n);
    // The last day of the period of a VAT advance return in the tax year: of
    // the quarter (1 to 4) when one is given, else of the month (1 to 12).
    // Invalid for any other period.
    static QDate lockDate(int month, int quarter, int taxYear);
    // The database dialog on top reads its records anew when its path
    // contains the mark (empty: whichever is on top), so that it shows what
    // a booking or an import wrote.
    static void requeryTop(const QString& pathMark = QString());

private:
    // A booking being entered blocks the step: the user is told (the text)
    // and true is answered. The booking dialog open on top stores first.
    bool bookingIsOpen(const QString& text);
    // The top dialog when it is a database dialog with a data source whose
    // path contains the mark; null otherwise.
    static DBDialog* topDataDialog(const QString& pathMark);
    void refreshProfitGui();

    vnFhoMainWindow& m_window;
};
