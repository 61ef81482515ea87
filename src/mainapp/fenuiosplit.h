#pragma once

#include "core/case/projektindex.h"
#include "core/project/programmode.h"

#include <QString>

class vnCommandEvt;
class vnFhoMainWindow;

// The split and merge of spouses' cases: loads a partner case into a free
// slot beside the open case, lets the user choose the person for a
// marriage, marks the run as pending and hands over to the partial data
// takeover, which calls applyTrennenZusammenfuehren when it is done. The
// pending run is the only state (file-local); it is cleared when applied.
class SplitMerge
{
public:
    explicit SplitMerge(vnFhoMainWindow& window) : m_window(window) {}

    // The run: the command's dialog (no marriage) or, for a marriage, the
    // file dialog for a partner file of this year or the last. Returns 1.
    int run(vnCommandEvt* evt, const bool* marriage, const bool* currentYear);

private:
    vnFhoMainWindow& m_window;
};

// The takeover's call back: with applied not 0 the pending split or merge is
// performed on the active case; in every case the partner's slot is freed
// and the run is no longer pending.
void applyTrennenZusammenfuehren(int applied);
