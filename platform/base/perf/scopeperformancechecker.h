#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace KvoPlatformApi {

// Measures a scope: each snapshot records the time since the previous one;
// on destruction the label, the snapshots and the total are written as one
// log line ("perf <label> [type <n>]: <snapshot> <ms> ms; ... total <ms> ms").
// When the target file is not the program log, the line is appended there too.
class ScopePerformanceChecker
{
public:
    ScopePerformanceChecker(const QString& label, int checkType, const QString& logFile);
    ~ScopePerformanceChecker();
    ScopePerformanceChecker(const ScopePerformanceChecker&) = delete;
    ScopePerformanceChecker& operator=(const ScopePerformanceChecker&) = delete;

    void snapshot(const QString& label);
    QStringList snapshots() const { return m_snapshots; }
    QString summary() const;

private:
    QString m_label;
    int m_checkType;
    QString m_logFile;
    QElapsedTimer m_total;
    QElapsedTimer m_sinceLast;
    QStringList m_snapshots;
};

} // namespace KvoPlatformApi
