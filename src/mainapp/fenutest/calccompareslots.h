#pragma once

#include "mainapp/fenutest/calccompares.h"

class vnFhoMainWindow;

// The developer menu's compares of the open case with its calculation
// references (the compares of the regression run's chain, one at a time).
class CalcCompareSlots
{
public:
    explicit CalcCompareSlots(vnFhoMainWindow& window) : m_window(window) {}

    // Compares a takeover of the profit determination and shows the hint
    // "<name>_Test  fehlerfrei durchlaufen", with "NICHT" between the two
    // blanks when it differs. The test flags stay cleared.
    void compareTakeover(CalcCompares::Takeover takeover);
    // Only in the determination return's mode: its compare, shown nowhere
    // but in the test's files and log lines. With the test flag 0x20000 the
    // values are computed first, otherwise under the progress window.
    void compareDetermination();

    // The hint's text for a takeover and its result.
    static QString hint(CalcCompares::Takeover takeover, bool equal);

private:
    vnFhoMainWindow& m_window;
};
