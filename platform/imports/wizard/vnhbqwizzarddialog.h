#pragma once

#include "imports/wizard/vnwizzarddialog.h"

// The exchange-file import: one wizard for CAMT.053, MT940 and QIF files
// (the file, then the lines that failed or a summary). All entries or none.
class vnHBQWizzardDialog : public vnImportWizzard
{
    Q_OBJECT

public:
    vnHBQWizzardDialog(QWidget* parent, int importType);

    // Appends the bookings read to the list; their number, 0 when the user
    // cancelled or nothing was read.
    static int start(QWidget* parent, int importType, HbsQifBuchungListe& list);
};

// The same wizard for the statement imports that fill the main window's
// import tree themselves (vnCommonMainWindow::getImportTree).
class vnXDXWizzardDialog
{
public:
    // The number of new bookings in the tree; 0 when cancelled, nothing
    // read or no main window.
    static int start(QWidget* parent, int importType);
};
