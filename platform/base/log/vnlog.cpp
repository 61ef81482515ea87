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
#include <cstdio>
#include <limits>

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
    // The path that could not be opened and why, told once.
    QString unusablePath;
    QString unusableReason;
    bool unusableTold = false;
    // The test run's second file and the item under test.
    QFile extraFile;
    QString context;
    QString lastTime;
    qint64 written = 0;
    int levelCounts[5] = {};
    QList<LogCapture*> captures;
    QHash<QString, Site> sites;
    // When the first burst of a site ends, and whether sites whose burst
    // ended are kept: until one of them has something to do, a line does
    // not walk through the sites.
    qint64 nextBurstEnd = 0;
    bool keepsEndedBursts = false;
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
    if (fd >= 0)
        return s.file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle);
    // Logging goes on for the captures; the user learns once why the file
    // stays empty.
    if (s.unusablePath != s.path) {
        s.unusablePath = s.path;
        s.unusableReason = UserFile::describe(UserFile::inspect(s.path, -1));
        s.unusableTold = false;
        std::fprintf(stderr, "fenu: Programmprotokoll %s wird nicht geschrieben: %s\n", qPrintable(s.path),
                     qPrintable(s.unusableReason));
    }
    return false;
}

} // namespace

void LogState::writeEntry(LogLevel level, const QString& source, int line, const QString& text)
{
    QString body = context.isEmpty() ? text : context + QStringLiteral(": ") + text;
    body.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QString time = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    const QString entry = QStringLiteral("%1 %2 %3:%4 %5")
                              .arg(time, Log::levelName(level), source, QString::number(line), body);
    ++levelCounts[static_cast<int>(level)];
    lastTime = time + QLatin1Char('#') + QString::number(++written);
    for (LogCapture* capture : qAsConst(captures))
        capture->m_lines.append(entry);
    const QByteArray bytes = entry.toUtf8() + '\n';
    if (ensureOpen(*this)) {
        file.write(bytes);
        file.flush();
    }
    if (extraFile.isOpen()) {
        extraFile.write(bytes);
        extraFile.flush();
    }
}

void LogState::writeDroppedCounts(bool all)
{
    const qint64 now = clock.isValid() ? clock.elapsed() : 0;
    const bool prune = sites.size() > kKeptLines;
    if (!all && now < nextBurstEnd && !(prune && keepsEndedBursts))
        return;
    nextBurstEnd = std::numeric_limits<qint64>::max();
    keepsEndedBursts = false;
    for (auto it = sites.begin(); it != sites.end();) {
        Site& site = it.value();
        const bool ended = now - site.burstStart >= kBurstMs;
        const bool over = all || ended;
        if (over && site.dropped > 0) {
            writeEntry(LogLevel::Warning, site.source, site.line,
                       QStringLiteral("%1 weitere gleiche Zeilen nicht geschrieben").arg(site.dropped));
            site.dropped = 0;
        }
        if (prune && over) {
            it = sites.erase(it);
            continue;
        }
        if (ended)
            keepsEndedBursts = true;
        else
            nextBurstEnd = qMin(nextBurstEnd, site.burstStart + kBurstMs);
        ++it;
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

namespace {

// The checkout this file was built from, with a trailing slash; empty when
// its path does not end as expected (then paths are searched as a whole).
QString sourceRoot()
{
    static const QString root = [] {
        const QString self = QString::fromUtf8(__FILE__).replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QLatin1String below("platform/base/log/vnlog.cpp");
        return self.endsWith(below) ? self.chopped(below.size()) : QString();
    }();
    return root;
}

} // namespace

QString Log::shortSource(const char* source)
{
    QString path = QString::fromUtf8(source ? source : "").replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only the part below the checkout counts: the folders above it may
    // have any name, "src" among them.
    const QString root = sourceRoot();
    if (!root.isEmpty() && path.startsWith(root))
        path.remove(0, root.size());
    const QLatin1String tops[] = {QLatin1String("src/"), QLatin1String("platform/"), QLatin1String("tests/")};
    for (const QLatin1String top : tops) {
        if (path.startsWith(top))
            return path.mid(top.size());
    }
    for (const QLatin1String top : tops) {
        const int at = path.lastIndexOf(QLatin1Char('/') + top);
        if (at >= 0)
            return path.mid(at + 1 + top.size());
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
        s.nextBurstEnd = qMin(s.nextBurstEnd, now + kBurstMs);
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

void Log::forgetRepeats()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    s.writeDroppedCounts(true);
    s.sites.clear();
    s.nextBurstEnd = std::numeric_limits<qint64>::max();
    s.keepsEndedBursts = false;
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

QString Log::takeUnusableReason()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    if (s.unusableTold || s.unusableReason.isEmpty())
        return QString();
    s.unusableTold = true;
    return s.unusableReason;
}

int Log::count(LogLevel level)
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    return s.levelCounts[static_cast<int>(level)];
}

void Log::resetCounts()
{
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    std::fill(std::begin(s.levelCounts), std::end(s.levelCounts), 0);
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
    const QString text = format ? QString::vasprintf(format, args) : QString();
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

bool vn_openLogFile(const QString& path, bool)
{
    KvoPlatformApi::LogState& s = KvoPlatformApi::state();
    QMutexLocker lock(&s.mutex);
    s.extraFile.close();
    s.extraFile.setFileName(path);
    const int fd = KvoPlatformApi::UserFile::openForAppend(path);
    return fd >= 0
           && s.extraFile.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
                               QFileDevice::AutoCloseHandle);
}

void vn_deleteLogFile()
{
    KvoPlatformApi::LogState& s = KvoPlatformApi::state();
    QMutexLocker lock(&s.mutex);
    s.extraFile.close();
}

bool vn_isLogFile()
{
    KvoPlatformApi::LogState& s = KvoPlatformApi::state();
    QMutexLocker lock(&s.mutex);
    return s.extraFile.isOpen();
}

void vn_logSetKontext(const QString& context, const QString&, const QString&)
{
    KvoPlatformApi::LogState& s = KvoPlatformApi::state();
    QMutexLocker lock(&s.mutex);
    s.context = context;
}

void vn_logSection(const QString& title, const QString& text)
{
    vn_logInfo(QStringLiteral("=== %1 ===").arg(title));
    for (const QString& line : text.split(QLatin1Char('\n')))
        vn_logInfo(line);
}

QString vn_getLastLogTime()
{
    KvoPlatformApi::LogState& s = KvoPlatformApi::state();
    QMutexLocker lock(&s.mutex);
    return s.lastTime;
}

bool vn_isAnyError()
{
    using KvoPlatformApi::Log;
    using KvoPlatformApi::LogLevel;
    return Log::count(LogLevel::Error) + Log::count(LogLevel::Fatal) > 0;
}
