#pragma once

// The program variant of the start parameters ("-variant"): 1 vehicle
// logbook, 2 income tax, 3 wage-tax reduction, 4 the Korvenna edition, 6 and
// 18 cash-basis accounting, 17 the editions of the second product line.
// 0 when there are no start parameters.
int program_is();
bool programIsFahrtenbuch();
bool programIsKorvennaSteuer();
bool programIsEur();
// A cash-book edition (edition code "HQ_KASSE...").
bool programIsKasse();
