#pragma once

#include <QString>
#include <QStringList>

namespace KVO {
class HelpIndex;
}

// The help search's result of one test word as a block of the help-search
// reference (the regression run's "HelpSearchIndexTest" compares the blocks
// with those of a reference file; the reference export writes them):
//   Searchword::<word>
//   Hits::<number of hits>
//   Hit <n>::<title> (<ranking>) [HITEND]      the first five hits
//   [EXTRA]
//   \tDBINDEXCOUNT::0                          only in the income-tax modes
//   \tXMLINDEXCOUNT::0
//   \tDATACOUNT::0
//   \tHELPINDEXCOUNT::<hits>
//   \tQUERY::<the word as the help search reads it>
//   [EXTRAEND]
//   [SEARCHWORDEND]                            no line feed after it
// The program searches its help pages only: the keyword, form and value
// counts are 0.
class HelpSearchBlock
{
public:
    static const QLatin1String end;  // "[SEARCHWORDEND]"

    // The test words (resources/help/tech/testsuchwoerter.txt), in order.
    static QStringList testSearchWords();
    static QString build(const KVO::HelpIndex& index, const QString& word, bool incomeTaxModes);
};
