#pragma once

#include "core/project/programmode.h"

#include <QString>
#include <QtGlobal>

// The facts of each program mode in one table (modefacts.cpp), which every
// view of a mode reads: the case files' ending and description, the short
// name, the online storage's tax kind, the mode's set-up and the start
// centre's videos.
struct ModeFacts
{
    // reductionKind: the mode keeps the reduction kind the common set-up step set.
    static constexpr int KeepReductionKind = -2;

    PROGRAM_MODE mode;
    const char* shortName;        // "est", "lst", ...
    const char* fileStem;         // the case file's ending before its year: "tolm", "eur", ...
    const char* fileDescription;  // what the case files are called: "ESt", "EÜR", ...
    const char* cloudTaxKind;     // the online storage's tax kind ("EST", "UST", "GST"); null: none of its own
    // The mode's set-up; a null name: the program enters no such mode.
    const char* secondLineName;   // the name in the second product line; "%1" takes nameYear
    const char* name;             // the name otherwise
    int nameYear;                 // 0: none
    int taxYear;                  // 0: the common set-up step's year
    int reductionKind;            // a GlobalInst reduction kind, or KeepReductionKind
    bool withoutStatusbar;        // its dialog frames have no status bar
    // The start centre's introduction videos ("<id>~<title>", several joined
    // by "|") and the key of their preview image.
    const char* videos;
    const char* videoImageKey;

    bool hasSetUp() const { return name != nullptr; }
};

namespace ModeFactsTable {

// The row of exactly this mode; null for a mode the table does not hold.
const ModeFacts* of(quint32 mode);

// The row whose case files a mode (or a mask of modes) writes: the first row
// in the table's order whose mode meets it; the income-tax return for the
// rest.
const ModeFacts& caseFilesOf(quint32 mode);

// The row of an online storage's tax kind; null for any other text.
const ModeFacts* ofCloudTaxKind(const QString& taxKind);

// Every row, in the table's order, for a walk over all modes.
const ModeFacts* begin();
const ModeFacts* end();

} // namespace ModeFactsTable
