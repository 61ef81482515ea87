#pragma once

#include <QString>

#include <functional>

class vnCommandEvt;
class vnFhoMainWindow;

// The help commands of the main window that open more than one page: the
// help of a help command id, the manual and the fly-out of legal sources.
// Keeps no state.
class HelpCommands
{
public:
    explicit HelpCommands(vnFhoMainWindow& window) : m_window(window) {}

    // Route-table handler for a member.
    template <int (HelpCommands::*Handler)(vnCommandEvt*)>
    static int route(vnFhoMainWindow& window, vnCommandEvt* evt)
    {
        return (HelpCommands(window).*Handler)(evt);
    }

    // 1601 to 1605, 1615, 1616, 1679, 1681, 1682: vn_fenuHelp in the
    // current mode.
    int helpForCommand(vnCommandEvt* evt);
    // 1609 to 1611: the manual of the edition, "<code>.pdf" of the manual
    // folder, in the desktop's viewer; a manual that does not open is
    // reported. Another id only logs "done".
    int showManual(vnCommandEvt* evt);
    // 1622: the fly-out of the legal sources (kvoUrteilFlyout).
    int legalSources(vnCommandEvt* evt);

    // The manual's code by command id and edition: program kind
    // (program_is), the second product line, and the edition test of
    // wildcard program ids (vnOptionsGlobal::isProg). Empty for an id of
    // no manual.
    static QString manualCode(int id, int programKind, bool secondProductLine,
                              const std::function<bool(const QString& pattern)>& isEdition);

private:
    vnFhoMainWindow& m_window;
};
