#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVector>

class KontoGlobal;
class QWidget;

// The windows of the profit determination's bookkeeping: the library keeps
// the rules and the data, the windows (src/services/accounts) install their
// module in place of the built-in one, which has no windows: it logs that
// they are not loaded and answers "did not happen". Tests install modules
// of their own.
class EurModule
{
public:
    virtual ~EurModule() = default;

    // The year-end dialog of the old bookkeeping (before 2010): a summary of
    // the year, confirmed (1) or cancelled (0).
    virtual int showYearEndDialog(QWidget* parent);
    // The year-end closing of the steps (the bits of jahresabschluss.h): the
    // steps with their bookings, confirmed and made (1) or cancelled (0).
    virtual int yearEndClosing(int steps, const QString& text);
    // Locks the bookings up to a day the user chooses: 1 locked, 0 not.
    virtual int lockBookings(QWidget* parent);
    // The invoice-posting wizard: 0 nothing posted, 1 posted, 2 posted and
    // the wizard is to run again.
    virtual int postInvoices();
    // Takes the MOSS turnovers into the list of "VA[M]\VA0050": false when
    // nothing was written.
    virtual bool takeOverForMoss();
    // The takeover of last year's profit case into a new one (kind 2 the
    // case file of the path, else one the user picks): 1 built, 0 cancelled.
    virtual int startAssistant(int kind, const QString& path, QWidget* parent);
    // Edits the opening balances of the cash and bank accounts (kind 0) or
    // of every account (1).
    virtual void editOpeningBalances(KontoGlobal& accounts, int kind);
    // The user ticks which of the due templates (their ids, with a text
    // each) to post; the ticked ids, empty when cancelled.
    virtual QList<qint64> chooseDueTemplates(const QList<qint64>& ids, const QStringList& texts);
    // The counted cash balance for the closing: false when cancelled.
    virtual bool countCash(QDate* date, qint64* cents);
    // A period of the booking year (from, to) for an export; false when
    // cancelled.
    virtual bool choosePeriod(const QString& title, QDate* from, QDate* to);
    // Shows the reminder list (after it was filled).
    virtual void showReminders();

    // The module in use; null restores the built-in one. Returns the one
    // installed before (no ownership).
    static EurModule& current();
    static EurModule* install(EurModule* module);

protected:
    // The built-in module's answer: logs that the windows are not loaded.
    static void withoutWindows(const char* operation);
};

// The accounts library's operations by the names its callers use.
int ShowEUEJADialog(QWidget* parent);
int vn_eurJahresabschluss(int steps, const QString& text);
int kvo_eurFestschreibung(QWidget* parent);
int vn_rebRechnungenVerbuchenAssi();
bool vn_uebernahmeFuerMOSSErklaerungGUI();
