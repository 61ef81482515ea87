#pragma once

namespace KvoServices {

// How the program runs: in a developer test mode (start parameters, see
// core/params/testmode.h) and/or as a terminal application without windows.
// Dialogs of the services library ask it before they show themselves.
class AppContext
{
public:
    static AppContext* instance();

    bool isTestMode() const;
    // The second product line (edition code "*NV*"), which has a look and
    // wording of its own.
    bool isNuvVersion() const;
    // Set by the application object; off until then.
    bool isTerminalApplication() const { return m_terminal; }
    void setTerminalApplication(bool terminal) { m_terminal = terminal; }

private:
    bool m_terminal = false;
};

} // namespace KvoServices
