#pragma once

#include <QString>

#include <functional>

// Opens an address without a shell: the banking service's set-up address
// (KontolupeSetupLauncher) starts its window; "http" and "https" addresses open
// in the browser; an existing local folder (an absolute path) opens in the
// file manager. Anything else (files, other schemes, programs) is refused and
// logged. The option and the argument text are not read: nothing here ever
// becomes a command line. False when nothing was opened.
bool runFile(const QString& file, int option, const QString& arguments);

// For tests: what opens instead (null: the desktop); it gets what runFile got.
void setRunFileOpenerForTests(std::function<bool(const QString& file)> opener);
