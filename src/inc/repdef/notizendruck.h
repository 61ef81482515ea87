#pragma once

#include "core/case/projektindex.h"
#include "core/print/zprintstring.h"

// The user's notes on input forms as a print text: grouped under the
// top-level navigation title of their form, each note an indented bullet
// paragraph. Owner filter: 1 taxpayer, 2 spouse, 3 both; a form shown for
// both persons counts for either. Forms without a visible navigation node
// are left out. "$GETNOTIZENRTF" writes it as RTF; the print page "Notizen"
// shows it.
namespace NotizenDruck {

// printedNotes (may be null) gets the number of notes printed.
zPrintString build(ProjektIndex slot, int ownerFilter, int* printedNotes = nullptr);

} // namespace NotizenDruck
