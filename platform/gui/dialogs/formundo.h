#pragma once

class zWinDialog;

// Undo and redo of a form's stores (the case slot's undo history,
// core/case/projektindexundoredo.h) as the form on screen shows them.
namespace FormUndo {

// Undoes the form's last step (redo: does it again) in every form it wrote,
// shows the values, lets the window bring the computation up to date as
// after a store (zWinDialog::reportStored) and reports what remains; false
// when there was nothing to undo (redo).
bool undoStore(zWinDialog* form, bool redo);
// Tells the CoreObserver whether the form's stores can be undone and
// redone (both false for a page or no form).
void report(const zWinDialog* form);

} // namespace FormUndo
