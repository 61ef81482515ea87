#pragma once

#include <QObject>

// The revision of the active case: the change stamp of its tree. Every change
// of the case moves it (a stored value, an import, a takeover, received
// receipts, undo and redo, a filing or notice recorded: each marks the case
// changed, DatenBase::SetSichernNoetig), and so does another case in the
// active slot or another slot made active.
//
// A view that shows figures of the case keeps the revision it was built at
// and builds anew when that is behind: when it is shown, and when moved()
// tells it (once per turn of the event loop however many changes came).
class CaseRevision : public QObject
{
    Q_OBJECT

public:
    // The one notifier, on the application's thread.
    static CaseRevision& notifier();
    // The active case's revision; 0 without a case.
    static quint64 current();
    // The case may have moved (any thread): moved() follows from the event
    // loop when the revision is another than at the last moved().
    static void announce();

signals:
    void moved();

private:
    CaseRevision() = default;
    void tell();
};

// The revision a view was built at.
class BuiltRevision
{
public:
    // The view shows the active case as it is now.
    void mark() { m_built = CaseRevision::current(); }
    // The view was never built or the case moved since.
    bool isBehind() const { return m_built == kNever || m_built != CaseRevision::current(); }

private:
    static constexpr quint64 kNever = ~quint64(0);
    quint64 m_built = kNever;
};
