#pragma once

#include <QString>

// The federal states by their official numbers; KEINBUNDESLAND stands for
// no or an unknown state.
enum bundeslandTYPE : int {
    SCHLESWIGHOLSTEIN = 1,
    HAMBURG = 2,
    NIEDERSACHSEN = 3,
    BREMEN = 4,
    NORDRHEINWESTFALEN = 5,
    HESSEN = 6,
    RHEINLANDPFALZ = 7,
    BADENWUERTTEMBERG = 8,
    BAYERN = 9,
    SAARLAND = 10,
    BERLIN = 11,
    BRANDENBURG = 12,
    MECKLENBURGVORPOMMERN = 13,
    SACHSEN = 14,
    SACHSENANHALT = 15,
    THUERINGEN = 16,
    KEINBUNDESLAND = 17
};

// A number from 1 to 16 as a state; anything else is KEINBUNDESLAND.
bundeslandTYPE toBundeslandType(int code);
// The state's name: the full name ("Nordrhein-Westfalen") with longName,
// else the short sign ("NW"); the empty text for KEINBUNDESLAND.
QString MapBundeslandTypeToBundeslandName(int code, bool longName);
// The state of a full name or short sign (either, compared without regard
// to case); KEINBUNDESLAND when none fits.
bundeslandTYPE MapBundeslandNameToBundeslandType(const QString& name, bool longName);
