#pragma once

#include "core/project/programmode.h"

#include <QString>

// Sets up the program mode named by the restart mode (GlobalInst) and resets
// the restart mode to 0. Without a restart mode of the mode table it sets up
// the edition: the modes the edition offers, program name, ini sections,
// database names, help files and the first mode of the program variant.
// Runs before the main window exists and again after every switch of the
// program mode.
void setUpProgramMode();

// Whether the mode has a set-up of its own; the program enters no other mode.
bool hasModeSetUp(PROGRAM_MODE mode);

// The titles of a mode, from its row of the set-up table; all empty for a
// mode without a set-up. vn_modi2ModiTitle: the name as the program shows it
// for the mode ("Einkommensteuererklärung 2017", "Umsatzsteuererklärung
// 2017"): the set-up's name with its year, or followed by the tax year when
// the name has none. vn_modi2ModiTitle_pur: the name without a year
// ("Einkommensteuererklärung"). vn_modi2ModiTitle_Jahreszahl: the tax year
// the mode works on ("2017", "2018").
QString vn_modi2ModiTitle(PROGRAM_MODE mode);
QString vn_modi2ModiTitle_pur(PROGRAM_MODE mode);
QString vn_modi2ModiTitle_Jahreszahl(PROGRAM_MODE mode);

// Names the specialist and the program help file of the mode.
void setUpHelpFiles(PROGRAM_MODE mode);
