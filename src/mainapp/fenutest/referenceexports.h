#pragma once

class vnFhoMainWindow;

// The developer menu's references of the open case (its file: the window's
// getFName(0)) and the compare with them:
//   help search   <generation folder>/<case file name>_searchRef.testref,
//                 one HelpSearchBlock per test word, each followed by a
//                 line feed, UTF-8 (what "HelpSearchIndexTest" reads)
//   calculation   by the first active mode: 0x200 KontTest, 8 GefTest,
//                 0x4000 GehaltTest, 0x10037 the income-tax computation's
//                 DOM tree (Referenz/<case file name>.compact.xml and
//                 .detail.xml); the compare of the determination return is
//                 CalcCompareGef's, so there nothing is compared
// A case without a file name is an error box and nothing more. A reference
// that cannot be written is an error box with the reason (each file is whole
// or as it was); a compare without a readable reference says "Referenz
// fehlt", never that the data differ.
class ReferenceExports
{
public:
    explicit ReferenceExports(vnFhoMainWindow& window) : m_window(window) {}

    void exportSearchResult();
    void exportCalculation();
    void compareCalculation();

private:
    bool caseHasFileName();

    vnFhoMainWindow& m_window;
};
