#pragma once

#include "core/project/programmode.h"

#include <QString>
#include <QStringList>

class kvoDateiXml;
class ShowBackStageGuard;
class vnFhoMainWindow;
class vnHtmlView;

// The interpreter of the start page's text commands (backstageAction):
//   "backstage.tolmcloud..."        the cloud commands (tolmcloudAction)
//   "backstage.showvideo(<n>)"      a start-page video
//   "backstage.<command>"           two parts: commands without a mode
//   "backstage.modi(<n>).<command>" three parts: commands for mode n
//   anything else                   a link for the start page
// The prefix and the command names are matched lower-cased; the parts are
// split at "." as received. Unknown commands, other part counts and
// arguments that do not match do nothing. Keeps no state between calls.
class BackstageCommands
{
public:
    explicit BackstageCommands(vnFhoMainWindow& window) : m_window(window) {}

    void run(const QString& command);
    // The start page's "Neu" of a mode: a new case of the mode, started with
    // the mode's start code, on the mode's first page.
    void newCase(PROGRAM_MODE mode);

private:
    void showVideo(const QString& command);
    void runTwoPart(const QString& command);
    void runThreePart(const QStringList& parts, ShowBackStageGuard& guard);

    // The commands with a file argument.
    void showCaseProperties(const kvoDateiXml& registry, const QString& hash);
    void removeRecentFile(const QString& hash);
    void openRecentFile(PROGRAM_MODE mode, const QString& hash, ShowBackStageGuard& guard);
    void openOtherFile(PROGRAM_MODE mode, ShowBackStageGuard& guard);
    void takeOverRecentFile(PROGRAM_MODE mode, const QString& hash);
    void importCashBook(PROGRAM_MODE mode);

    // The start page's widget; null when there is none.
    static vnHtmlView* startPage();
    static bool isStartPageActive();
    static void refreshStartPage();
    // Closes the case at once (command 3079 through command()).
    void closeCase();

    vnFhoMainWindow& m_window;
};
