#pragma once

#include "core/project/programmode.h"

#include <QString>

class vnFhoMainWindow;

// Opens the local copy of a cloud case (or any case file the cloud commands
// hand over) for the mode: the file's header is checked for this program
// and mode, the file becomes the last case and the takeover file, and the
// mode selection starts it. With MODUS_AUS_DATEI the header is not read
// before; the file then opens in the modes stored in it and the load
// refuses foreign and newer files itself.
class CloudFileOpening
{
public:
    explicit CloudFileOpening(vnFhoMainWindow& window) : m_window(window) {}

    // True when the case start was requested; false when the file was
    // refused (the user was told) or is missing (nothing said).
    bool open(PROGRAM_MODE mode, const QString& path);

private:
    vnFhoMainWindow& m_window;
};
