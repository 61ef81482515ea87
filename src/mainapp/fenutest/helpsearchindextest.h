#pragma once

#include <QString>
#include <QStringList>

// The "HelpSearchIndexTest" family of the regression run: a fresh index of
// the program's help pages, the block of each test word (HelpSearchBlock)
// compared with the case's reference "<generation folder>/<case file
// name>_searchRef.testref" (UTF-8, as the reference export writes it).
// Words, hit counts and the first hits that differ are warnings; the count
// and query lines are only logged. The case is not changed.
class HelpSearchIndexTest
{
public:
    HelpSearchIndexTest(const QString& subMode, const QString& caseFile);
    // False after a fatal line (no case, no or an empty reference): the run
    // ends.
    bool run();

    static QString referencePath(const QString& caseFile);
    // Compares the blocks with those cut from the reference, one per test
    // block, in order.
    static void compare(const QStringList& testBlocks, QString reference);

private:
    QString m_subMode;
    QString m_caseFile;
};
