#pragma once

#include <QString>

class vnCommandEvt;
class vnFhoMainWindow;

// The first-chance commands of the main window that do more than call one
// operation: a new case with a takeover, the case properties, the guide
// toggle, the update check, the navigation mode, the test layout, the
// certificate workshop and the open dialog; and the refreshes after a case
// was loaded from the start page and at the start of the interview. Keeps
// no state.
class FirstChanceCommands
{
public:
    explicit FirstChanceCommands(vnFhoMainWindow& window) : m_window(window) {}

    template <int (FirstChanceCommands::*Handler)(vnCommandEvt*)>
    static int route(vnFhoMainWindow& window, vnCommandEvt* evt)
    {
        return (FirstChanceCommands(window).*Handler)(evt);
    }

    int dataTakeover(vnCommandEvt* evt);
    int newCaseWithTakeover(vnCommandEvt* evt);
    int caseProperties(vnCommandEvt* evt);
    int separateOrMergeSpouses(vnCommandEvt* evt);
    int toggleGuide(vnCommandEvt* evt);
    int updateCheck(vnCommandEvt* evt);
    int workshopElsterCertificate(vnCommandEvt* evt);
    int testLayoutLarge(vnCommandEvt* evt);
    int selectDefaultViewer(vnCommandEvt* evt);
    int toggleNaviMode(vnCommandEvt* evt);
    int openDialog(vnCommandEvt* evt);

    void startFromBackstageAfterLoad(int& kind);
    void startInterview();
    // The program is updated by the system's package manager: the user is
    // told so; 0, nothing ran.
    int updateMyself(int flags);

    // The flags of an update command: 1, for UpdateCheckWithParameter the
    // parameter's low byte without bit 0 when it is nonzero, and the question
    // (0x800) or the download (0x400) step.
    static int updateFlags(unsigned short id, unsigned parameter);
    // Opens an address (runFile): the banking service's set-up address, or
    // http and https in the user's browser; false for anything else and
    // when nothing took it.
    static bool runFile(const QString& address);

private:
    vnFhoMainWindow& m_window;
};
