#pragma once

#include <QString>

class QWidget;

// The windows of the profit determination's bookkeeping (the accounts
// module): year-end closing, locking of bookings, the invoice-posting
// wizard, the takeover into the MOSS return. They are not built yet: each
// tells the user that the bookkeeping comes later and answers "did not
// happen". A test installs its own module in place of them.
class EurModule
{
public:
    virtual ~EurModule() = default;

    // The year-end dialog of the old bookkeeping (before 2010): 0 cancelled.
    virtual int showYearEndDialog(QWidget* parent);
    // The year-end closing (the value names its steps): 0 not done.
    virtual int yearEndClosing(int steps, const QString& text);
    // Locks the bookings up to a day the user chooses: 0 not done.
    virtual int lockBookings(QWidget* parent);
    // The invoice-posting wizard: 0 nothing posted, 1 posted, 2 posted and
    // the wizard is to run again.
    virtual int postInvoices();
    // Takes the values into the MOSS return: false when nothing was taken.
    virtual bool takeOverForMoss();

    // The module in use; null restores the built-in one. Returns the one
    // installed before (no ownership).
    static EurModule& current();
    static EurModule* install(EurModule* module);
};

// The accounts library's operations by the names its callers use.
int ShowEUEJADialog(QWidget* parent);
int vn_eurJahresabschluss(int steps, const QString& text);
int kvo_eurFestschreibung(QWidget* parent);
int vn_rebRechnungenVerbuchenAssi();
bool vn_uebernahmeFuerMOSSErklaerungGUI();
