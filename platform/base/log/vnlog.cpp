#include "base/log/vnlog.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <cstdarg>
#include <iterator>

namespace KvoPlatformApi {

namespace {

// One line (the same place in the code, the same text apart from numbers)
// is written kBurstLines times within kBurstMs; further repeats in that time
// are counted, and one line says how many were dropped once the time is over
// (or the log is flushed).
constexpr int kBurstLines = 20;
constexpr qint64 kBurstMs = 1000;
// Lines whose time is over are forgotten beyond this many.
constexpr int kKeptLines = 1000;

// The place and the text without its numbers: "line 7 is bad" and "line 8
// is bad" repeat each other.
QString repeatKey(const QString& source, int line, const QString& text)
{
    QString key = source + QLatin1Char(':') + QString::number(line) + QLatin1Char(' ');
    key.reserve(key.size() + text.size());
    for (const QChar c : text) {
        if (!c.isDigit())
            key.append(c);
    }
    return key;
}

} // namespace

// Everything the log keeps between lines (LogCapture lets it fill captures).
struct LogState
{
    // A line that may repeat: its place in the code and how often it came.
    struct Site
    {
        QString source;
        int line = 0;
        qint64 burstStart = 0;
        int written = 0;
        int dropped = 0;
    };

    ~LogState() { writeDroppedCounts(true); }

    QMutex mutex;
    QString path;
    QFile file;
    QList<LogCapture*> captures;
    QHash<QString, Site> sites;
    QElapsedTimer clock;

    void writeEntry(LogLevel level, const QString& source, int line, const QString& text);
    // The counts of dropped lines whose time is over; all of them when forced.
    void writeDroppedCounts(bool all);
};

namespace {

LogState& state()
{
    static LogState s;
    return s;
}

// Opens (or re-opens after a change of path) the log file in append mode,
// readable by the user only; a log path that holds no regular file of the
// user (a link, a pipe) is not written.
bool ensureOpen(LogState& s)
{
    if (s.path.isEmpty())
        s.path = Directories::logFile();
    if (s.file.isOpen() && s.file.fileName() == s.path)
        return true;
    s.file.close();
    s.file.setFileName(s.path);
    const int fd = UserFile::openForAppend(s.path);
    return fd >= 0 && s.file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle);
}

} // namespace

void LogState::writeEntry(LogLevel level, const QString& source, int line, const QString& text)
{
    QString body = text;
    body.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QString entry = QStringLiteral("%1 %2 %3:%4 %5")
                              .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                   Log::levelName(level), source, QString::number(line), body);
    for (LogCapture* capture : qAsConst(captures))
        capture->m_lines.append(entry);
    if (ensureOpen(*this)) {
        file.write(entry.toUtf8());
        file.write("\n");
        file.flush();
    }
}

void LogState::writeDroppedCounts(bool all)
{
    const qint64 now = clock.isValid() ? clock.elapsed() : 0;
    const bool prune = sites.size() > kKeptLines;
    for (auto it = sites.begin(); it != sites.end();) {
        Site& site = it.value();
        const bool over = all || now - site.burstStart >= kBurstMs;
        if (over && site.dropped > 0) {
            writeEntry(LogLevel::Warning, site.source, site.line,
                       QStringLiteral("%1 weitere gleiche Zeilen nicht geschrieben").arg(site.dropped));
            site.dropped = 0;
        }
        it = prune && over ? sites.erase(it) : std::next(it);
    }
}

QString Log::levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return QStringLiteral("INFO");
    case LogLevel::Warning: return QStringLiteral("WARNING");
    case LogLevel::Error: return QStringLiteral("ERROR");
    case LogLevel::Fatal: return QStringLiteral("FATAL");
    case LogLevel::Assert: return QStringLiteral("ASSERT");
    }
    return QString();
}

QString Log::shortSource(const char* source)
{
    const QString path = QString::fromUtf8(source ? source : "").replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QLatin1String root : {QLatin1String("/src/"), QLatin1String("/platform/"), QLatin1String("/tests/")}) {
        const int at = path.lastIndexOf(root);
        if (at >= 0)
            return path.mid(at + root.size());
    }
    return path;
}

void Log::write(LogLevel level, const char* source, int line, const QString& text)
{
    const QString shortPath = shortSource(source);
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.clock.isValid())
        s.clock.start();
    const qint64 now = s.clock.elapsed();
    s.writeDroppedCounts(false);
    LogState::Site& site = s.sites[repeatKey(shortPath, line, text)];
    if (site.source.isEmpty() || now - site.burstStart >= kBurstMs) {
        site.source = shortPath;
        site.line = line;
        site.burstStart = now;
        site.written = 0;
    }
    if (site.written >= kBurstLines) {
        ++site.dropped;
        return;
    }
    ++site.written;
    s.writeEntry(level, shortPath, line, text);
}

void Log::flushDroppedCounts()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    s.writeDroppedCounts(true);
}

QString Log::file()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    if (s.path.isEmpty())
        s.path = Directories::logFile();
    return s.path;
}

void Log::setFile(const QString& path)
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    s.file.close();
    s.path = path;
}

LogCapture::LogCapture()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    s.captures.append(this);
}

LogCapture::~LogCapture()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    s.captures.removeAll(this);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&state().mutex);
    return m_lines;
}

int LogCapture::count(const QString& text) const
{
    QMutexLocker lock(&state().mutex);
    int n = 0;
    for (const QString& l : m_lines)
        n += l.contains(text) ? 1 : 0;
    return n;
}

void LogCapture::clear()
{
    QMutexLocker lock(&state().mutex);
    m_lines.clear();
}

} // namespace KvoPlatformApi

namespace {

bool breakWanted()
{
    return qEnvironmentVariableIntValue("FENU_BREAK_ON_ASSERT") == 1;
}

} // namespace

bool vn_logAssert(const char* source, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format ? format : "", args);
    va_end(args);
    KvoPlatformApi::Log::write(KvoPlatformApi::LogLevel::Assert, source, line, text);
    return breakWanted();
}

bool kvo_logAssert(const char* source, int line, const QString& message)
{
    KvoPlatformApi::Log::write(KvoPlatformApi::LogLevel::Assert, source, line, message);
    return breakWanted();
}

QString vn_getLogFile()
{
    return KvoPlatformApi::Log::file();
}

bool vn_isLogFile()
{
    return !KvoPlatformApi::Log::file().isEmpty();
}
