#pragma once

#include <QString>

// The check of a regression case's age and origin ("CheckBeta"): the
// sub-mode "<test name>.<maximum age in days>" gives the age; a case older
// than that, one not made new by hand (a takeover) or one made by the
// sample-case configurator each gives a log line. Malformed sub-modes and a
// missing case information end the check with a fatal line.
void checkTestModeCaseAge(const QString& subMode);
