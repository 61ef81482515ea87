#pragma once

#include <QString>
#include <QStringList>

// The program log: one file, one line per entry:
//   2017-05-04T12:00:00.123 INFO mainapp/fenuapp.cpp:42 text
// (ISO time with milliseconds, level, source path below src/, platform/ or tests/,
// line, text; line breaks in the text are written as "\n"). The file is
// readable by the user only. A line that repeats (same place in the code,
// same text apart from numbers) is written at most 20 times a second; the
// repeats beyond that are dropped, and one line then says how many.

namespace KvoPlatformApi {

enum class LogLevel { Info, Warning, Error, Fatal, Assert };

class Log
{
public:
    static void write(LogLevel level, const char* source, int line, const QString& text);
    static QString levelName(LogLevel level);
    // The file written to; defaults to Directories::logFile().
    static QString file();
    static void setFile(const QString& path);
    // Why the log file cannot be written (a link, a pipe or another file that
    // is no regular file of the user stands at its place), once: the first
    // call after the log met it answers, later ones answer empty until it is
    // met again at another path. The log says so on stderr at once.
    static QString takeUnusableReason();
    // Source path as it appears in a log line (the part below src/, platform/
    // or tests/ of the checkout).
    static QString shortSource(const char* source);
    // Writes the counts of dropped lines now (otherwise written when their
    // second is over, at the next line, and at exit).
    static void flushDroppedCounts();
    // Writes those counts and starts every line's repeats afresh: the next
    // line is written whatever came within its second before (a test begins
    // with a log that holds nothing back).
    static void forgetRepeats();
    // Lines of the level written since the start (or the last resetCounts).
    static int count(LogLevel level);
    static void resetCounts();
};

// Collects the log lines written while it lives (in addition to the file),
// so tests can check what was logged. Captures nest.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    // Number of lines that contain the text.
    int count(const QString& text) const;
    bool contains(const QString& text) const { return count(text) > 0; }
    void clear();

private:
    friend struct LogState;
    QStringList m_lines;
};

} // namespace KvoPlatformApi

// Assertions: log source, line and the formatted condition text and go on.
// The result says whether a debugger break is wanted (environment variable
// FENU_BREAK_ON_ASSERT=1); callers may ignore it.
bool vn_logAssert(const char* source, int line, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
bool kvo_logAssert(const char* source, int line, const QString& message);

QString vn_getLogFile();

// Test runs: a second file receives every line from vn_openLogFile until
// vn_deleteLogFile closes it (the file stays); at most one is open. The flag
// is not read. vn_isLogFile: such a file is open.
bool vn_openLogFile(const QString& path, bool);
void vn_deleteLogFile();
bool vn_isLogFile();
// Names the item under test: later lines begin with it ("<context>: text")
// until an empty context ends it. The other two texts are not read.
void vn_logSetKontext(const QString& context, const QString&, const QString&);
// A titled block: the title, then each line of the text, as information.
void vn_logSection(const QString& title, const QString& text);
// Changes with every line written (its time and its number); empty before
// the first line.
QString vn_getLastLogTime();
// An error or fatal line was written.
bool vn_isAnyError();

#define vn_logInfo(text) ::KvoPlatformApi::Log::write(::KvoPlatformApi::LogLevel::Info, __FILE__, __LINE__, (text))
#define vn_logWarning(text) ::KvoPlatformApi::Log::write(::KvoPlatformApi::LogLevel::Warning, __FILE__, __LINE__, (text))
#define vn_logError(text) ::KvoPlatformApi::Log::write(::KvoPlatformApi::LogLevel::Error, __FILE__, __LINE__, (text))
#define vn_logFatalError(text) ::KvoPlatformApi::Log::write(::KvoPlatformApi::LogLevel::Fatal, __FILE__, __LINE__, (text))
