#pragma once

// Sets up the program mode and the edition: the modes the edition offers,
// the current mode, the database names and the tax year. Runs before the
// main window exists and again after every switch of the program mode.
void setUpProgramMode();
