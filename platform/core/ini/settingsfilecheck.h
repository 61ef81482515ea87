#pragma once

#include <QString>
#include <QStringList>

// The check of a settings file (options.ini, fenu.ini) before it is read.
// A file larger than kMaxBytes or holding NUL bytes is no settings file of
// this program: it is renamed to "<name>.defekt" (replacing an older one) and
// the program goes on with its defaults. Lines that are no INI line (section,
// key=value, comment, empty) are logged; QSettings skips them and the
// program keeps its defaults for what they would have set. Either way the
// file is reported once, and the program tells the user after its start. The
// file is made readable by the user only.
namespace SettingsFileCheck {

constexpr qint64 kMaxBytes = 1 << 20;

// Checks the file once per run (again after reset()), before QSettings
// reads it.
void prepare(const QString& path);
// Reports a problem of a file found while reading it (a malformed value).
void report(const QString& path);
// The files with problems reported since the last call, with what became of
// them ("" when read with defaults, else the name of the file set aside).
struct Problem
{
    QString path;
    QString setAsideAs;
};
QList<Problem> takeProblems();
// Forgets which files were checked and reported (a fresh run, for tests).
void reset();

} // namespace SettingsFileCheck
