#pragma once

#include "base/files/userfile.h"

#include <QList>
#include <QString>

#include <functional>

// The check of a settings file of the user (options.ini, fenu.ini,
// window.ini, the recent-files lists, the online storage's computer id)
// before it is read or written.
//
// Only a regular file of this user is read or written (UserFile): a link, a
// pipe, a device, a folder, another user's file or one that cannot be read
// is refused. It stays as it is, untouched; the program runs with its
// defaults and writes nothing there for the whole run.
//
// A file larger than kMaxBytes or holding NUL bytes is no settings file of
// this program: it is renamed to "<name>.defekt" (replacing an older one) and
// the program goes on with its defaults. Lines that are no INI line (section,
// key=value, comment, empty) are logged; QSettings skips them and the
// program keeps its defaults for what they would have set. Either way the
// file is reported once, and the program tells the user after its start. A
// file that is read is made readable by the user only.
namespace SettingsFileCheck {

constexpr qint64 kMaxBytes = 1 << 20;

// Checks an INI file once per run (again after reset()), before QSettings
// reads it; true when QSettings may read it (it is missing or a readable
// settings file).
bool prepare(const QString& path);
// Whether a settings file may be written now: it was not refused and holds
// nothing but a regular file of this user (or nothing).
bool mayWrite(const QString& path);
// A settings file read whole (not INI). A refusal (not a regular file of
// this user, unreadable) is reported; the caller then writes nothing there
// either. A file beyond the cap is the caller's to judge.
KvoPlatformApi::UserFile::Content read(const QString& path, qint64 maxBytes);
// Reports a problem of a file found while reading it (a malformed value).
void report(const QString& path);
// Reports a write of the file that failed (the file was left as it was):
// once per file and run, and to the listener at once.
void reportNotWritten(const QString& path, KvoPlatformApi::WriteError error);
// Called whenever a problem is reported after the start (the application
// tells the user); none by default.
void setProblemListener(std::function<void()> listener);
// The files with problems reported since the last call, with what became of
// them: setAsideAs names the file set aside; refusedBecause says why a file
// was not read; notWrittenBecause says why a change of it was not written;
// all are empty when it was read with defaults for what it could not give.
struct Problem
{
    QString path;
    QString setAsideAs;
    QString refusedBecause;
    QString notWrittenBecause;
};
QList<Problem> takeProblems();
// Forgets which files were checked and reported (a fresh run, for tests).
void reset();

} // namespace SettingsFileCheck
