#pragma once

#include <QString>

#include <functional>

// Opens a file or an address the way the desktop does, without a shell:
// the banking service's set-up address (KontolupeSetupLauncher) starts its
// window; "http" and "https" addresses open in the browser; an existing
// local file opens in the program the desktop has for it. Anything else is
// refused and logged. The option and the argument text are kept for
// callers: nothing here ever becomes a command line. False when nothing was
// opened.
bool runFile(const QString& file, int option, const QString& arguments);

// For tests: what opens instead (null: the desktop); it gets what runFile got.
void setRunFileOpenerForTests(std::function<bool(const QString& file)> opener);
