#include "core/case/casefileleftovers.h"

#include "base/files/wholefilewriter.h"
#include "base/log/vnlog.h"
#include "base/files/localprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <climits>


namespace {

// This process runs no save while it looks for leftovers.
bool processIsGone(qint64 pid)
{
    return pid == QCoreApplication::applicationPid() || !vn_isProcessRunning(pid);
}

// "<case name>.tmp-", the name shortened so that the longest temporary name
// (".tmp-", a process id of up to 7 digits, "-", 8, "-", 6 and "-journal")
// stays within the medium's longest name.
QString tempPrefix(const QString& caseFileName)
{
    constexpr int kLongestSuffix = 5 + 7 + 1 + 8 + 1 + 6 + 8;
    return KvoPlatformApi::shortenedToFit(caseFileName, NAME_MAX - kLongestSuffix) + QStringLiteral(".tmp-");
}

} // namespace

namespace CaseFileLeftovers {

QString tempFileTemplate(const QString& casePath)
{
    const QFileInfo caseFile(casePath);
    return QStringLiteral("%1/%2%3-%4-XXXXXX")
        .arg(caseFile.absolutePath(), tempPrefix(caseFile.fileName()),
             QString::number(QCoreApplication::applicationPid()), vn_computerId());
}

int removeStale(const QString& casePath)
{
    const QFileInfo caseFile(casePath);
    const QDir folder = caseFile.absoluteDir();
    const QString prefix = tempPrefix(caseFile.fileName());
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(prefix) + QStringLiteral("(\\d+)-([0-9a-f]{8})-[A-Za-z0-9]{6}(-journal|-wal|-shm)?")));
    int removed = 0;
    // No name filter: a case name may hold wildcard characters.
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!name.startsWith(prefix))
            continue;
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch() || match.captured(2) != vn_computerId() || !processIsGone(match.captured(1).toLongLong()))
            continue;
        if (QFile::remove(folder.filePath(name)))
            ++removed;
    }
    if (removed > 0)
        vn_logInfo(QStringLiteral("%1 verwaiste temporäre Dateien neben %2 entfernt").arg(removed).arg(casePath));
    return removed;
}

} // namespace CaseFileLeftovers
