#pragma once

class QWidget;
class vnOptionsDict;

// Shows the properties of a case file (a "FileProperties" dictionary read
// with vn_GetFallInfo) in a dialog titled "Dateieigenschaften" (object name
// "vnFallEigenschaften"), read-only: a table of name and value, never the
// password digest (FallEigenschaftenModel), and a button "Schließen". The
// dialog asks through the user-interaction seam. Only the read-only form
// exists: editable, the two integer arguments and modal change nothing.
// Answers the dialog's result code.
int vn_showFallEigenschaften(vnOptionsDict* dict, bool editable, int page, int flags, QWidget* parent, bool modal);
