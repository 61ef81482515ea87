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

// Shows a file or folder of the computer (an absolute path that exists) in
// the desktop's file manager, selected where the file manager can do so
// (org.freedesktop.FileManager1.ShowItems over D-Bus); otherwise opens the
// folder that holds it. Never through a shell. False when nothing was shown.
bool kvo_showInGraphicalShell(const QString& path);

// Opens a file the program ships or made (an absolute path that exists) in
// the desktop's application for its kind; never through a shell. The caller
// decides which files may open (the manual opens only its own folder's).
// False when nothing was opened.
bool kvo_openOwnFile(const QString& path);

// For tests: what opens instead (null: the desktop); it gets what runFile
// got, the file kvo_openOwnFile would open, or the folder
// kvo_showInGraphicalShell would open (the file manager's
// D-Bus call is then skipped).
void setRunFileOpenerForTests(std::function<bool(const QString& file)> opener);
