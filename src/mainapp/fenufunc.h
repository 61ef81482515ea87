#pragma once

#include <functional>

// The programs that depend on this one: every other process connected to
// the peer link (in client-management mode the bound client-management
// program aside). While one runs the program does not close; the user is
// asked to end them and may look again (OK) or give up (Cancel). The number
// of dependent programs that remain, 0 when none.
int vn_checkDependentPrograms();

// Replaces the check (tests that need only an answer); null brings back the
// program's own.
void vn_setDependentProgramsCheck(std::function<int()> check);
