#pragma once

#include <QString>

// The variable dump of the regression run ("tolmWeb"): every variable of
// the loaded case, "Root\<path> = <value>" in the case's order, into
// <case folder>/<base>.txt (base: the file name without its last ending).
// The first line marks the file as a dump; a file of that name without the
// mark is not the dump's and stays: the dump then goes to the generation
// folder beside it, with a warning.
class VariableDump
{
public:
    static const QString kFirstLine;
    static void run(const QString& casePath);
};
