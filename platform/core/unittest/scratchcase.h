#pragma once

#include "core/case/projektindex.h"

// A built-in test's own case: a new empty case in a free slot, made the active
// slot while the object lives, so the test never touches the user's open case.
// Afterwards the slot that was active before is active again and the scratch
// case is gone.
class ScratchCase
{
public:
    ScratchCase();
    ~ScratchCase();
    ScratchCase(const ScratchCase&) = delete;
    ScratchCase& operator=(const ScratchCase&) = delete;

    // False when no slot was free.
    bool isValid() const { return m_slot.isValid(); }
    ProjektIndex slot() const { return m_slot; }

private:
    ProjektIndex m_previous;
    ProjektIndex m_slot;
};
