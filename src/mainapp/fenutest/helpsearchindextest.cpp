/*
 * Searches a newly built help index for each test word and compares the resulting blocks with a
 * reference text, writing differences to the log. run builds all blocks first, then reads the
 * reference and passes both to compare. compare cuts one block off the reference for each test
 * block, and compareBlock takes lines off the front of both in step. Differences are warnings and
 * leave run's result true; it is false only when there is nothing to compare.
 */
#include "mainapp/fenutest/helpsearchindextest.h"

#include "mainapp/fenutest/helpsearchblock.h"

#include "base/dirs/devdirectories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/project/project.h"
#include "gui/help/helpindex.h"
#include "gui/help/helppages.h"

#include <QDir>
#include <QFileInfo>

namespace {

const qint64 kMaxReferenceBytes = 16 * 1024 * 1024;
// Has to fit the number of hit lines HelpSearchBlock::build writes. A greater number would run on
// into the "[EXTRA]" lines and compare those as hits.
const int comparedHits = 5;
const unsigned long incomeTaxModes = 0x10035;
const QLatin1String extraMarker("[EXTRA]");

// The text up to and with the first line feed, taken off the block, its
// white space simplified.
QString takeLine(QString* block)
{
    // Without a line feed the rest of the block is the line, and an empty block gives an empty
    // line.
    const int lineFeed = block->indexOf(QLatin1Char('\n'));
    const QString line = lineFeed < 0 ? *block : block->left(lineFeed + 1);
    block->remove(0, line.size());
    return line.simplified();
}

// Whether the pair is equal; logs it.
bool sameLine(QString* test, QString* reference)
{
    // Both lines are taken off even when they differ, so the two blocks stay at the same line for
    // the next call.
    const QString testLine = takeLine(test);
    const QString referenceLine = takeLine(reference);
    vn_logInfo(QStringLiteral("%1 == %2").arg(testLine, referenceLine));
    return testLine == referenceLine;
}

// The text between the first and the second "[EXTRA]" (or the end),
// without the end markers.
QString extraOf(const QString& block)
{
    const int start = block.indexOf(extraMarker);
    if (start < 0)
        return QString();
    const int from = start + extraMarker.size();
    // The closing bracket in the marker keeps "[EXTRAEND]" from matching, so that line stays part
    // of the extra text.
    const int next = block.indexOf(extraMarker, from);
    QString extra = next < 0 ? block.mid(from) : block.mid(from, next - from);
    return extra.remove(HelpSearchBlock::end);
}

void compareBlock(QString test, QString reference)
{
    if (!sameLine(&test, &reference)) {
        vn_logWarning(QStringLiteral("Suchwort stimmt nicht mit dem Suchwort im Referenzdokument überein!"));
    } else {
        // Read ahead without taking it off, because sameLine removes the line and the number in it
        // is needed afterwards.
        const QString hitLine = test.left(test.indexOf(QLatin1Char('\n')) + 1).simplified();
        if (!sameLine(&test, &reference)) {
            vn_logWarning(QStringLiteral("Trefferanzahl hat sich geändert.\nGgfs. muss die Referenzdatei erneuert werden."));
        } else {
            // "Hits::7" gives 7, cut to 5 compared lines; "Hits::2" gives 2. The reference has the
            // same count here, since the lines were equal.
            const int hits = qMin(hitLine.section(QStringLiteral("::"), 1).toInt(), comparedHits);
            for (int i = 0; i < hits; ++i) {
                if (!sameLine(&test, &reference))
                    vn_logWarning(QStringLiteral("Suchergebnis(-reihenfolge) hat sich geändert!"));
            }
        }
    }
    // Reached after a mismatch as well, so the extras are logged for each word. The one arg call
    // with three texts fills the places in a single pass; a "%1" inside an extra is not replaced.
    vn_logInfo(QStringLiteral("\n[EXTRA SRC=TEST]\n%1\n[EXTRA SRC=REF]\n%2\n%3")
                   .arg(extraOf(test), extraOf(reference), HelpSearchBlock::end));
}

} // namespace

HelpSearchIndexTest::HelpSearchIndexTest(const QString& subMode, const QString& caseFile)
    : m_subMode(subMode), m_caseFile(caseFile)
{
}

QString HelpSearchIndexTest::referencePath(const QString& caseFile)
{
    const QFileInfo file(caseFile);
    // The export writes to this same path. For a case "D:/f/a.x" and a subfolder "G" it is
    // "D:/f/G/a.x_searchRef.testref".
    return QDir(file.path()).filePath(KVO_DevDirectories::getTestGenerationSubDir() + QLatin1Char('/')
                                      + file.fileName() + QStringLiteral("_searchRef.testref"));
}

bool HelpSearchIndexTest::run()
{
    vn_logInfo(m_subMode);
    if (m_caseFile.isEmpty()) {
        vn_logFatalError(QStringLiteral("Es wurde kein Fall geladen!"));
        return false;
    }
    // A fresh index of the pages, not the one the program searches in.
    const KVO::HelpIndex index(KVO::HelpPages::instance());
    vn_logInfo(QStringLiteral("Test-Index über %1 Hilfeseiten erstellt").arg(index.pageCount()));
    // Decides whether the blocks carry the DBINDEXCOUNT line, as it does in the export.
    const bool incomeTax = KVO::Project::isModiActive(incomeTaxModes);
    QStringList blocks;
    for (const QString& word : HelpSearchBlock::testSearchWords())
        blocks.append(HelpSearchBlock::build(index, word, incomeTax));

    const QString path = referencePath(m_caseFile);
    const KvoPlatformApi::UserFile::Content content = KvoPlatformApi::UserFile::readChosen(path, kMaxReferenceBytes);
    if (content.state != KvoPlatformApi::UserFile::State::Regular) {
        vn_logFatalError(QStringLiteral("%1\n=>%2")
                             .arg(QStringLiteral("Referenzdatei konnte nicht geöffnet werden!"), QDir::toNativeSeparators(path)));
        return false;
    }
    if (content.bytes.isEmpty()) {
        vn_logFatalError(QStringLiteral("Referenzdatei ist leer!"));
        return false;
    }
    compare(blocks, QString::fromUtf8(content.bytes));
    return true;
}

void HelpSearchIndexTest::compare(const QStringList& testBlocks, QString reference)
{
    for (const QString& test : testBlocks) {
        const int marker = reference.indexOf(HelpSearchBlock::end);
        // The 1 covers the line feed the export puts after each block. Without it the next block
        // would start with an empty line and its word would not match. Without a marker the whole
        // rest is the block.
        const int length = marker < 0 ? reference.size() : marker + HelpSearchBlock::end.size() + 1;
        const QString referenceBlock = reference.left(length);
        reference.remove(0, length);
        // Blocks are paired by position, not by word, so a word inserted in the list shifts all
        // pairs after it. Once the reference is used up, the test block meets an empty one and the
        // word warning appears.
        compareBlock(test, referenceBlock);
    }
}
