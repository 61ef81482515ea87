#pragma once

class vnFhoMainWindow;

// The developer menu's option switches: each code flips one developer
// option of the program options (section "Private", "VaSt-Web" in the
// default section) and tells its new state. The options' consumers read
// them when they next need them.
class DevOptionSwitches
{
public:
    explicit DevOptionSwitches(vnFhoMainWindow& window);

    static bool handles(int code);
    void run(int code);

private:
    void switchDatabaseDriver();
    void switchPrefilledDataAssistant();
    void switchCacheMap();
    void hint(const char* text);

    vnFhoMainWindow& m_window;
};
