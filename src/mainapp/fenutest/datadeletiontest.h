#pragma once

#include <QString>

// The regression family "vaStDelete" for the loaded case: what taking the
// receipt files beside the case over (kvoBelegabrufAssistent_::testCalcVaSt)
// and removing the empty records do to the case's variables. The variables
// below "Root" with their status bits (Varlist::writeVarlistDatapath, every
// level, empty ones too), sorted, before and after; when they differ, the
// list after is compared with
//   Referenz/<base>_daten_loeschen.txt           the reference (UTF-8)
// (base: the case file's name without its last ending; the developer
// menu's "VaSt-Referenzdaten löschen" writes it too). A difference writes
//   Generiert/<base>_daten_loeschen.txt          the list after
//   Generiert/<base>_daten_loeschen_diff.txt     "- <line>"/"+ <line>" of the
//                                                lists before and after
// and logs an error; a missing reference is a warning, and with
// createReference it is made from the list after. Of the generation
// folder only this case's two files are removed first: it holds the other
// cases' results of the run too. A case file that does not exist: nothing.
void runDataDeletionTest(const QString& casePath, bool createReference);
