#pragma once

#include "gui/dialogs/zwindialog.h"

// The data source of a database dialog: the table of records it shows
// (bookings, reminders ...).
class DBDataSource
{
public:
    virtual ~DBDataSource() = default;
    // Reads the records anew.
    virtual void Requery() = 0;
    // 0 browsing, 1 a record is being edited.
    virtual int GetStatus() const = 0;
};

// An input dialog over a database table (the bookkeeping's booking entry,
// its reminder list): its data source and its table view. The bookkeeping
// is not built yet, so only its dialogs derive from it (tests' fakes).
class DBDialog : public zWinDialog
{
    Q_OBJECT

public:
    using zWinDialog::zWinDialog;

    // Null when the dialog has no data source.
    virtual DBDataSource* dataSource() const { return nullptr; }
    // Shows the data source's records anew.
    virtual void updateDataTable() {}
    // Ends the edit of the control of the child id (its value is taken).
    virtual void postEdit(int childId) { Q_UNUSED(childId) }
};

// The child id of a control of a dialog: its property "childId"; 0 when it
// has none (or for null).
int vn_getChildId(const QWidget* control);
