#pragma once

#include "core/case/projektindex.h"
#include "core/data/datentyp.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Steuer;

// The undo history of one case slot (GetUndoRedo): every user step that
// changed values (a form's store, a takeover that wrote several forms) is one
// step, kept by each form it wrote and undone and redone as a whole from any
// of them. Kept for the session only; it belongs to the case it was recorded
// on, so a load, a new case or a close in the slot starts it empty. A change
// of the case the history does not know (one that cannot be undone, such as
// a child removed) ends every redo: done again over it, a step would bring
// back what that change took away.
class ProjektIndexUndoRedo
{
public:
    struct Change
    {
        QString path;  // the value's full data path
        DatenTyp before;
        DatenTyp after;
    };

    // What a step changed besides values (a takeover's use of bookings):
    // puts it back (undo) or does it again, for the values put back or done
    // again now (`applied`, their paths: one changed since stays, and so
    // does what belongs to it); true when it changed anything.
    using Alongside = std::function<bool(Steuer* steuer, bool undo, const QSet<QString>& applied)>;

    // Values of a step that go together (the fields a booking moved
    // between): put back or done again all or none; when one of them changed
    // since, all stay and `why` says so.
    struct Together
    {
        QStringList paths;
        QString why;
    };

    explicit ProjektIndexUndoRedo(ProjektIndex slot) : m_slot(slot) {}

    // The option "Private"/"enableIndoRedo" is on and the slot holds a case.
    bool isUndoRedoPossible() const;

    // One step changed these values of the forms (their dialog paths); a
    // step without a change is not kept. A new step ends the redo of each
    // of its forms. `before` is the case's change stamp before the step
    // wrote (DatenBase::changeStamp): another than after the last step
    // means a change the history does not know came between (0: unknown).
    // What the same turn of the event loop changes besides (the protocol's
    // line, the computation) belongs to the step.
    void record(const QString& form, const QList<Change>& changes, quint64 before = 0);
    void record(const QMap<QString, QList<Change>>& changesByForm, quint64 before, const Alongside& alongside = {},
                const QList<Together>& together = {});
    bool canUndo(const QString& form) const;
    bool canRedo(const QString& form) const;
    // A form of the case's latest step to undo (redo: the step undone
    // last), whichever forms it wrote; empty when there is none.
    QString latestForm(bool redo) const;
    // Puts the values of the form's last step back (redo: its values again),
    // in every form of the step, with what changed alongside them, marks the case changed and brings it up to
    // date. A value that changed since the step is left as it is (logged),
    // and so are those that go together with it (`kept` gets their why).
    // False when nothing was put back (done again) or undo is off.
    bool undo(const QString& form, QStringList* kept = nullptr);
    bool redo(const QString& form, QStringList* kept = nullptr);
    void clear();

    // Told after every change of any slot's history.
    static void setChangeListener(const std::function<void()>& listener);

private:
    struct Step
    {
        QStringList forms;  // upper-case dialog paths
        QList<Change> changes;
        Alongside alongside;
        QList<Together> together;
        quint64 serial = 0;  // the order steps were recorded or applied in
    };
    using StepPtr = std::shared_ptr<Step>;
    struct Steps
    {
        QList<StepPtr> undo;
        QList<StepPtr> redo;
    };
    // The steps of the form, for the case now in the slot.
    const Steps* steps(const QString& form) const;
    // The steps for the case now in the slot (emptied for another case);
    // null without a case.
    QMap<QString, Steps>* currentSteps();
    bool apply(const QString& form, bool undo, QStringList* kept);
    // The case is still as the last step recorded, undone or redone left
    // it, so its redo may be done again.
    bool redoHolds() const;
    // Before a step is recorded, undone or redone: a change in between the
    // history does not know (the case's stamp was `before`) ends every redo.
    void endRedoAfterUnknownChange(quint64 before);
    // After a step: the case as the step leaves it is known once the turn
    // of the event loop that made the step is over.
    void settleLater();
    void settle();

    ProjektIndex m_slot;
    quint64 m_case = 0;  // DatenBase::treeId of the case the steps are of
    quint64 m_serial = 0;
    quint64 m_known = 0;  // the case's change stamp after the last step recorded, undone or redone
    bool m_settling = false;  // a step was made in this turn of the event loop
    QMap<QString, Steps> m_steps;  // by upper-case dialog path
};

// The undo history of the slot, made on first use; null for an invalid slot.
ProjektIndexUndoRedo* GetUndoRedo(ProjektIndex slot);
// Drops the histories of every slot (at the end of the program).
void DeleteUndoRedo();
