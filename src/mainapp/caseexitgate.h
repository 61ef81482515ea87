#pragma once

#include "gui/mainwindow/casepassage.h"
#include "kvoservices/message/messagetext.h"

class vnFhoMainWindow;

// The one gate before the open case is ended or replaced, and the only
// source of the CasePassage that every function ending or replacing the case
// takes (the window's passCaseGate; the close of the window and the end of
// the session pass it too). In order:
//   0. while a work runs (WorkInProgress), the command is refused with its
//      line;
//   1. the open forms keep what the user entered (zWinDialog::
//      keepEntriesForLeaving): an entry that fails its check stops the way
//      at its field unless the user gives it up;
//   2. while the case has unsaved changes, the save question (SaveQuestion),
//      or for a command that discards by its name a confirmation;
//      Speichern saves as saveAfterSaveQuestion does.
// A further check before leaving the case belongs here, so that every
// command asks it. The changed mark stays for the caller. The answer lives
// in the passage alone: a command that goes on by more than one way hands
// its passage on, and the next command asks again.
class CaseExitGate : public CaseGate
{
public:
    enum class Kind { AskToSave, ConfirmDiscard };

    explicit CaseExitGate(vnFhoMainWindow& window) : m_window(window) {}

    // lead: a sentence before the save question that says why the case is left.
    std::optional<CasePassage> pass(Kind kind = Kind::AskToSave,
                                    const KvoServices::MessageText& lead = KvoServices::MessageText());
    // The last pass() gave no passage because "Speichern" failed.
    bool saveFailed() const { return m_saveFailed; }

private:
    bool confirmDiscard() const;

    vnFhoMainWindow& m_window;
    bool m_saveFailed = false;
};

// The passage of the command in progress. A command that goes on by more
// than one of its ways holds its passage while they run (Hold), and a
// command that posts the one command finishing it hands the passage to that
// command (handTo): the user is asked once for the command and never for
// the next one.
class HeldPassage
{
public:
    class [[nodiscard]] Hold
    {
    public:
        Hold(HeldPassage& owner, std::optional<CasePassage> passage);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        HeldPassage& m_owner;
        std::optional<CasePassage> m_previous;
    };

    const std::optional<CasePassage>& held() const { return m_held; }
    // The command id posted next gets the passage when it runs; whatever
    // command runs first takes it or lets it go (takeFor).
    void handTo(unsigned commandId, const CasePassage& passage);
    std::optional<CasePassage> takeFor(unsigned commandId);

private:
    std::optional<CasePassage> m_held;
    std::optional<CasePassage> m_handed;
    unsigned m_handedTo = 0;
};
