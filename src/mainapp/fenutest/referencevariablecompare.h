#pragma once

#include <QStringList>

class HortelParameter;
class CasePassage;
class vnFhoMainWindow;

// The regression family "DueIntelligence" over the whole case list: the
// values a takeover carries (status bit 0x2000) of each case, as lines
// "Root\<path> = <value>" (Varlist::writeVarlistDatapath, empty values too),
// sorted, against
//   Referenz/<case file name>.txt    the reference
//   Generiert/<case file name>.txt   written only when the case differs
// beside the case file. "DueIntelligencePrepare" writes the references
// instead. A compare logs each value that went away, changed (once, with
// both values) or came new as an error; both without values is a fatal
// line. A case that does not load is a fatal line and the next case
// follows; a case file ending in "$$$" or a file that cannot be written
// ends the family.
void compareReferenceVariableFiles(vnFhoMainWindow& window, const CasePassage& passage, const QStringList& cases,
                                   const HortelParameter& parameters);
