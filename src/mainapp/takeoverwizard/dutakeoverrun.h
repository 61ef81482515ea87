#pragma once

#include "core/case/projektindex.h"

class DatenBase;
class DUNaviButtonSet;
class DUWizzardData;
class QWidget;

// The takeover the wizard's choices ask for, on the earlier case in the
// default slot: a copy without the persons and themes switched off takes
// its place, every record counts as taken over (the yellow mark), the
// navigation's status is computed anew, last year's retrieval status is
// carried (VaStRetrievalCarry), and the case is marked changed with the
// takeover noted in its protocol and properties.
//
// The main progress bar, when the run starts it, counts 8 steps for a
// choice of themes or a widowed spouse taken over, else 5, plus the three
// of the main window's follow-up (slotDoAfterDatenuebernameDialog), which
// closes it; minus one when the status computation is switched off
// ("Private"/"disableStatusCalcAtDue").
class DUTakeoverRun
{
public:
    // wizard: hidden while the run owns the progress bar (may be null).
    DUTakeoverRun(const DUWizzardData& data, const DUNaviButtonSet& buttons, QWidget* wizard);

    // False (the user is told; the case as it was) when no case slot is
    // free for the copy.
    bool run();
    // The default slot's case in a free slot without what was switched
    // off; an invalid slot (nothing made) when none is free.
    ProjektIndex createDueCopy(bool step);

private:
    void step() const;
    void removeThemes(DatenBase* copy) const;

    const DUWizzardData& m_data;
    const DUNaviButtonSet& m_buttons;
    QWidget* m_wizard;
    bool m_ownsBar = false;
};
