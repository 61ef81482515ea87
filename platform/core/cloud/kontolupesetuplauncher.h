#pragma once

#include <QString>

// The banking service registers an address of its own for its set-up window
// (the text "KONTOLUPE_BUCHUNGEN_URL"). Opening that address starts the
// window as a program of its own, "fenu-bank setup", instead of a browser:
// the program beside this one, else tools/bank of the build folder.
class KontolupeSetupLauncher
{
public:
    static QString addressKey() { return QStringLiteral("KONTOLUPE_BUCHUNGEN_URL"); }
    // Whether the address is the one the service registered (and not empty).
    static bool isSetupAddress(const QString& address);
    // The set-up program; empty when it is not installed.
    static QString programPath();
    // Starts the window without waiting for it, with an argument list (never
    // a shell); userName, when given, is shown in its log-in. False (and
    // logged) when the program is missing or does not start.
    static bool start(const QString& userName = QString());
};
