#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace KvoPlatformApi {
namespace WinApi {

// Window messages the framework itself sends to the main window's dispatch
// (as vnEvent); peers never send these numbers.
enum FrameworkMessage : std::uint32_t {
    WM_QUERYOPEN = 19,     // the minimised window is restored; nonzero: minimise it again
    WM_SETTINGCHANGE = 26, // a setting changed; the text names it ("devices": the printers)
    WM_ACTIVATEAPP = 28,   // the application became active (wParam 1) or inactive (wParam 0)
    WM_GETMINMAXINFO = 36, // once, when the window is first shown
    WM_KEYDOWN = 256,      // a key reached the window: wParam the Qt key, lParam the modifiers
    WM_KEYUP = 257,
    WM_SYSCOMMAND = 274,   // a system command in wParam
    WM_TIMER = 275,        // a timer of the framework; wParam names it
};

namespace Gdi {

// The number of a registered window message: one per name for the life of
// the process, from 0xC000 up; the same name always gives the same number.
// 0 for an empty name or when the range 0xC000 to 0xFFFF is used up.
// Thread-safe.
std::uint32_t registerWindowMessage(const QString& name);

} // namespace Gdi
} // namespace WinApi

namespace PeerLink {

// The registered messages a peer may send; any other name is refused.
const QStringList& peerMessageNames();
// The roles a peer may name.
const QStringList& peerRoles();

} // namespace PeerLink
} // namespace KvoPlatformApi
