#include "mainapp/savequestion.h"

#include "mainapp/fenu.h"
#include "mainapp/fenucaption.h"
#include "mainapp/fenuiosave.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "elster/history/prt.h"
#include "kvoservices/message/message.h"

SaveQuestion::Answer SaveQuestion::ask(const KvoServices::MessageText& lead) const
{
    using KVO::DialogButton;
    const int answer =
        vn_isSampleCase()
            ? KvoServices::Message::askLabelled(
                  &m_window, KvoServices::MessageIcon::Question, QStringLiteral("Änderungen speichern"), text(lead),
                  {{DialogButton::Save, QStringLiteral("Unter neuem Namen $TR(speichern) …")},
                   {DialogButton::Discard, DialogButton::label(DialogButton::Discard)},
                   {DialogButton::Cancel, DialogButton::label(DialogButton::Cancel)}},
                  DialogButton::Save, DialogButton::Cancel)
            : KvoServices::Message::saveQuestion(&m_window, QStringLiteral("Änderungen speichern"), text(lead),
                                                 DialogButton::Save);
    if (answer == KVO::DialogButton::Save)
        return Save;
    return answer == KVO::DialogButton::Discard ? DontSave : Cancel;
}

KvoServices::MessageText SaveQuestion::text(const KvoServices::MessageText& lead) const
{
    const KvoServices::MessageText question
        = KvoServices::MessageText(vn_isSampleCase()
                                       ? QStringLiteral("Möchten Sie die Änderungen an „%1“ unter einem neuen Namen "
                                                        "$TR(speichern)? Der Musterfall selbst bleibt, wie er ist.")
                                       : QStringLiteral("Möchten Sie die Änderungen an „%1“ $TR(speichern)?"))
              .arg(MainCaption(m_window).caseName());
    KvoServices::MessageText shown = lead.text().isEmpty() ? question : lead.followedBy(question);
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    const kvoAbgabeDaten filing = steuer ? steuer->Prt()->unsavedAbgabe() : kvoAbgabeDaten();
    if (filing.isFilled()) {
        const KvoServices::MessageText note
            = filing.getDescription().isEmpty()
                  ? KvoServices::MessageText(QStringLiteral("Seit dem letzten Speichern ist eine Abgabe vermerkt."))
                  : KvoServices::MessageText(QStringLiteral("Seit dem letzten Speichern ist eine Abgabe vermerkt: %1."))
                        .arg(filing.getDescription());
        shown = shown.followedBy(note.followedBy(
            QStringLiteral("Ohne Speichern geht dieser Vermerk mit den anderen Änderungen verloren."),
            QStringLiteral(" ")), QStringLiteral("\n\n"));
    }
    return shown;
}
