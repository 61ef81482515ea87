#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class IniFile;

// The settings files written behind the window: one thread of its own takes
// the saves in the order they were asked for, so that no sync of a busy
// medium holds up the window. Each save is IniFile's (whole on the medium,
// the old file kept on failure, the changes of other programs kept); a
// failure is reported on the window's thread (SettingsFileCheck::
// reportNotWritten: logged, and told once per file and run). A file already
// waiting is not queued again: its save writes every change made until it
// runs. Before start() and after stop() (tools, tests, the end of the run) a
// save is written at once on the caller's thread.
class SettingsWriter
{
public:
    // From now on saves go to the writer's thread; its first work is the
    // sweep of the settings folder's leftovers (of files the run may never
    // write).
    static void start(const QString& settingsFolder);
    // Writes what waits, then ends the thread.
    static void stop();
    // Waits until every save asked for so far is written.
    static void flush();
    // Saves the file (a no-op without changes).
    static void save(const std::shared_ptr<IniFile>& file);
    // Writes the bytes as the whole file (its folder made first); a write of
    // the file still waiting is dropped for this one. False only when
    // written at once and that failed.
    static bool write(const QString& path, const QByteArray& bytes);
};
