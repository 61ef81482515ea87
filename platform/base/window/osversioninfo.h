#pragma once

namespace KvoPlatformApi {

// Which kind of desktop the program runs on. The values are ours:
//   1  a desktop where the program draws its own window frame and title bar
//      (every desktop but macOS),
//   2  macOS, where the system frame stays.
class OSVersionInfo
{
public:
    enum Platform { CustomFrameDesktop = 1, MacDesktop = 2 };

    static int currentPlatform();
    static bool isPlatform(int platform) { return currentPlatform() == platform; }
};

} // namespace KvoPlatformApi
