#pragma once

#include <QString>

#include <functional>

class QUrl;
class QWidget;

// Everything the program hands to the desktop goes through DesktopHandOff
// (desktophandoff.h), which learns whether the desktop has an application
// for it and reports only what worked. The functions below start a hand-off
// and return at once: true when it was started; when it fails later, the
// user is told then, in words for the case (no application for the type,
// the application refused), with the path or the address to open by hand.

class DesktopHandOff;

// Starts the hand-off and tells the user when it fails: a file with the
// choice to show its folder, a folder, an address (a mail's caller asks
// its own question).
void kvo_handOver(DesktopHandOff* handOff, QWidget* parent);

// Opens an address without a shell: the banking service's set-up address
// (KontolupeSetupLauncher) starts its window; "http" and "https" addresses open
// in the browser; an existing local folder (an absolute path) opens in the
// file manager. Anything else (files, other schemes, programs) is refused and
// logged. The option and the argument text are not read: nothing here ever
// becomes a command line. False when nothing was opened.
bool runFile(const QString& file, int option, const QString& arguments);

// Opens an "http", "https" or "mailto" address in the desktop's application
// for it; false (logged) for any other.
bool kvo_openAddress(const QUrl& address, QWidget* parent = nullptr);

// Shows a file or folder of the computer (an absolute path that exists) in
// the desktop's file manager, selected where the file manager can do so
// (org.freedesktop.FileManager1.ShowItems over D-Bus); otherwise opens the
// folder that holds it. Never through a shell. False when nothing was shown.
bool kvo_showInGraphicalShell(const QString& path);

// Opens a file the program ships or made (an absolute path that exists) in
// the desktop's application for its kind; never through a shell. The caller
// decides which files may open (the manual opens only its own folder's).
// When the desktop has no application for it or the application fails, the
// message names the file and offers to show its folder. False when the
// path names no file.
bool kvo_openOwnFile(const QString& path, QWidget* parent = nullptr);

// For tests: what opens instead (null: the desktop); it gets what runFile
// got, the file kvo_openOwnFile would open, or the folder
// kvo_showInGraphicalShell would open (the file manager's
// D-Bus call is then skipped).
void setRunFileOpenerForTests(std::function<bool(const QString& file)> opener);
