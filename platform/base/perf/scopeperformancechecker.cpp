#include "base/perf/scopeperformancechecker.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"

#include <QFile>

namespace KvoPlatformApi {

ScopePerformanceChecker::ScopePerformanceChecker(const QString& label, int checkType, const QString& logFile)
    : m_label(label), m_checkType(checkType), m_logFile(logFile)
{
    m_total.start();
    m_sinceLast.start();
}

ScopePerformanceChecker::~ScopePerformanceChecker()
{
    const QString line = summary();
    Log::write(LogLevel::Info, __FILE__, __LINE__, line);
    if (!m_logFile.isEmpty() && m_logFile != Log::file()) {
        const int fd = UserFile::openForAppend(m_logFile);
        QFile out;
        if (fd >= 0 && out.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle))
            out.write(line.toUtf8() + '\n');
    }
}

void ScopePerformanceChecker::snapshot(const QString& label)
{
    m_snapshots.append(QStringLiteral("%1 %2 ms").arg(label).arg(m_sinceLast.restart()));
}

QString ScopePerformanceChecker::summary() const
{
    QStringList parts = m_snapshots;
    parts.append(QStringLiteral("total %1 ms").arg(m_total.elapsed()));
    return QStringLiteral("perf %1 [type %2]: %3").arg(m_label).arg(m_checkType).arg(parts.join(QStringLiteral("; ")));
}

} // namespace KvoPlatformApi
