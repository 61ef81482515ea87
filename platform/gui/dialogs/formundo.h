#pragma once

#include <QStringList>

class zWinDialog;

// Undo and redo of a form's stores (the case slot's undo history,
// core/case/projektindexundoredo.h) as the window offers them: of the form
// on screen, or, without one (the computation, an overview), of the case's
// latest step, whichever forms it wrote (a takeover of bookings).
namespace FormUndo {

// The form the window's undo and redo act on: the topmost dialog of the
// window stack that edits data, also under an overview or a tool opened
// over it; null when there is none or a viewer (the computation) covers the
// dialogs' area.
zWinDialog* formOnScreen();
// Undoes the last step of the form on screen (redo: does it again) in every
// form it wrote, shows the values, lets the window bring the computation up
// to date as after a store (zWinDialog::reportStored) and reports what
// remains; without a form on screen the case's latest step, and the window
// follows (vnCommonMainWindow::caseChangedOutsideForms). False when there
// was nothing to undo (redo); `kept` gets why values stayed.
bool undoStore(bool redo, QStringList* kept = nullptr);
// Tells the CoreObserver whether undoStore would find something to undo
// and redo, so that the window's buttons offer what its undo and redo do.
void report();

} // namespace FormUndo
