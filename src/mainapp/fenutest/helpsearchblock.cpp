/*
 * Turns the hits of one word in a help index into a text block, and reads the list of words from a
 * resource. The same build serves the export and the compare, so a change to its lines makes
 * existing reference files differ.
 */
#include "mainapp/fenutest/helpsearchblock.h"

#include "gui/help/helpindex.h"

#include <QFile>

const QLatin1String HelpSearchBlock::end("[SEARCHWORDEND]");

namespace {

const int shownHits = 5;

} // namespace

QStringList HelpSearchBlock::testSearchWords()
{
    QFile file(QStringLiteral(":/help/tech/testsuchwoerter.txt"));
    // Without the resource the list is empty, and callers then build no blocks.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            words.append(line.trimmed());
    }
    return words;
}

QString HelpSearchBlock::build(const KVO::HelpIndex& index, const QString& word, bool incomeTaxModes)
{
    const QVector<KVO::HelpIndex::Hit> hits = index.search(word);
    QString block = QStringLiteral("Searchword::%1\nHits::%2\n").arg(word).arg(hits.size());
    // Only the hit lines are capped: seven hits give "Hits::7", five hit lines and
    // "HELPINDEXCOUNT::7".
    for (int i = 0; i < hits.size() && i < shownHits; ++i)
        block += QStringLiteral("Hit %1::%2 (%3) [HITEND]\n").arg(i + 1).arg(hits.at(i).title).arg(hits.at(i).score);
    block += QStringLiteral("[EXTRA]\n");
    if (incomeTaxModes)
        block += QStringLiteral("\tDBINDEXCOUNT::0\n");
    block += QStringLiteral("\tXMLINDEXCOUNT::0\n\tDATACOUNT::0\n\tHELPINDEXCOUNT::%1\n").arg(hits.size());
    block += QStringLiteral("\tQUERY::%1\n").arg(KVO::HelpIndex::words(word).join(QLatin1Char(' ')));
    return block + QStringLiteral("[EXTRAEND]\n") + end;
}
