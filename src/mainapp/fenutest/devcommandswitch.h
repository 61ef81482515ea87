#pragma once

class vnFhoMainWindow;

// The developer command switch behind the developer menu: hands each code to
// the family that carries it out. Codes outside 1..142 and codes no family
// lists do nothing. The main window hands it codes only in a developer test
// mode.
class DevCommandSwitch
{
public:
    explicit DevCommandSwitch(vnFhoMainWindow& window);
    void run(int code);

private:
    vnFhoMainWindow& m_window;
};
