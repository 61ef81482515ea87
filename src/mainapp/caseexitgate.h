#pragma once

#include "kvoservices/message/messagetext.h"

class Steuer;
class vnFhoMainWindow;

// What the gate answered: the command may go on unless the answer is
// Cancelled or SaveFailed.
enum class EnteredDataAnswer { NothingToSave, Saved, SaveFailed, NotSaved, Cancelled };

// The one gate before the open case is ended or replaced: every command the
// command catalogue marks "endscase" or "discardscase" (close, new, open,
// reload, sample case, mode switch, quit ...) reaches the case only after
// pass() let it. In order:
//   0. while a work runs (WorkInProgress), the command is refused with its
//      line;
//   1. the open forms keep what the user entered (zWinDialog::
//      keepEntriesForLeaving): an entry that fails its check stops the way
//      at its field unless the user gives it up;
//   2. while the case has unsaved changes, the save question (SaveQuestion),
//      or for a command that discards by its name a confirmation;
//      Speichern saves as saveAfterSaveQuestion does.
// A further check before leaving the case belongs here, so that every
// command asks it. The changed mark stays for the caller; a change given up
// ("Nicht speichern", "Verwerfen") is not asked about again as long as the
// case stays as it was, so that a command may pass the gate on more than
// one of its ways.
class CaseExitGate
{
public:
    enum class Kind { AskToSave, ConfirmDiscard };

    explicit CaseExitGate(vnFhoMainWindow& window) : m_window(window) {}

    // lead: a sentence before the save question that says why the case is left.
    EnteredDataAnswer pass(Kind kind = Kind::AskToSave,
                           const KvoServices::MessageText& lead = KvoServices::MessageText()) const;
    // pass() let the command go on.
    static bool opens(EnteredDataAnswer answer)
    {
        return answer != EnteredDataAnswer::Cancelled && answer != EnteredDataAnswer::SaveFailed;
    }

private:
    bool confirmDiscard() const;
    static bool givenUp(const Steuer& steuer);
    static void noteGivenUp(const Steuer& steuer);

    vnFhoMainWindow& m_window;
};
