#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class DatenBase;
class QIODevice;
class QTextStream;

// Small helpers of the developer test runs.

// The log text of a case path: the path with native separators, on a
// desktop with the program's own window frame followed by "<br>" and its
// form on the developers' second system (the share prefixes of the harness
// settings, section "Entwickler": "WebShare" and "DevShare" replaced by
// "WebShareLokal" and "DevShareLokal", empty by default; then every
// separator as "&#47;").
QString mapDevPath(const QString& path);
// A setting of the harness: section "Entwickler" of the program's settings;
// the fallback when it is not set or empty.
QString harnessSetting(const QString& key, const QString& fallback = QString());
// A file in the writable home folder of the process settings.
QString homeFile(const QString& name);
// The line before each step of a run, "try <step>" (the watchdog lives on
// such lines).
void logTry(const QString& step);
// Writes each line and a line feed, in the device's default encoding;
// nothing when the device is not writable.
void writeStringList(QIODevice& device, const QStringList& lines);
// The dialogs a case uses: mode 1 writes, for every record of level 2 or
// deeper below the node (the node too) that holds a value, the dialog path
// of its form (when a form edits it), "#", its data path and a line feed;
// any other mode only logs an assertion.
void writeUsedDialogs(const DatenBase& node, QTextStream& stream, int mode);
// Mode 1 for a file name with "_useddlg" in it, else mode 0.
void writeUsedDialogsByName(const DatenBase& node, QTextStream& stream, const QString& name);
// Lines "<key> = <value>" (the first " = " counts, nothing trimmed); a
// later key replaces an earlier one; other lines and lines starting with
// the separator are passed over.
QMap<QString, QString> parseKeyValueLines(const QStringList& lines);
// A top-level window showing the text read-only; it deletes itself when
// closed.
void vn_openInEditor(const QString& text, const QString& title);
// A top-level browser beside the program (at 20, 20, 1024 × 600) that shows
// the file, titled by the prefix and the path; it deletes itself when
// closed.
void showFileWindow(const QString& path, const QString& objectName, const QString& titlePrefix);
// Ends the process through an unhandled fault (the crash test), saving
// nothing first.
[[noreturn]] void provokeCrash();
