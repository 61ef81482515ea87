#pragma once

#include "gui/dialogs/varlisthtmldlg.h"

class QWidget;
class Steuer;

// The variable lists of the active case that the developer's variable-list
// dialog shows, by kind: 0 to 4 a part of this year's computation, 5 to 9
// one of last year's, 10 the case's values, 11 this year's computation, 13
// last year's, 12 everything (computations, notices, filings; the
// pre-filled receipts only in an internal build). Empty for other kinds and
// without a computation.
class VarListRoots
{
public:
    using Root = VarlistHtmlDlg::Root;

    static QList<Root> forKind(int kind);

    // Shows the roots in the one dialog of the process, made on first use;
    // a visible dialog is hidden instead (its roots stay). Without roots the
    // error "Der gewünschte SteuerPtr existiert in diesem Fall nicht.".
    static void show(QWidget* window, const QList<Root>& roots);
    // The dialog once made (null before).
    static VarlistHtmlDlg* dialog();
};
