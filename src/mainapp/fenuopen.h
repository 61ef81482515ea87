#pragma once

#include "core/case/projektindex.h"

#include <QString>

class HortelProjectInfo;
class vnCommandEvt;
class vnFhoMainWindow;

// The ways of opening a case that start from a command or a path: the open
// command (fOpen), the base's open hook (openProjectByPath, also the case
// named on the command line), the slot loadFall, and the thin forms of the
// bases' open and reset hooks. Keeps no state.
class OpenCommands
{
public:
    explicit OpenCommands(vnFhoMainWindow& window) : m_window(window) {}

    // 1 when done or cancelled, 0 when the load failed or the connector
    // reported an error.
    int fOpen(vnCommandEvt* evt, int noRecent);
    // True when the mode selection was started for the file, or its mode is
    // not offered (the user is told); false when refused.
    bool openProjectByPath(const QString& path);
    // True when the mode selection was started for the file.
    bool loadFall(const QString& path);
    int fOpenNormal(vnCommandEvt* evt, int value, ProjektIndex slot, int flag, const QString& text);
    // After the open command of the mode selection and the takeovers from
    // the start page (1315, 1338, 1339), done or cancelled: back to the mode
    // selection (command 1314).
    void postResetAfterCommand(vnCommandEvt* evt);

private:
    // The file the help-association connector or the client-management
    // program hands over; empty when none. False when the connector failed.
    bool handedOverFile(QString& path);
    // Sets the guide to the state the opened case keeps.
    void alignGuideWithCase();
    // Hands the file with the header read of it to the mode selection
    // (command 1316) in its mode.
    void startModeSelectionFor(const QString& path, const HortelProjectInfo& header);

    vnFhoMainWindow& m_window;
};
