#include "mainapp/caseexitgate.h"

#include "mainapp/fenu.h"
#include "mainapp/fenucaption.h"
#include "mainapp/fenuiosave.h"
#include "mainapp/savequestion.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "gui/application/workinprogress.h"
#include "gui/dialogs/verwaltung.h"
#include "kvoservices/message/message.h"
#include "widgets/dialog/dialogbutton.h"

namespace {

// The case whose changes the user gave up last, as it stood then.
struct GivenUp
{
    quint64 tree = 0;
    quint64 stamp = 0;
};
GivenUp lastGivenUp;

} // namespace

EnteredDataAnswer CaseExitGate::pass(Kind kind, const KvoServices::MessageText& lead) const
{
    // Nothing is asked that a running work would refuse afterwards.
    if (WorkInProgress::refused())
        return EnteredDataAnswer::Cancelled;
    if (!GetFensterStack(1)->keepEntriesForLeaving())
        return EnteredDataAnswer::Cancelled;
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer || steuer->SichernNoetig() == 0)
        return EnteredDataAnswer::NothingToSave;
    if (givenUp(*steuer))
        return EnteredDataAnswer::NotSaved;
    if (kind == Kind::ConfirmDiscard) {
        if (!confirmDiscard())
            return EnteredDataAnswer::Cancelled;
        noteGivenUp(*steuer);
        return EnteredDataAnswer::NotSaved;
    }
    switch (SaveQuestion(m_window).ask(lead)) {
    case SaveQuestion::Cancel: return EnteredDataAnswer::Cancelled;
    case SaveQuestion::DontSave: noteGivenUp(*steuer); return EnteredDataAnswer::NotSaved;
    case SaveQuestion::Save: break;
    }
    return saveAfterSaveQuestion(m_window) ? EnteredDataAnswer::Saved : EnteredDataAnswer::SaveFailed;
}

bool CaseExitGate::confirmDiscard() const
{
    using KVO::DialogButton;
    const KvoServices::MessageText text
        = KvoServices::MessageText(QStringLiteral("Die Änderungen an „%1“ sind noch nicht gespeichert. Möchten Sie sie "
                                                  "verwerfen und neu beginnen?"))
              .arg(MainCaption(m_window).caseName());
    return KvoServices::Message::askLabelled(
               &m_window, KvoServices::MessageIcon::Warning, QStringLiteral("Daten verwerfen"), text,
               {{DialogButton::Discard, QStringLiteral("Verwerfen")},
                {DialogButton::Cancel, DialogButton::label(DialogButton::Cancel)}},
               DialogButton::Cancel, DialogButton::Cancel)
           == DialogButton::Discard;
}

bool CaseExitGate::givenUp(const Steuer& steuer)
{
    return lastGivenUp.tree == steuer.treeId() && lastGivenUp.stamp == steuer.changeStamp();
}

void CaseExitGate::noteGivenUp(const Steuer& steuer)
{
    lastGivenUp = {steuer.treeId(), steuer.changeStamp()};
}
