#pragma once

// The watchdog of a test run (watchTest): on a thread of its own it looks at
// the time of the program log's last line every N minutes (the option
// "Private"/"TEST_MAX_LAUFZEIT", else 15). The first look only records it; a
// look that finds it unchanged writes a fatal line and asks the GUI thread to
// end the event loop with status 1; when the program still runs N minutes
// later, another fatal line, and the process ends at once with status 1.
// stop() ends the watch (the normal end of the run).
class vnTestWatchdog
{
public:
    // Starts the watch; a running one goes on.
    static void start();
    static void stop();
    static bool isRunning();
    // How many milliseconds one minute of the limit lasts, and what ends the
    // process at the hard end (null: std::_Exit(1)); tests replace both.
    static void setMinuteMs(int milliseconds);
    static void setHardEndForTests(void (*end)());
};
