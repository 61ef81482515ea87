#pragma once

#include "core/project/programmode.h"

#include <QString>

class ShowBackStageGuard;
class vnFhoMainWindow;

// The start of a data takeover for a program mode: the save question, the
// choice and check of the source file, the hand-over to the mode selection
// and the list of recent takeover folders; and the window's set-up after the
// takeover wizard.
class TakeoverStart
{
public:
    explicit TakeoverStart(vnFhoMainWindow& window) : m_window(window) {}

    void startDueAuswahl(PROGRAM_MODE mode, QString path);
    void prepareAfterDatenuebernahmeDialog(const QString& path);

    // A current-year file of the load mode may still be taken over into the
    // chosen mode: the forecast and the reduction application into each
    // other, the profit, VAT and trade-tax returns into the advance returns.
    static bool isCurrentYearPair(quint32 fileMode, quint32 mode);
    // Puts the file's folder first in "LastDueDirectoriesList" for the mode
    // unless it is listed already; entries whose folder is gone leave it.
    static void recordTakeoverFolder(PROGRAM_MODE mode, const QString& path);

private:
    // The file chosen in the file dialog and accepted; empty when none (the
    // guard then shows the start page). currentYear: a file of the current
    // year outside the pairs, for the question to open it normally.
    QString chooseSourceFile(PROGRAM_MODE mode, ShowBackStageGuard& guard, bool& currentYear);
    // A current-year file outside the pairs: the question whether to open
    // it normally.
    void offerToOpenNormally(PROGRAM_MODE mode, const QString& path);

    vnFhoMainWindow& m_window;
};
