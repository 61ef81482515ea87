#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// Small helpers of the developer test runs.

// The log text of a case path: the path with native separators, on a
// desktop with the program's own window frame followed by "<br>" and its
// form on the developers' second system (the share prefixes of the harness
// settings, section "Entwickler": "WebShare" and "DevShare" replaced by
// "WebShareLokal" and "DevShareLokal", empty by default; then every
// separator as "&#47;").
QString mapDevPath(const QString& path);
// The line before each step of a run, "try <step>" (the watchdog lives on
// such lines).
void logTry(const QString& step);
// Writes each line and a line feed, in the device's default encoding;
// nothing when the device is not writable.
void writeStringList(QIODevice& device, const QStringList& lines);
// Ends the process through an unhandled fault (the crash test), saving
// nothing first.
[[noreturn]] void provokeCrash();
