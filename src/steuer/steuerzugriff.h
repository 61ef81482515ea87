#pragma once

#include "core/case/projektindex.h"

#include <QString>

class TSteuer;

// The computations that script functions and report macros read for the
// case of a slot. All of them work on that slot: a call that belongs to a
// case in a side slot (a takeover) reads that case's current, remembered and
// earlier-year computations, never the active case's.
namespace SteuerZugriff {

// The current computation (computed when due); null without a case.
TSteuer* aktuell(ProjektIndex slot);
// The remembered computation, else the current one.
TSteuer* gemerktOderAktuell(ProjektIndex slot);
// By year: the program's tax year gives the current computation, the next
// year its next-year computation, any other year the case's list entry.
// *noList (when given) tells that the case keeps no list of years.
TSteuer* fuerJahr(ProjektIndex slot, int year, bool* noList = nullptr);
// The entry of the year in the case's list of years; *noList as above.
TSteuer* ausListe(ProjektIndex slot, int year, bool* noList = nullptr);
// The first three arguments of a call, split at the first two commas (the
// third keeps any further commas); missing ones are empty.
struct DreiArgumente
{
    QString erstes;
    QString zweites;
    QString drittes;
};
DreiArgumente dreiArgumente(const QString& args);
// A computation index as the partial computations know it: -1 or 0 to 4.
inline bool isIndex(int index) { return index == -1 || (index >= 0 && index < 5); }

} // namespace SteuerZugriff
