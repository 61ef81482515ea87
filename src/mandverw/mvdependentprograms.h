#pragma once

#include <functional>

// Whether programs that depend on this one (started by the client-management
// link) still run: nonzero keeps the program from quitting. Until the peer
// link exists no program can depend on this one, so the answer is 0.
int vn_checkDependentPrograms();

// Replaces the check (tests); null brings back the program's own.
void vn_setDependentProgramsCheck(std::function<int()> check);
