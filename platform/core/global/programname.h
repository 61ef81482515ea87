#pragma once

#include <QString>

// The program's year, the one rule for every title and text that names the
// program with a year ("$PRJYEAR"): the year after the default tax year,
// whatever year a program mode works on.
int getProgramYear();

// The program's name with its program year ("fenu 2018"), and the name of the
// previous year's program ("fenu 2017"). The name is the application's
// display name. The edition set-up uses them as program name and as the ini
// sections of this and of last year's program.
QString getProgramNameWithYear();
QString getProgramNameWithPrevYear();
