#pragma once

#include "core/project/programmode.h"

#include <QtGlobal>

// The program mode in which cases are created and files are opened: the
// current mode of KVO::Project. While no mode is chosen (0 or the pseudo-mode)
// every file is taken in the mode it was written in.
namespace CaseProgramMode {

// The current program mode, or PROGRAM_MODE::MODUS_AUS_DATEI when none is known.
quint32 current();
// The mode a new case gets: the current mode, or 0 when none is chosen.
quint32 forNewCase();
// Whether a file of the given modes opens in the mode: a mode opens its own
// files, and the wage-tax reduction application (2) and the income-tax
// pre-entry and forecast (0x10000) open each other's, as they work on the
// same cases.
bool opensFileOfModes(quint32 mode, quint32 fileModes);

} // namespace CaseProgramMode
