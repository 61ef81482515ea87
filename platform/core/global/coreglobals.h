#pragma once

namespace KvoPlatformApi {

// Back to the state of a fresh process: the global instance, the program
// modes, the option store (read again from its file on next use), the start
// parameters (none), the ini defaults, the settings files checked, the
// recent-files registries (read again on next use), the test flags and the
// folder of XML definitions searched first. For tests.
void resetCoreGlobals();

} // namespace KvoPlatformApi
