#include "devtest/plausitest.h"

#include "base/dirs/devdirectories.h"
#include "core/case/projektindex.h"
#include "devtest/comparetestbase.h"
#include "plausi/vnplausicollector.h"

#include <QDir>
#include <QFileInfo>

bool PlausiTest::compareDOMTree(const QString& caseFile, int mask, bool details, bool createRefIfMissing)
{
    QStringList lines;
    const QString separator = QStringLiteral(" | ");
    for (const vnPlausiInfo& entry : vnPlausiCollector(ProjektIndex::activeIndex()).collect(mask)) {
        QString line = QStringList{entry.klass, QString::number(entry.owner), entry.dlgPath, entry.dbPath, entry.text}
                           .join(separator);
        if (details && !entry.details.isEmpty())
            line += separator + entry.details;
        lines.append(line.simplified());
    }
    const QFileInfo info(caseFile);
    const QString name = QStringLiteral("%1.PlausiTest.%2.txt").arg(info.fileName()).arg(mask);
    const QDir folder = info.absoluteDir();
    return CompareTestBase::compareWithReference(
        folder.filePath(QStringLiteral("Referenz/") + name),
        folder.filePath(KVO_DevDirectories::getTestGenerationSubDir() + QLatin1Char('/') + name), lines,
        createRefIfMissing);
}
