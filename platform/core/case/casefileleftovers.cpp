#include "core/case/casefileleftovers.h"

#include "base/files/leftovers.h"
#include "base/files/wholefilewriter.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <climits>


namespace {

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
    return QStringLiteral("%1/%2%3XXXXXX")
        .arg(caseFile.absolutePath(), tempPrefix(caseFile.fileName()), KvoPlatformApi::Leftovers::markOfThisProcess());
}

int removeStale(const QString& casePath)
{
    const QFileInfo caseFile(casePath);
    return KvoPlatformApi::Leftovers::remove(caseFile.absolutePath(),
                                             QRegularExpression::escape(tempPrefix(caseFile.fileName())));
}

} // namespace CaseFileLeftovers
