#pragma once

#include "core/case/projektindex.h"
#include "core/case/projektindexundoredo.h"
#include "core/data/datentyp.h"

#include <QHash>
#include <QString>
#include <QStringList>

// A step of the user that writes values of the case through code that
// records no undo step of its own (an import of another program's file,
// received receipts): the values as they were are taken when it begins,
// and record() keeps what changed since as one step of the slot's undo
// history (ProjektIndexUndoRedo), kept by every form that edits one of the
// values, so that undo from any of them takes the whole step back.
class CaseValuesStep
{
public:
    // Every value of the case.
    explicit CaseValuesStep(ProjektIndex slot = ProjektIndex::activeIndex());
    // These values only (their full data paths): what else the step
    // changes stays when it is undone.
    CaseValuesStep(ProjektIndex slot, const QStringList& paths);

    // Keeps the step; false when it cannot be undone (undo is off, the case
    // is another, or no form edits a value it changed).
    bool record() const;

private:
    bool record(const QList<ProjektIndexUndoRedo::Change>& changes) const;

    ProjektIndex m_slot;
    quint64 m_case = 0;   // DatenBase::treeId
    quint64 m_stamp = 0;  // DatenBase::changeStamp before the step
    bool m_allValues = true;
    QHash<QString, DatenTyp> m_before;
};
