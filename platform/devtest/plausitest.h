#pragma once

#include <QString>

// The compare of the input check's findings for the developer test runs.
class PlausiTest
{
public:
    // Collects the entries of the input check (vnPlausiCollector) of the
    // filter mode for the active case, one line per entry
    // "<class> | <owner> | <dialog path> | <data path> | <text>" (with
    // details " | <details>" behind it), and compares them like a test
    // object (comparetestbase.h) with
    //   Referenz/<case file name>.PlausiTest.<mask>.txt
    // beside the case file (mask decimal); a difference writes
    // Generiert/… . createRefIfMissing writes a missing reference. True
    // when the findings equal the reference.
    static bool compareDOMTree(const QString& caseFile, int mask, bool details, bool createRefIfMissing);
};
