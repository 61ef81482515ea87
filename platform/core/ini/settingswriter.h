#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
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
//
// The thread ends on every way the process ends: at stop(), and at exit()
// (Qt's when the display server is gone) before the statics it uses are
// destroyed; a write the medium does not finish within the limit then ends
// the process at once rather than leave the thread among destroyed statics.
class SettingsWriter
{
public:
    static constexpr std::chrono::seconds kLongestStop{5};

    // From now on saves go to the writer's thread; its first work is the
    // sweep of the settings folder's leftovers (of files the run may never
    // write).
    static void start(const QString& settingsFolder);
    // Writes what waits, for at most `limit`, then ends the thread; what is
    // not written by then is reported (logged, and SettingsFileCheck's
    // problem). False when a write was still at work at the limit: the
    // thread is left to it, and the caller ends the process without
    // destroying statics (std::_Exit).
    static bool stop(std::chrono::milliseconds limit = kLongestStop);
    // Waits at most `limit` until every save asked for so far is written;
    // false when some still wait.
    static bool flush(std::chrono::milliseconds limit);
    // Saves the file (a no-op without changes).
    static void save(const std::shared_ptr<IniFile>& file);
    // Writes the bytes as the whole file (its folder made first); a write of
    // the file still waiting is dropped for this one. False only when
    // written at once and that failed.
    static bool write(const QString& path, const QByteArray& bytes);
    // The bytes of a write() of the file that has not landed yet (it waits
    // or is at work); false when none is on its way. What a reader of the
    // file finds once it lands.
    static bool waiting(const QString& path, QByteArray* bytes);
    // Waits at most `limit` until no write of the file (save() or write())
    // waits or is at work; false when one still does.
    static bool waitFor(const QString& path, std::chrono::milliseconds limit);

    // While held, the running writer starts no job: a write on its way.
    static void holdForTests(bool held);
};
