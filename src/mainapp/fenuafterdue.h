#pragma once

#include "core/project/programmode.h"

#include <QString>

class vnFhoMainWindow;

// After a takeover into the profit determination: the accounts library's
// assistant builds the new case, which is stored under a temporary name,
// reopened in the chosen mode and its temporary file deleted again. And the
// mark of a pre-release build in the options.
class TakeoverFollowUp
{
public:
    explicit TakeoverFollowUp(vnFhoMainWindow& window) : m_window(window) {}

    // The assistant's result (1 done); 0 when the case could not be stored.
    int doAfterDueLoad(int kind, PROGRAM_MODE mode, PROGRAM_MODE previousMode, const QString& path);
    static void checkPreReleaseEdition();

    // "eurtmp", a counter from 1 while the name is taken, and the case-file
    // extension, inside the writable home folder.
    static QString temporaryCaseFile();

private:
    vnFhoMainWindow& m_window;
};
