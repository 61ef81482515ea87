#pragma once

#include "core/project/programmode.h"

namespace KVO {

// The program modes of the process: the current mode, the modes the edition
// offers and every mode that has been current in this run. Process-wide
// state; GUI thread only.
class Project
{
public:
    static PROGRAM_MODE getCurrentModi();
    static void setCurrentModi(unsigned long mode);
    // True when the current mode has a bit of the mask (0x80000000 is tested
    // like a mode of its own).
    static bool isModiActive(unsigned long mask);
    // True when a mode of the mask has been current at any time in this run.
    static bool wasModiActive(unsigned long mask);

    static unsigned long getAvailibleModi();
    static void setAvailibleModi(unsigned long modeMask);
    static void addAvailibleModi(unsigned long modeMask);
    // True when every bit of the (nonzero) mode is offered.
    static bool isModiAvailible(unsigned long mode);

    // Back to the state of a fresh process (tests).
    static void reset();
};

// Mode settings that the mode set-up hands to the core for every case: the
// preliminary mode and the preliminary mode of the next year.
class AnyProject
{
public:
    static void setPreliminarilyModi(unsigned long mode);
    static PROGRAM_MODE getPreliminarilyModi();
    static void setPreliminarilyModiNextYear(unsigned long mode);
    static PROGRAM_MODE getPreliminarilyModiNextYear();

    static void reset();
};

} // namespace KVO
