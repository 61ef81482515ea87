#pragma once

class vnFhoMainWindow;

// The data-access export for the tax office (GDPdU) from the main window:
// the base directory proposed from the last export, the wizard, the run
// with a progress window and the result.
class GdpduExportCommand
{
public:
    // ExportType 30 the bookkeeping, 46 the vehicle logbook.
    enum ExportType { Buchhaltung = 30, Fahrtenbuch = 46 };

    explicit GdpduExportCommand(vnFhoMainWindow& window) : m_window(window) {}
    void run(int exportType);

private:
    vnFhoMainWindow& m_window;
};
