#include "mainapp/caseexitgate.h"

#include "mainapp/fenu.h"
#include "mainapp/fenucaption.h"
#include "mainapp/fenuiosave.h"
#include "mainapp/savequestion.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/options/privateoptions.h"
#include "gui/application/workinprogress.h"
#include "gui/dialogs/verwaltung.h"
#include "kvoservices/message/message.h"
#include "widgets/dialog/dialogbutton.h"

std::optional<CasePassage> CaseExitGate::pass(Kind kind, const KvoServices::MessageText& lead)
{
    using Answer = CasePassage::Answer;
    m_saveFailed = false;
    // Nothing is asked that a running work would refuse afterwards.
    if (WorkInProgress::refused())
        return std::nullopt;
    // Before the first case nothing of a case can be lost.
    if (noCaseYet())
        return passage(Answer::NothingToSave);
    if (!GetFensterStack(1)->keepEntriesForLeaving())
        return std::nullopt;
    const Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer || steuer->SichernNoetig() == 0)
        return passage(Answer::NothingToSave);
    if (kind == Kind::ConfirmDiscard) {
        if (!confirmDiscard())
            return std::nullopt;
        return passage(Answer::NotSaved);
    }
    switch (SaveQuestion(m_window).ask(lead)) {
    case SaveQuestion::Cancel: return std::nullopt;
    case SaveQuestion::DontSave: return passage(Answer::NotSaved);
    case SaveQuestion::Save: break;
    }
    if (saveAfterSaveQuestion(m_window))
        return passage(Answer::Saved);
    m_saveFailed = true;
    return std::nullopt;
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

HeldPassage::Hold::Hold(HeldPassage& owner, std::optional<CasePassage> passage)
    : m_owner(owner), m_previous(owner.m_held)
{
    if (passage)
        m_owner.m_held = passage;
}

HeldPassage::Hold::~Hold()
{
    m_owner.m_held = m_previous;
}

void HeldPassage::handTo(unsigned commandId, const CasePassage& passage)
{
    m_handed = passage;
    m_handedTo = commandId;
}

std::optional<CasePassage> HeldPassage::takeFor(unsigned commandId)
{
    std::optional<CasePassage> taken;
    if (m_handedTo == commandId)
        taken = m_handed;
    m_handed.reset();
    m_handedTo = 0;
    return taken;
}
