#pragma once

// The module libraries the program starts with every mode switch: each
// entry point registers what its library offers, in a fixed order (the
// calendar, roster and calculation-test modules BAE1 to BAE4, the vehicle
// logbook, the household modules HAU1 and HAU2, the accounts, the
// advertising-costs module WERB). A module this program has no library for
// registers nothing. Every entry point may run again: it registers once
// per run.
class ModuleLibraries
{
public:
    // Runs every entry point; always true.
    static bool init();
};
