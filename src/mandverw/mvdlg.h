#pragma once

#include "widgets/dialog/kvodialog.h"

class QObject;
class QTableWidget;

// The master-data difference dialog: one row per field where the client's
// master data in the client database and the case differ, each with a tick;
// OK writes the ticked rows in the dialog's direction (1: from the client
// database into the case, 0: the other way), "Abbrechen" closes it, "Hilfe"
// shows the help page and keeps it open. The comparison runs when the
// dialog is made; only when something differs is it shown, modally through
// the user-interaction seam.
class vnMVImportDialog : public KVO::Dialog
{
    Q_OBJECT

public:
    // The command ids of the buttons.
    enum Command { OkCommand = 900, CancelCommand = 901, HelpCommand = 903 };

    vnMVImportDialog(QWidget* parent, int direction, int programMode, int productYear);

    // The last exchange's count: the differences after construction, the
    // handled rows after OK.
    int count() const { return m_count; }
    QTableWidget* table() const { return m_table; }
    // Runs a button's command (1 and 900 OK, 2 and 901 cancel, 903 help);
    // 0 for any other id.
    int command(int id);

private:
    QTableWidget* m_table;
    int m_count = 0;
    int m_direction;
    int m_programMode;
    int m_productYear;
};

// Makes the dialog (shown only when something differs) and answers its
// count. productYear: null for 2018. Direction 1 closes the case's open
// forms first; the program asks direction 1 after a case was opened and
// direction 0 after each save.
int vn_mvShowImportDialog(QWidget* parent, int direction, int programMode, int* productYear);

// After a case was loaded or made in client-management mode with a client
// number: posts the client-management update (4096) to the main widget,
// which then takes the client number and offers the comparison. False when
// nothing was posted.
bool vn_mvPostClientUpdate(QObject* mainWidget);
