#pragma once

class QEvent;
class vnErrorException;
class vnFhoMainWindow;

// The main window's own update events: the GUI update event (1101) by its
// flags, and the check after an input dialog closed (1102). Keeps no state;
// the window makes one per event.
//
// Flags of the GUI update event (vnUpdateGuiEvent), the first set one of
// 128 and above deciding:
//   below 128  rebuild the GUI when the core asks for it (1: the default
//              viewer is selected first)
//   128        personal data of the help association changed: after the
//              open modal dialog is gone, else at once, as 2048 and the
//              client text
//   256        check the GUI as after closing a dialog
//   1024       open the default dialog
//   2048       update the personal data from the connector
//   4096       take over the client number and offer the master-data
//              comparison of the client management
class GuiUpdateEvents
{
public:
    static constexpr unsigned long kPersonalDataChanged = 128;
    static constexpr unsigned long kCheckGuiAfterClose = 256;
    static constexpr unsigned long kOpenDefaultDialog = 1024;
    static constexpr unsigned long kUpdatePersonalData = 2048;
    static constexpr unsigned long kClientNumber = 4096;

    explicit GuiUpdateEvents(vnFhoMainWindow& window) : m_window(window) {}

    // False for events of other types.
    bool handle(QEvent* event);

private:
    void rebuild(bool selectDefaultViewer);
    void personalDataChanged();
    void updatePersonalData();
    void takeOverClientNumber();

    vnFhoMainWindow& m_window;
};

// The message of a failed data exchange with the help association's
// connector; the connector's text shows as written.
void vn_showConnectorError(const vnErrorException& error);
// The connector's error that ends the program.
constexpr int kConnectorFatalError = 64;
