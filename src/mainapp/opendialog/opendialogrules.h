#pragma once

// The rules of the open dialog that decide what it offers: pure functions of
// what the caller read (edition, switches, registries, options), so that
// tables of cases test them.

#include "core/project/programmode.h"
#include "core/recent/kvodateixml.h"

#include <QDir>
#include <QList>
#include <QString>

#include <functional>

namespace OpenDialogRules {

// Kinds of the dialog.
enum Kind { OpenKind = 0, TakeoverKind = 1, SampleCaseKind = 2 };

// The pages, in the order the dialog lists them.
enum class Page { RecentFiles, PreviousYearFiles, Computer, Cloud, SampleCases, Quindor, ElsterFormular, Batch };

// What the pages depend on besides mode and kind.
struct Situation
{
    PROGRAM_MODE mode = PROGRAM_MODE::KEIN_MODUS;
    int kind = OpenKind;
    bool secondProductLine = false;
    bool cloudActive = false;
    bool editionPlh = false;      // edition code matches "*PLH"
    bool editionXkt = false;      // edition code matches "*XKT*"
    bool testFlag4 = false;       // developer test flag 4
    bool didoComponent = false;   // COMPONENTSDB_OPTION_FEAT_DIDO
    // The registry behind the page reads without error and gives entries:
    // the recent list for kind 0, the takeover list for kind 1.
    bool recentFiles = false;
    bool takeoverFiles = false;
};

QList<Page> pages(const Situation& situation);

// At most this many files in a list of the dialog.
constexpr int kMaxFiles = 20;

// Kind 0: the current year's entries of the mode in the registry's own
// order, the first kMaxFiles; none when the registry does not read.
QList<kvoDateiXmlEntry> recentList(const kvoDateiXml& current, PROGRAM_MODE mode);

// Kind 1: the previous year's entries of the mode, then those of the
// related modes that are available, sorted by last change (newest first),
// the first kMaxFiles. A registry that does not read contributes none.
QList<kvoDateiXmlEntry> takeoverList(const kvoDateiXml& previous, const kvoDateiXml& current, PROGRAM_MODE mode,
                                     const std::function<bool(quint32 mode)>& isAvailable);

// The takeover folders remembered for the mode (option group
// "LastDueDirectoriesList" of the default section), in index order; entries
// of other modes, with a mode that is no number, or whose folder is gone are
// left out.
QList<QDir> rememberedTakeoverFolders(PROGRAM_MODE mode);

// The online storage's filters for the cloud page (vnCloudAccessManager):
// filter type 0 income tax, 1 VAT, 2 trade tax, 3 all; filter 0 this year,
// 1 the year before, 2 both.
int cloudFilterType(PROGRAM_MODE mode);
int cloudFilter(PROGRAM_MODE mode, bool takeover);

} // namespace OpenDialogRules
