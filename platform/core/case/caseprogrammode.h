#pragma once

#include <QtGlobal>

#include <functional>

// The program mode in which cases are created and files are opened. The
// project layer that keeps the current program mode installs its query at
// start-up; until then there is no current mode and every file is taken in
// the mode it was written in.
namespace CaseProgramMode {

// Pseudo-mode: no mode chosen yet, the mode comes from the file.
constexpr quint32 kFromFile = 0x80000000u;
// The income-tax return; 4 is the same return in the second edition.
constexpr quint32 kIncomeTax = 1;
constexpr quint32 kIncomeTaxOtherEdition = 4;

void setCurrentModeQuery(std::function<quint32()> query);
// The current program mode, or kFromFile when none is known.
quint32 current();
// The mode a new case gets: the current mode, or 0 when none is chosen.
quint32 forNewCase();

} // namespace CaseProgramMode
