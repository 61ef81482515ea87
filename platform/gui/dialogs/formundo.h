#pragma once

class zWinDialog;

// Undo and redo of a form's stores (the case slot's undo history,
// core/case/projektindexundoredo.h) as the form on screen shows them.
namespace FormUndo {

// The form the window's undo and redo act on: the topmost dialog of the
// window stack that edits data, also under an overview or a tool opened
// over it; null when there is none.
zWinDialog* formOnScreen();
// Undoes the last step of the form on screen (redo: does it again) in every
// form it wrote, shows the values, lets the window bring the computation up
// to date as after a store (zWinDialog::reportStored) and reports what
// remains; false when there was nothing to undo (redo).
bool undoStore(bool redo);
// Tells the CoreObserver whether the stores of the form on screen can be
// undone and redone (both false without such a form), so that the
// window's buttons offer what its undo and redo would do.
void report();

} // namespace FormUndo
