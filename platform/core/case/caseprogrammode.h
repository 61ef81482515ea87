#pragma once

#include <QtGlobal>

// The program mode in which cases are created and files are opened: the
// current mode of KVO::Project. While no mode is chosen (0 or the pseudo-mode)
// every file is taken in the mode it was written in.
namespace CaseProgramMode {

// Pseudo-mode: no mode chosen yet, the mode comes from the file.
constexpr quint32 kFromFile = 0x80000000u;
// The income-tax return; 4 is the same return in the second edition.
constexpr quint32 kIncomeTax = 1;
constexpr quint32 kIncomeTaxOtherEdition = 4;

// The current program mode, or kFromFile when none is known.
quint32 current();
// The mode a new case gets: the current mode, or 0 when none is chosen.
quint32 forNewCase();
// Whether a file of the given modes opens in the mode: a mode opens its own
// files, and the wage-tax reduction application (2) and the income-tax
// pre-entry and forecast (0x10000) open each other's, as they work on the
// same cases.
bool opensFileOfModes(quint32 mode, quint32 fileModes);

} // namespace CaseProgramMode
