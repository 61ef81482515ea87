#include "base/log/vnlog.h"

#include "base/dirs/directories.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <cstdarg>

namespace KvoPlatformApi {

namespace {

struct LogState
{
    QMutex mutex;
    QString path;
    QFile file;
    QList<LogCapture*> captures;
};

LogState& state()
{
    static LogState s;
    return s;
}

// Opens (or re-opens after a change of path) the log file in append mode.
bool ensureOpen(LogState& s)
{
    if (s.path.isEmpty())
        s.path = Directories::logFile();
    if (s.file.isOpen() && s.file.fileName() == s.path)
        return true;
    s.file.close();
    s.file.setFileName(s.path);
    return s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

} // namespace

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
    QString body = text;
    body.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QString entry = QStringLiteral("%1 %2 %3:%4 %5")
                              .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                   levelName(level), shortSource(source), QString::number(line), body);
    LogState& s = state();
    QMutexLocker lock(&s.mutex);
    for (LogCapture* capture : qAsConst(s.captures))
        capture->m_lines.append(entry);
    if (ensureOpen(s)) {
        s.file.write(entry.toUtf8());
        s.file.write("\n");
        s.file.flush();
    }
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
