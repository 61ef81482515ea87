#pragma once

#include "core/data/datentyp.h"
#include "core/model/recordpool.h"

#include <QString>

#include <optional>
#include <vector>

class DatenBase;

// Fills a tree with the values of a case as a load reads them, row by row.
// A row's records are found from where its path parts from the previous
// row's, so rows in tree order cost a step each, not a walk from the root;
// names that repeat (every row's "bu1_Betrag") share the tree's one string
// (DatenBase::namePool) without being looked up again. Paths are
// checked as DatenBase::setValue checks them. Values added here do not mark
// the case as changed.
class DatenBaseBuilder
{
public:
    explicit DatenBaseBuilder(DatenBase* root) : m_root(root) {}

    // Stores the value at the path (relative to the root); false, and
    // nothing stored, for a malformed path.
    bool add(const QString& path, const DatenTyp& value);

private:
    // The record a step of the previous row's record path leads to, and the
    // end of that step's text in the path.
    struct Step
    {
        int end;
        DatenBase* record;
    };

    DatenBase* recordOf(const QString& path, int length);
    // The tree's string of the field named by the path from start on; null
    // for a malformed name.
    const QString* fieldKeyOf(const QString& path, int start);

    // A large load makes records by the hundred thousand: past this many
    // values their pages are written ahead. A small case's load, the most
    // common one, starts no thread and writes no page it does not use.
    static constexpr int kValuesBeforeWarming = 10000;
    int m_added = 0;
    std::optional<RecordPool::WarmAhead> m_warm;
    DatenBase* m_root;
    QString m_previousPath;
    int m_previousLength = 0;
    std::vector<Step> m_steps;
    // The name met last at each depth, most likely the next one's as well.
    std::vector<QString> m_lastNames;
    QString m_previousField;
    QString m_previousKey;
};
